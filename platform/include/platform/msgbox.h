#pragma once
// Message boxes: messageBox hands the box to the installed presenter and returns its answer.
// The default presenter writes one line "caption: text" (UTF-8) to standard error and answers
// IDOK; the program installs one that shows a real modal box, tests install a recording one.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

inline constexpr uint32_t MB_OK = 0x00;
inline constexpr uint32_t MB_OKCANCEL = 0x01;
inline constexpr uint32_t MB_YESNO = 0x04;
inline constexpr uint32_t MB_ICONERROR = 0x10;
inline constexpr uint32_t MB_ICONQUESTION = 0x20;
inline constexpr uint32_t MB_ICONWARNING = 0x30;
inline constexpr uint32_t MB_ICONINFORMATION = 0x40;
inline constexpr uint32_t MB_TYPEMASK = 0x0F;
inline constexpr uint32_t MB_ICONMASK = 0xF0;

inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

struct MessageBoxRequest {
    void* owner = nullptr;  // a window handle (QWidget*), or none
    std::u16string text;
    std::u16string caption;
    uint32_t style = MB_OK;
};

using MessageBoxPresenter = std::function<int(const MessageBoxRequest&)>;

// Installs a presenter; an empty one restores the default.
void setMessageBoxPresenter(MessageBoxPresenter presenter);
int messageBox(void* owner, std::u16string_view text, std::u16string_view caption, uint32_t style);
// Text and caption in the ANSI code page.
int messageBoxA(void* owner, std::string_view text, std::string_view caption, uint32_t style);

}  // namespace platform
