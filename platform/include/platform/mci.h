#pragma once
// The few MCI commands that playing an MP3 file needs: open a file on the "mpegvideo" device,
// play it, close it. Opening decodes the whole file (libmpg123); playing hands the samples to the
// sound service, which plays them asynchronously in place of whatever sound plays.
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

using MciDeviceId = uint32_t;
using MciError = uint32_t;  // 0: success

inline constexpr MciError MCIERR_INVALID_DEVICE_ID = 257;
inline constexpr MciError MCIERR_HARDWARE = 262;
inline constexpr MciError MCIERR_INVALID_DEVICE_NAME = 263;
inline constexpr MciError MCIERR_FILE_NOT_FOUND = 275;
inline constexpr MciError MCIERR_INVALID_FILE = 296;

// Opens fileName (Windows-form path, UTF-8) on the device type deviceType ("mpegvideo", any
// letter case); on success *device names the open device.
MciError mciOpen(std::string_view deviceType, std::string_view fileName, MciDeviceId* device);
MciError mciPlay(MciDeviceId device);
MciError mciClose(MciDeviceId device);
// The text that describes an error (UTF-8).
std::string mciGetErrorString(MciError error);

}  // namespace platform
