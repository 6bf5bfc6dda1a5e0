#pragma once
// The application's side of the word window library's callbacks: the captured text from the
// capture control, its codes by the capture mode of the tray menu, its pinyin, and the look-up
// of a captured character in the main window.
#include <cstdint>

#include <pelmo.h>

int32_t OnGetText(uint32_t messageId, char16_t* text, int32_t* pos);
int32_t OnFindCode(char16_t* text, CodeSlot* codes, int32_t* matchedLength, int32_t* codeCount);
int32_t OnFindPYCode(char16_t* text, char* pinyin);
int32_t OnLookupIn(char16_t* text);
