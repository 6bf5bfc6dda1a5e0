// ziidx.dat and zisrm.dat, the override codes of the character lookup.
// Input: a query part (the query flags, u16, then the characters, UTF-16LE), ziidx.dat, zisrm.dat.
#include "kodrin_harness.h"
#include "tables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<fuzz::Bytes> parts = fuzz::splitParts(data, size, 3);
    kodrin::ZiIdx = std::move(parts[1]);
    kodrin::ZiSrm = std::move(parts[2]);
    fuzz::Params params(parts[0]);
    const uint16_t flags = params.u16();
    for (char16_t unit : params.units(16)) fuzz::lookUpCharacter(unit, flags);
    return 0;
}
