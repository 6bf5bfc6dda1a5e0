// ZDYGBK.TXT (a user dictionary) and the text forms of its words.
#include <platform/codepage.h>

#include "byte_writer.h"

namespace zuvdata::codebook {

using namespace detail;

namespace {

constexpr size_t CodeField = 6;

}  // namespace

// Each line is written as its code, cut or space-padded to exactly CodeField (6) bytes, then the
// word, then CRLF. For example, code "ab" becomes "ab" plus four spaces. An empty CRLF line and
// the trailer follow the last line.
Bytes writeUserDictionary(const std::vector<ZdyLine>& lines, std::string_view trailer)
{
    Bytes out;
    for (const ZdyLine& line : lines) {
        std::string code = line.code.substr(0, CodeField);
        code.resize(CodeField, ' ');
        putText(out, code);
        putText(out, line.word);
        putText(out, "\r\n");
    }
    putText(out, "\r\n");
    putText(out, trailer);
    return out;
}

std::string narrowWord(std::u16string_view word, uint32_t codePage) { return platform::fromUtf16(word, codePage); }

// Returns the bytes that putUnits writes for the word, held in a std::string.
std::string wideWord(std::u16string_view word)
{
    Bytes units;
    putUnits(units, word);
    return {units.begin(), units.end()};
}

// Converts UTF-8 to UTF-16 first, then from UTF-16 to the GBK code page.
std::string gbk(std::string_view utf8) { return platform::fromUtf16(platform::utf8ToUtf16(utf8), platform::CodePageGbk); }

}  // namespace zuvdata::codebook
