/*
 * Gives each export of the code-book library a C function type and, only when the library itself
 * is built, declares the exports with those types, so a definition that strays from its type fails
 * to compile.
 */
#pragma once
// The code-book search library (Kodrin.dll): the exports and their C signatures.
#include <cstdint>

#include "zuvexport.h"
#include "zuvtypes.h"

using KodrinFindSrmFromHz = uint8_t(uint32_t hz, CodeSlot* codes, int32_t* matchedLength, int32_t* codeCount,
                                    int32_t* strokes, int32_t* structure, uint32_t flags);
using KodrinFindSrmFromCi = uint8_t(char16_t* text, CodeSlot* codes, int32_t* matchedLength, int32_t* codeCount);
using KodrinFindHz = int32_t(const char* digits, uint16_t digitMask, int32_t cornerCount, uint8_t strokes,
                             uint8_t structureIndex, uint16_t queryFlags, FindHzResultProc sink);
using KodrinFindHzNoPY = int32_t(uint16_t* out);
using KodrinPYCode = uint8_t(const char16_t* text, char* out);
using KodrinSetTradion = uint8_t(int32_t value);

#ifdef ZUV_BUILDING_KODRIN
ZUV_EXPORT KodrinFindSrmFromHz FindSrmFromHz;
// The text is not const: the harness spells PYCode on the text as this lookup left it.
ZUV_EXPORT KodrinFindSrmFromCi FindSrmFromCi;
ZUV_EXPORT KodrinFindHz FindHz;
ZUV_EXPORT KodrinFindHzNoPY FindHzNoPY;
// PYCode takes no output size: callers must give 16 bytes per unit, or 64 for a table word, plus
// the terminator.
ZUV_EXPORT KodrinPYCode PYCode;
ZUV_EXPORT KodrinSetTradion setTradion;
#endif
