// WAVE images: the parser, then playing the image on SDL's dummy audio device.
// Input: the image.
#include <cstdlib>

#include <platform/sound.h>

#include "fuzz_input.h"
#include "sound/wave_image.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fuzz::Bytes image(data, data + size);
    const auto pcm = platform::sound::parseWaveImage(image);
    if (pcm && (pcm->samples.data() < image.data() || pcm->samples.data() + pcm->samples.size() > image.data() + size))
        std::abort();
    platform::playSound(image, platform::SND_ASYNC | platform::SND_MEMORY);
    return 0;
}
