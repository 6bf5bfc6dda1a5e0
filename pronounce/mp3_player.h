#pragma once
// Plays an MP3 file through the MCI "mpegvideo" device.
#include <string_view>

namespace pronounce {

// Closes the device that the previous call opened, opens the file (Windows-form path, UTF-8)
// and plays it; a failure is shown in a box captioned "打开mp3错误".
void PlayMp3File(std::string_view path);

}  // namespace pronounce
