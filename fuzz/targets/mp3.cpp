// MP3 files through the decoder wrapper: opened on the MCI "mpegvideo" device (which decodes the
// file whole), played on SDL's dummy audio device and closed. Input: the file.
#include <cstdlib>

#include <platform/mci.h>
#include <platform/paths.h>

#include "fuzz_input.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string path = fuzz::writeTempFile("sound.mp3", {data, size});
    platform::MciDeviceId device = 0;
    if (platform::mciOpen("mpegvideo", platform::toWindowsPath(path), &device) != 0) return 0;
    platform::mciPlay(device);
    platform::mciClose(device);
    return 0;
}
