// The characters whose record has no pinyin, in record order.
#include <kodrin.h>

#include "zi_record.h"

using namespace kodrin;

int32_t FindHzNoPY(uint16_t* out)
{
    int32_t n = 0;
    for (const uint8_t* rec = ziFirstRecord(); rec; rec = ziScanNext(rec)) {
        if (ziHanzi(rec) > 0xF900 || (ziFlags(rec) & ZiFlagAlternate)) continue;
        if (ziPyInitial(rec) == 0 && ziPyFinal(rec) == 0) out[n++] = ziHanzi(rec);
    }
    return n;
}
