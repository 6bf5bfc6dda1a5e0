/*
 * Converts text between UTF-16 and byte code pages (GBK, Big5, 1252, UTF-8, and the ANSI page
 * taken from the environment) through iconv. Each thread caches one iconv descriptor per code page
 * and direction and resets it before each use. convert drives iconv through a 1024-byte buffer and
 * lets encode and decode substitute '?' for what cannot be converted. The Windows-style entry
 * points check their arguments, then deliver hands the result over as a size query, a full copy,
 * or 0 with the last error code set.
 */
#include "platform/codepage.h"

#include <iconv.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <utility>

#include "last_error.h"

namespace platform {

namespace {

// Naming the native byte order lets the converted bytes be copied straight into char16_t units.
constexpr const char* Utf16Name = std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";

// Null for any other page, so get caches the invalid marker for it and every later call fails
// without trying iconv_open again.
const char* iconvName(uint32_t codePage)
{
    switch (codePage) {
    case CodePageGbk: return "CP936";
    case CodePageBig5: return "CP950";
    case 1252: return "CP1252";
    case CodePageUtf8: return "UTF-8";
    default: return nullptr;
    }
}

// iconv descriptors carry state, so each thread keeps its own, one per code page and direction.
class Converters {
public:
    Converters() = default;
    Converters(const Converters&) = delete;
    Converters& operator=(const Converters&) = delete;
    ~Converters()
    {
        for (auto& [key, cd] : open_)
            if (cd != invalid()) iconv_close(cd);
    }

    // A converter reset to its initial state, or nullopt for a code page we do not know.
    std::optional<iconv_t> get(uint32_t codePage, bool toWide)
    {
        // A new key first holds the invalid marker, so a failed iconv_open (which answers
        // (iconv_t)-1) is remembered the same way.
        auto [it, inserted] = open_.try_emplace({codePage, toWide}, invalid());
        if (inserted) {
            const char* name = iconvName(codePage);
            if (name) it->second = toWide ? iconv_open(Utf16Name, name) : iconv_open(name, Utf16Name);
        }
        if (it->second == invalid()) return std::nullopt;
        // Clears any shift state left by an earlier conversion on this thread, including one that
        // stopped on an error.
        iconv(it->second, nullptr, nullptr, nullptr, nullptr);
        return it->second;
    }

private:
    static iconv_t invalid() { return reinterpret_cast<iconv_t>(-1); }
    std::map<std::pair<uint32_t, bool>, iconv_t> open_;
};

std::optional<iconv_t> converter(uint32_t codePage, bool toWide)
{
    thread_local Converters converters;
    // CodePageAnsi is resolved on every call, so a changed ZUV_ANSI_CODEPAGE takes effect at the
    // next conversion.
    return converters.get(codePage == CodePageAnsi ? ansiCodePage() : codePage, toWide);
}

bool isHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool isLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// Runs cd over the input. Whenever a piece cannot be converted, onBad appends the replacement and
// answers how many input bytes that piece spans.
template <typename OnBad>
void convert(iconv_t cd, const char* input, size_t length, std::string& out, OnBad onBad)
{
    char* in = const_cast<char*>(input);
    size_t inLeft = length;
    char buffer[1024];
    while (inLeft > 0) {
        char* o = buffer;
        size_t oLeft = sizeof buffer;
        const size_t result = iconv(cd, &in, &inLeft, &o, &oLeft);
        const int code = errno;
        out.append(buffer, static_cast<size_t>(o - buffer));
        // E2BIG only means the buffer filled; its bytes were appended above, so the loop simply
        // continues.
        if (result != static_cast<size_t>(-1) || code == E2BIG) continue;
        if (code != EILSEQ && code != EINVAL) break;  // not expected of these converters
        // EILSEQ is an invalid sequence, EINVAL an incomplete one at the end of input; the clamp
        // keeps a handler from stepping past the input.
        const size_t skip = std::min(onBad(in, inLeft, out), inLeft);
        in += skip;
        inLeft -= skip;
    }
    char* o = buffer;
    size_t oLeft = sizeof buffer;
    // The flush call writes any closing shift sequence that a stateful encoding needs.
    iconv(cd, nullptr, nullptr, &o, &oLeft);
    out.append(buffer, static_cast<size_t>(o - buffer));
}

std::optional<std::string> encode(uint32_t codePage, std::u16string_view text, bool* usedDefaultChar)
{
    bool usedDefault = false;
    auto cd = converter(codePage, false);
    if (!cd) return std::nullopt;
    std::string out;
    // What the code page lacks becomes one '?' per character: a surrogate pair is one character,
    // a lone surrogate another.
    convert(*cd, reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t), out,
            [&](const char* at, size_t left, std::string& sink) {
                sink += DefaultChar;
                usedDefault = true;
                char16_t unit, next;
                std::memcpy(&unit, at, sizeof unit);
                // A pair the code page cannot hold, such as D83D DE00, yields one '?' and skips 4
                // bytes; a lone D800 skips 2.
                if (isHighSurrogate(unit) && left >= 2 * sizeof(char16_t)) {
                    std::memcpy(&next, at + sizeof unit, sizeof next);
                    if (isLowSurrogate(next)) return 2 * sizeof(char16_t);
                }
                return sizeof(char16_t);
            });
    if (usedDefaultChar) *usedDefaultChar = usedDefault;
    return out;
}

std::optional<std::u16string> decode(uint32_t codePage, std::string_view bytes)
{
    auto cd = converter(codePage, true);
    if (!cd) return std::nullopt;
    std::string raw;
    // Each byte of an invalid or incomplete sequence becomes one U+003F.
    convert(*cd, bytes.data(), bytes.size(), raw, [](const char*, size_t, std::string& sink) {
        const char16_t question = u'?';
        sink.append(reinterpret_cast<const char*>(&question), sizeof question);
        return size_t{1};
    });
    // raw holds native-order UTF-16 bytes and has an even length, since iconv writes whole units
    // and the handler appends 2 bytes.
    std::u16string out(raw.size() / sizeof(char16_t), u'\0');
    std::memcpy(out.data(), raw.data(), out.size() * sizeof(char16_t));
    return out;
}

int refuse(int code)
{
    detail::setLastErrorCode(code);
    return 0;
}

// Hands a result over as the Windows calls do: size query, fits, or 0.
template <typename Unit>
int deliver(const std::basic_string<Unit>& result, Unit* dst, int dstCap)
{
    // The Windows-style calls answer int, so a longer result is refused.
    if (result.size() > static_cast<size_t>(INT_MAX)) return refuse(E2BIG);
    const int size = static_cast<int>(result.size());
    // A capacity of 0 is a size query: the unit count comes back and nothing is copied, so dst may
    // be null.
    if (dstCap == 0) return size;
    // A buffer too small gets nothing written; no terminator is added beyond what the input
    // carried.
    if (size > dstCap) return refuse(ENOBUFS);
    std::memcpy(dst, result.data(), result.size() * sizeof(Unit));
    return size;
}

}  // namespace

