#pragma once
// The PRIMARY selection (what the user last selected anywhere) as text, read over a connection
// of its own, and only when the program that owns the window under the pointer owns it.
#include <chrono>
#include <optional>
#include <string>

namespace getword {

class PrimarySelection {
public:
    PrimarySelection();
    ~PrimarySelection();
    PrimarySelection(const PrimarySelection&) = delete;
    PrimarySelection& operator=(const PrimarySelection&) = delete;

    // The selection's text (UTF-16, at most maxUnits units, never a broken surrogate pair)
    // when the X client that made window owns the selection; nullopt when another client owns
    // it, it is empty, not text, too large to come in one piece, or its owner does not answer
    // within timeout.
    std::optional<std::u16string> textOwnedWith(unsigned long window, size_t maxUnits,
                                                std::chrono::milliseconds timeout);

private:
    void* display_ = nullptr;
    unsigned long requestor_ = 0;
};

}  // namespace getword
