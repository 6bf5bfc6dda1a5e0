#pragma once
// CodeSlot text: filling slots from stored codes, the duplicate tests of the user-dictionary
// scans, and the order in which every code list is handed back.
#include <cstdint>

#include <zuvtypes.h>

namespace kodrin {

// A slot from a 16-bit character code, byte j from nibble j counted from the low end; the
// non-blank bytes among positions 1 to 3 then close up behind byte 0.
void slotFromBookCode(CodeSlot& slot, uint16_t code);
// A slot from a zisrm.dat override code, byte j from the high end, nothing closed up.
void slotFromOverrideCode(CodeSlot& slot, uint16_t code);
// A slot from the six digits of a cisrm.dat head; 0xE and 0xF are blanks.
void slotFromWordHead(CodeSlot& slot, uint32_t head);

// Appends six code bytes unless the list is full; true when appended.
bool appendSlot(CodeSlot* codes, int32_t* codeCount, const uint8_t* bytes);

// The code-slot order: short codes first; of two slots of one length, the first goes behind the
// second as soon as one of its bytes is greater. maxLength is 4 for characters, 6 for words.
void OrderCodeSlots(CodeSlot* codes, int32_t count, int maxLength);

}  // namespace kodrin
