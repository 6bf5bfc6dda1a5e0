// jtzi0.txt: 8-byte list records, a code of up to 4 ASCII bytes and a GBK character.
#include "dictionary/bytes.h"

namespace zuvdata::dictionary {

Bytes writeCharacterList(const std::vector<ListRecord>& records)
{
    Bytes out;
    out.reserve(records.size() * ListRecordSize);
    for (const ListRecord& r : records) {
        detail::putByteField(out, r.code, 5, "a list code");
        detail::putByteField(out, r.character, 3, "a list character");
    }
    return out;
}

}  // namespace zuvdata::dictionary
