/*
 * Plays one MP3 file at a time through the MCI "mpegvideo" device. Each call first closes whatever
 * the previous call left open, and any open or play failure is shown in a message box.
 */
#include "mp3_player.h"

#include <platform/codepage.h>
#include <platform/mci.h>
#include <platform/msgbox.h>

#include <string>

namespace pronounce {

namespace {

// This is the device the last successful open produced. A value of 0 means none is open, so the
// next call has nothing to close.
platform::MciDeviceId openedDevice = 0;

void showMp3Error(const std::string& text)
{
    platform::messageBox(nullptr, platform::utf8ToUtf16(text), u"打开mp3错误", platform::MB_OK);
}

}  // namespace

void PlayMp3File(std::string_view path)
{
    if (openedDevice != 0) {
        platform::mciClose(openedDevice);
        openedDevice = 0;
    }
    platform::MciDeviceId device = 0;
    if (const auto error = platform::mciOpen("mpegvideo", path, &device)) {
        showMp3Error("send MCI_OPEN command failed:" + platform::mciGetErrorString(error) + "\n");
        return;
    }
    openedDevice = device;
    if (platform::mciPlay(device) != 0) showMp3Error("send MCI_PLAY command failed");
}

}  // namespace pronounce