uint32_t ansiCodePage()
{
    const char* value = std::getenv("ZUV_ANSI_CODEPAGE");
    if (!value || !*value) return CodePageGbk;
    uint32_t codePage = 0;
    const char* end = value + std::strlen(value);
    auto [stop, code] = std::from_chars(value, end, codePage);
    // Trailing characters, overflow, or the value CodePageAnsi itself fall back to GBK; any other
    // number is returned as it is, and conversions with a page iconvName does not know then fail.
    if (code != std::errc() || stop != end || codePage == CodePageAnsi) return CodePageGbk;
    return codePage;
}

int multiByteToWide(uint32_t codePage, const char* src, int srcLen, char16_t* dst, int dstCap)
{
    // srcLen -1 means NUL-terminated, and the terminator is converted too; a capacity given
    // without a buffer is refused.
    if (!src || srcLen == 0 || srcLen < -1 || dstCap < 0 || (dstCap > 0 && !dst)) return refuse(EINVAL);
    const size_t length = srcLen == -1 ? std::strlen(src) + 1 : static_cast<size_t>(srcLen);
    auto wide = decode(codePage, std::string_view(src, length));
    if (!wide) return refuse(EINVAL);
    return deliver(*wide, dst, dstCap);
}

int wideToMultiByte(uint32_t codePage, const char16_t* src, int srcLen, char* dst, int dstCap, bool* usedDefaultChar)
{
    if (!src || srcLen == 0 || srcLen < -1 || dstCap < 0 || (dstCap > 0 && !dst)) return refuse(EINVAL);
    const size_t length = srcLen == -1 ? std::char_traits<char16_t>::length(src) + 1 : static_cast<size_t>(srcLen);
    auto bytes = encode(codePage, std::u16string_view(src, length), usedDefaultChar);
    if (!bytes) return refuse(EINVAL);
    return deliver(*bytes, dst, dstCap);
}

std::u16string toUtf16(std::string_view bytes, uint32_t codePage)
{
    // An unknown code page gives an empty string, the same as empty input.
    return decode(codePage, bytes).value_or(std::u16string());
}

std::string fromUtf16(std::u16string_view text, uint32_t codePage, bool* usedDefaultChar)
{
    return encode(codePage, text, usedDefaultChar).value_or(std::string());
}

std::string utf16ToUtf8(std::u16string_view text) { return fromUtf16(text, CodePageUtf8); }

std::u16string utf8ToUtf16(std::string_view text) { return toUtf16(text, CodePageUtf8); }

}  // namespace platform
