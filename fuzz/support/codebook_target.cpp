// The start of every target that fuzzes one reader of the code-book library: the sample code
// book installed as loading would leave it, so that each input replaces only its own table.
#include "kodrin_harness.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::installSampleCodeBook();
    return 0;
}
