// ciidx.dat and cisrm.dat, the word codes that the word lookup reads per query (cisrm.dat from
// an open file, as the library holds it). Input: a query part (the text, UTF-16LE), ciidx.dat,
// cisrm.dat.
#include "kodrin_harness.h"
#include "tables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<fuzz::Bytes> parts = fuzz::splitParts(data, size, 3);
    kodrin::CiIdx = std::move(parts[1]);
    fuzz::installCiSrm(parts[2]);
    fuzz::Params params(parts[0]);
    fuzz::lookUpWord(params.units(255));
    return 0;
}
