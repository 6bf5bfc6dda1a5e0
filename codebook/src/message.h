#pragma once
// The library's message boxes: no owner window, an OK button; nothing escapes the call.
#include <cstdint>

#include <platform/msgbox.h>

namespace kodrin {

inline void showMessage(const char16_t* text, const char16_t* caption, uint32_t style = platform::MB_OK) noexcept
{
    try {
        platform::messageBox(nullptr, text, caption, style);
    } catch (...) {
    }
}

}  // namespace kodrin
