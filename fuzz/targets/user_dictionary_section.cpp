// A user-dictionary section that another process created: the list is read as it stands, up to
// the view's end. Input: a query part (see lookUpInUserDictionary), then the section's bytes.
#include "kodrin_harness.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<fuzz::Bytes> parts = fuzz::splitParts(data, size, 2);
    fuzz::Params params(parts[0]);
    fuzz::lookUpInUserDictionary(params, parts[1]);
    return 0;
}
