/*
 * Turns stored 16-bit codes and 32-bit word heads into six-byte CodeSlot text, and sorts lists of
 * slots. Nibbles 0 to 9 become digits, 0xE becomes ShortCodeMark and the rest become blanks. A
 * slot's length runs to its first blank or mark, and that length decides the order first.
 */
#include "code_slots.h"

#include <cstring>
#include <utility>

namespace kodrin {

namespace {

char slotByteOfNibble(unsigned nibble)
{
    if (nibble <= 9) return static_cast<char>('0' + nibble);
    return nibble == 0xE ? ShortCodeMark : ' ';
}

void clear(CodeSlot& slot) { std::memset(slot.text, ' ', sizeof slot.text); }

int slotLength(const CodeSlot& slot, int maxLength)
{
    int length = 0;
    while (length < maxLength && slot.text[length] != ' ' && slot.text[length] != ShortCodeMark) ++length;
    return length;
}

// Whether a goes behind b.
bool goesBehind(const CodeSlot& a, const CodeSlot& b, int maxLength)
{
    const int la = slotLength(a, maxLength);
    const int lb = slotLength(b, maxLength);
    if (la != lb) return la > lb;
    int m = 0;
    while (m < la && static_cast<signed char>(a.text[m]) <= static_cast<signed char>(b.text[m])) ++m;
    return m < la;
}

}  // namespace

void slotFromBookCode(CodeSlot& slot, uint16_t code)
{
    clear(slot);
    slot.text[0] = slotByteOfNibble(code & 0xF);
    int to = 1;
    // For example, 0xF2F5 gives '5', skips the blank from nibble 1, takes '2' and skips nibble 3,
    // which leaves "52" followed by blanks.
    for (int j = 1; j < 4; ++j) {
        const char c = slotByteOfNibble((code >> (4 * j)) & 0xF);
        if (c != ' ') slot.text[to++] = c;
    }
}

void slotFromOverrideCode(CodeSlot& slot, uint16_t code)
{
    clear(slot);
    for (int j = 0; j < 4; ++j) slot.text[j] = slotByteOfNibble((code >> (12 - 4 * j)) & 0xF);
}

void slotFromWordHead(CodeSlot& slot, uint32_t head)
{
    clear(slot);
    for (int i = 0; i < 6; ++i) {
        const unsigned nibble = (head >> (28 - 4 * i)) & 0xF;
        slot.text[i] = nibble <= 9 ? static_cast<char>('0' + nibble) : ' ';
    }
}

bool appendSlot(CodeSlot* codes, int32_t* codeCount, const uint8_t* bytes)
{
    if (*codeCount < 0 || *codeCount >= MaxCodeSlots) return false;
    std::memcpy(codes[*codeCount].text, bytes, sizeof(CodeSlot));
    ++*codeCount;
    return true;
}

void OrderCodeSlots(CodeSlot* codes, int32_t count, int maxLength)
{
    // A bubble sort that swaps neighbours only where goesBehind holds, so slots that do not go
    // behind each other keep their order.
    for (int p = count - 1; p >= 1; --p)
        for (int j = 0; j < p; ++j)
            if (goesBehind(codes[j], codes[j + 1], maxLength)) std::swap(codes[j], codes[j + 1]);
}

}  // namespace kodrin
