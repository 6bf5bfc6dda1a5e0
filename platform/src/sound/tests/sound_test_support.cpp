/*
 * Produces test material for the sound tests and runs test bodies in a child whose SDL audio goes
 * to a chosen driver. runOnDevice sets SDL_AUDIODRIVER, and SDL_DISKAUDIOFILE when a file is
 * given, before calling the body; it then closes the sound device and hands back the body's code.
 * distinctSamples makes seeded samples that are never zero, and contains looks for their bytes in
 * a device's output. ChildChecks counts failed checks inside the child.
 */
#include "sound_test_support.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <platform/sound.h>

namespace soundtest {

std::vector<int16_t> distinctSamples(size_t count, int seed)
{
    // A 64-bit xorshift: no stretch of one seed's samples turns up in another's.
    uint64_t state = 0x9E3779B97F4A7C15ull * (static_cast<uint64_t>(seed) + 1);
    std::vector<int16_t> samples(count);
    for (auto& sample : samples) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        // Magnitudes lie in 1000..20999, so a sample is never 0 and always fits int16_t; bit 20 of
        // the state picks the sign.
        const auto magnitude = static_cast<int>(1000 + state % 20000);
        sample = static_cast<int16_t>(state & (1u << 20) ? -magnitude : magnitude);
    }
    return samples;
}

bool contains(std::span<const uint8_t> haystack, std::span<const uint8_t> needle)
{
    // With an empty needle std::search returns haystack.begin(), so the result is true for any
    // non-empty haystack and false for an empty one.
    return std::search(haystack.begin(), haystack.end(), needle.begin(), needle.end()) != haystack.end();
}

namespace {

testsupport::ChildResult runOnDevice(const char* driver, const std::string& diskFile, const std::function<int()>& body,
                                     const std::string& workDir)
{
    return testsupport::runInChild(
        [&] {
            setenv("SDL_AUDIODRIVER", driver, 1);
            // An empty diskFile leaves SDL_DISKAUDIOFILE as it is; the dummy device passes one.
            if (!diskFile.empty()) setenv("SDL_DISKAUDIOFILE", diskFile.c_str(), 1);
            const int code = body();
            // The body's code is kept and the device closed afterwards, whatever the body
            // returned.
            platform::closeSoundDevice();
            return code;
        },
        workDir);
}

}  // namespace

testsupport::ChildResult runWithDiskDevice(const std::string& diskFile, const std::function<int()>& body,
                                           const std::string& workDir)
{
    return runOnDevice("disk", diskFile, body, workDir);
}

testsupport::ChildResult runWithDummyDevice(const std::function<int()>& body, const std::string& workDir)
{
    return runOnDevice("dummy", {}, body, workDir);
}

void ChildChecks::expect(bool ok, const std::string& what)
{
    if (ok) return;
    std::printf("check failed: %s\n", what.c_str());
    ++failures_;
}

}  // namespace soundtest
