/*
 * Reads JSON by pulling one value at a time with a byte cursor at_. peek skips whitespace and
 * shows the next byte. expect and accept consume one punctuation byte. readString decodes a string
 * with its escapes to UTF-8, and skipValue steps over any value. Callers walk the structure
 * themselves, and every error throws JsonError with the byte offset.
 */
#include "sources/json_reader.h"

namespace zuvdata {

void JsonReader::fail(const std::string& what) const
{
    throw JsonError("JSON: " + what + " at byte " + std::to_string(at_));
}

void JsonReader::skipSpace()
{
    // Only JSON's four whitespace bytes are skipped.
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\r' || text_[at_] == '\t'))
        ++at_;
}

char JsonReader::peek()
{
    skipSpace();
    // At the end of the text peek gives '\0', so expect fails there with its message.
    return at_ < text_.size() ? text_[at_] : '\0';
}

void JsonReader::expect(char c)
{
    if (peek() != c) fail(std::string("'") + c + "' expected");
    ++at_;
}

bool JsonReader::accept(char c)
{
    if (peek() != c) return false;
    ++at_;
    return true;
}

uint32_t JsonReader::readHex4()
{
    // Fewer than four bytes left fails before anything is read.
    if (text_.size() - at_ < 4) fail("short \\u escape");
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        char c = text_[at_++];
        v <<= 4;
        // Both letter cases are accepted, so "00e9" gives 0xE9.
        if (c >= '0' && c <= '9') v |= static_cast<uint32_t>(c - '0');
        else if (c >= 'a' && c <= 'f') v |= static_cast<uint32_t>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F') v |= static_cast<uint32_t>(c - 'A' + 10);
        else fail("bad \\u escape");
    }
    return v;
}

// 0xE9 becomes C3 A9 and 0x4E2D becomes E4 B8 AD.
static void appendUtf8(std::string& out, uint32_t cp)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string JsonReader::readString()
{
    expect('"');
    std::string out;
    for (;;) {
        if (at_ >= text_.size()) fail("unterminated string");
        char c = text_[at_++];
        if (c == '"') return out;
        if (c != '\\') {
            // Unescaped bytes are copied as they are, so UTF-8 text passes through unchanged.
            out += c;
            continue;
        }
        if (at_ >= text_.size()) fail("unterminated escape");
        char e = text_[at_++];
        switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
            uint32_t cp = readHex4();
            if (cp >= 0xD800 && cp < 0xDC00 && text_.substr(at_, 2) == "\\u") {
                at_ += 2;
                uint32_t low = readHex4();
                if (low >= 0xDC00 && low < 0xE000) cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                else cp = 0xFFFD;
            } else if (cp >= 0xD800 && cp < 0xE000) {
                cp = 0xFFFD;
            }
            appendUtf8(out, cp);
            break;
        }
        default: fail("bad escape");
        }
    }
}

void JsonReader::skipValue(int depth)
{
    // The depth limit bounds the recursion on deeply nested input.
    if (depth > 64) fail("nested too deep");
    char c = peek();
    if (c == '"') {
        readString();
    } else if (c == '[' || c == '{') {
        char close = c == '[' ? ']' : '}';
        ++at_;
        // An empty array or object ends here.
        if (accept(close)) return;
        do {
            // Object members need a string key and a colon before their value.
            if (close == '}') {
                readString();
                expect(':');
            }
            skipValue(depth + 1);
        } while (accept(','));
        expect(close);
    } else {
        // Numbers and literals are scanned up to a delimiter without checks. Nothing at all there
        // is an error.
        size_t start = at_;
        while (at_ < text_.size() && text_[at_] != ',' && text_[at_] != ']' && text_[at_] != '}' &&
               text_[at_] != ' ' && text_[at_] != '\n')
            ++at_;
        if (at_ == start) fail("value expected");
    }
}

}  // namespace zuvdata
