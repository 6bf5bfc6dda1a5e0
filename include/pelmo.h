#pragma once
// The floating word window library (Pelmo.dll): the exports, their C signatures and the four
// callback types that the host implements.
#include <cstdint>

#include "zuvexport.h"
#include "zuvtypes.h"

// A window handle is the QWidget behind it.
using WindowHandle = void*;

// Answers nonzero only for the capture notification, after filling text from the character
// under the pointer onward; pos is the library's scratch int for the callback's own use.
using GetTextProc = int32_t (*)(uint32_t messageId, char16_t* text, int32_t* pos);
// Fills codes for the first *matchedLength units of text; 0 leaves the word window unchanged.
using FindCodeProc = int32_t (*)(char16_t* text, CodeSlot* codes, int32_t* matchedLength, int32_t* codeCount);
// Appends the text's pinyin (GBK) into the zeroed 120-byte buffer; the answer is not read.
using FindPYCodeProc = int32_t (*)(char16_t* text, char* pinyin);
// Looks the text's first character up in the dictionary; the answer is not read.
using LookupInProc = int32_t (*)(char16_t* text);

using PelmoGetHzHandle = WindowHandle();
using PelmoSetFindCode = void(FindCodeProc proc);
using PelmoSetFindPYCode = void(FindPYCodeProc proc);
using PelmoSetGetText = void(GetTextProc proc);
using PelmoSetLookupIn = void(LookupInProc proc);
using PelmoSetTradion = void(int32_t value);

#ifdef ZUV_BUILDING_PELMO
ZUV_EXPORT PelmoGetHzHandle GetHzHandle;
ZUV_EXPORT PelmoSetFindCode SetFindCode;
ZUV_EXPORT PelmoSetFindPYCode SetFindPYCode;
ZUV_EXPORT PelmoSetGetText SetGetText;
ZUV_EXPORT PelmoSetLookupIn SetLookupIn;
ZUV_EXPORT PelmoSetTradion setTradion;
#endif

// Sizes of the buffers that the library lends to the callbacks.
inline constexpr int CapturedTextUnits = 256;
inline constexpr int PinyinTextBytes = 120;
