#pragma once
// A small pull reader of JSON text: enough for the word list's arrays of strings and numbers.
// Every malformed input ends in a JsonError, never a read outside the text.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace zuvdata {

class JsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class JsonReader {
public:
    explicit JsonReader(std::string_view text, size_t at = 0) : text_(text), at_(at) {}

    // The next character that is not white space, without taking it ('\0' at the end).
    char peek();
    void expect(char c);
    // Takes c when it comes next.
    bool accept(char c);
    // A string, as UTF-8.
    std::string readString();
    // Skips one value of any kind (nested at most 64 deep).
    void skipValue(int depth = 0);
    size_t position() const { return at_; }

private:
    [[noreturn]] void fail(const std::string& what) const;
    void skipSpace();
    uint32_t readHex4();
    std::string_view text_;
    size_t at_;
};

}  // namespace zuvdata
