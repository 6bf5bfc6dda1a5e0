// The code-page conversions, each way, into buffers of exactly the size asked for and one unit
// short: the first must convert whole, the second must refuse without writing past its end.
// Input: the code page's choice (byte), then the text: 8-bit bytes for the conversion to UTF-16,
// the same bytes as UTF-16LE units for the conversion back.
#include <cstdlib>
#include <memory>

#include <platform/codepage.h>

#include "fuzz_input.h"

namespace {

constexpr uint32_t CodePages[] = {platform::CodePageAnsi, platform::CodePageGbk, platform::CodePageBig5, 1252,
                                  platform::CodePageUtf8};

template <typename Out, typename Convert>
void exactAndOneShort(Convert convert)
{
    const int needed = convert(nullptr, 0);
    if (needed <= 0) return;
    auto exact = std::make_unique<Out[]>(static_cast<size_t>(needed));
    if (convert(exact.get(), needed) != needed) std::abort();
    auto short_ = std::make_unique<Out[]>(static_cast<size_t>(needed - 1));
    if (needed > 1 && convert(short_.get(), needed - 1) != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    const uint32_t codePage = CodePages[data[0] % std::size(CodePages)];
    const fuzz::Bytes bytes(data + 1, data + size);
    const int length = static_cast<int>(bytes.size());
    const auto* narrow = reinterpret_cast<const char*>(bytes.data());
    exactAndOneShort<char16_t>([&](char16_t* out, int cap) {
        return platform::multiByteToWide(codePage, narrow, length, out, cap);
    });
    // Up to and including the terminator, which a copy with one added supplies.
    fuzz::Bytes terminated(bytes);
    terminated.push_back(0);
    exactAndOneShort<char16_t>([&](char16_t* out, int cap) {
        return platform::multiByteToWide(codePage, reinterpret_cast<const char*>(terminated.data()), -1, out, cap);
    });

    fuzz::Params params(bytes);
    const std::u16string units = params.units(bytes.size());
    auto wide = std::make_unique<char16_t[]>(units.size() + 1);
    std::copy(units.begin(), units.end(), wide.get());
    const int unitCount = static_cast<int>(units.size());
    exactAndOneShort<char>([&](char* out, int cap) {
        return platform::wideToMultiByte(codePage, wide.get(), unitCount, out, cap);
    });
    exactAndOneShort<char>([&](char* out, int cap) {
        return platform::wideToMultiByte(codePage, wide.get(), -1, out, cap);
    });
    platform::toUtf16(std::string_view(narrow, bytes.size()), codePage);
    platform::fromUtf16(units, codePage);
    return 0;
}
