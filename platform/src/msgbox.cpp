#include "platform/msgbox.h"

#include <cstdio>
#include <mutex>
#include <utility>

#include "platform/codepage.h"

namespace platform {

namespace {

// Without a window system a box is one line on standard error, and it is acknowledged.
int presentOnStandardError(const MessageBoxRequest& request)
{
    const std::string line = utf16ToUtf8(request.caption) + ": " + utf16ToUtf8(request.text) + "\n";
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fflush(stderr);
    return IDOK;
}

std::mutex presenterLock;
MessageBoxPresenter& installed()
{
    static MessageBoxPresenter presenter = presentOnStandardError;
    return presenter;
}

}  // namespace

void setMessageBoxPresenter(MessageBoxPresenter presenter)
{
    std::lock_guard lock(presenterLock);
    installed() = presenter ? std::move(presenter) : MessageBoxPresenter(presentOnStandardError);
}

int messageBox(void* owner, std::u16string_view text, std::u16string_view caption, uint32_t style)
{
    MessageBoxPresenter presenter;
    {
        std::lock_guard lock(presenterLock);
        presenter = installed();
    }
    // The presenter runs unlocked: a modal box may well lead to another box.
    return presenter(MessageBoxRequest{owner, std::u16string(text), std::u16string(caption), style});
}

int messageBoxA(void* owner, std::string_view text, std::string_view caption, uint32_t style)
{
    return messageBox(owner, toUtf16(text, CodePageAnsi), toUtf16(caption, CodePageAnsi), style);
}

}  // namespace platform
