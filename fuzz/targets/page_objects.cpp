// What the result page's script sends to its automation objects: creations by any class name
// and calls with any method names and argument values, against the registered Play class of the
// pronunciation library (registered into a store of the target's own at start) and the COM layer.
// Input: a series of operations, each chosen and filled from the bytes that follow.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <platform/com.h>
#include <platform/com/apartment.h>
#include <platform/loader.h>

#include "webpage/pageobjects.h"

namespace {

std::u16string text(FuzzedDataProvider& input, size_t maxUnits)
{
    const size_t units = input.ConsumeIntegralInRange<size_t>(0, maxUnits);
    std::u16string out;
    for (size_t i = 0; i < units && input.remaining_bytes() >= 2; ++i) out += input.ConsumeIntegral<char16_t>();
    return out;
}

// Class and method names that exist, so that calls get past the look-ups as well.
const char16_t* const ProgIds[] = {u"Pronounce.Play", u"Pronounce.Play.1"};
const char16_t* const Methods[] = {u"PronouncePinYin", u"Pronounce", u"PronounceYueYu"};

webpage::ScriptValue value(FuzzedDataProvider& input)
{
    switch (input.ConsumeIntegralInRange(0, 3)) {
    case 0: return std::monostate{};
    case 1: return input.ConsumeBool();
    case 2: return input.ConsumeFloatingPoint<double>();
    default: return text(input, webpage::PageObjects::MaxTextLength + 8);
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // A store of our own, with the Play class registered as the stage's installer does.
    const std::string dir = std::filesystem::temp_directory_path() / ("zuv-fuzz-page-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    setenv("ZUV_REGISTRY", (dir + "/registry.reg").c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    platform::ModuleHandle pronounce = platform::loadLibrary("Pronounce.dll");
    const platform::com::ServerExports exports = platform::com::serverExports(pronounce);
    if (!exports.registerServer || exports.registerServer() != platform::com::S_OK) std::abort();
    platform::com::oleInitialize();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider input(data, size);
    webpage::PageObjects objects;
    std::vector<double> handles;
    while (input.remaining_bytes() > 0) {
        switch (input.ConsumeIntegralInRange(0, 4)) {
        case 0:
            handles.push_back(objects.create(ProgIds[input.ConsumeIntegralInRange(0, 1)]).handle);
            break;
        case 1:
            handles.push_back(objects.create(text(input, 48)).handle);
            break;
        case 2:
        case 3: {
            const double handle = handles.empty() || input.ConsumeBool()
                                      ? input.ConsumeFloatingPoint<double>()
                                      : handles[input.ConsumeIntegralInRange<size_t>(0, handles.size() - 1)];
            const std::u16string method = input.ConsumeBool() ? std::u16string(Methods[input.ConsumeIntegralInRange(0, 2)])
                                                              : text(input, webpage::PageObjects::MaxMethodNameLength + 4);
            std::vector<webpage::ScriptValue> args(input.ConsumeIntegralInRange<size_t>(0, 18));
            for (webpage::ScriptValue& arg : args) arg = value(input);
            objects.call(handle, method, args);
            break;
        }
        default:
            objects.releaseAll();
        }
    }
    return 0;
}
