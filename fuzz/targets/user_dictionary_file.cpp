// ZDYGBK.TXT read as a file: the list end found in the open file, then the section built from it
// (the list and 10,240 zero bytes) searched as the library does. Input: a query part (see
// lookUpInUserDictionary), then the file.
#include <algorithm>

#include <platform/file.h>

#include "kodrin_harness.h"
#include "loading.h"

namespace {

constexpr size_t ZeroTail = 10240;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<fuzz::Bytes> parts = fuzz::splitParts(data, size, 2);
    const std::string path = fuzz::writeTempFile("ZDYGBK.TXT", parts[1]);
    const std::optional<platform::File> file = platform::File::openHost(path, platform::FileAccess::ReadWrite);
    if (!file) return 0;
    const int32_t listEnd = kodrin::FindZdyEnd(*file);
    if (listEnd < 0) return 0;
    if (static_cast<size_t>(listEnd) > parts[1].size()) std::abort();
    fuzz::Bytes section(static_cast<size_t>(listEnd) + ZeroTail, 0);
    std::copy_n(parts[1].begin(), listEnd, section.begin());
    fuzz::Params params(parts[0]);
    fuzz::lookUpInUserDictionary(params, section);
    return 0;
}
