/*
 * Splits a fuzz input into separator-delimited parts and joins parts back for the seeds, reads
 * little-endian numbers and UTF-16LE text from the front of a part, and writes bytes to files in
 * one temporary folder per process. putU16, putU32 and putUnits write exactly what Params reads
 * back, low byte first, so a seed built with them is read field by field in the same order.
 */
#include "fuzz_input.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace fuzz {

std::vector<Bytes> splitParts(const uint8_t* data, size_t size, size_t count)
{
    std::vector<Bytes> parts(count);
    const uint8_t* begin = data;
    const uint8_t* end = data + size;
    // When no further separator is found, stop is end and the loop breaks, so the later parts stay
    // empty; e.g. count 2 and the input "a" give {"a", {}}.
    for (size_t i = 0; i < count && begin <= end; ++i) {
        const uint8_t* stop = end;
        // The last wanted part is not searched, so any separators inside it stay in its bytes.
        if (i + 1 < count) stop = std::search(begin, end, PartSeparator.begin(), PartSeparator.end());
        parts[i] = Bytes(begin, stop);
        if (stop == end) break;
        begin = stop + PartSeparator.size();
    }
    return parts;
}

Bytes joinParts(const std::vector<Bytes>& parts)
{
    Bytes out;
    for (size_t i = 0; i < parts.size(); ++i) {
        if (i) out.insert(out.end(), PartSeparator.begin(), PartSeparator.end());
        out.insert(out.end(), parts[i].begin(), parts[i].end());
    }
    return out;
}

uint8_t Params::byte()
{
    // A read past the end gives 0 without moving at_, so every later read gives 0 as well.
    if (at_ >= bytes_.size()) return 0;
    return bytes_[at_++];
}

uint16_t Params::u16()
{
    const uint16_t low = byte();
    return static_cast<uint16_t>(low | byte() << 8);
}

uint32_t Params::u32()
{
    const uint32_t low = u16();
    return low | uint32_t{u16()} << 16;
}

std::u16string Params::units(size_t maxUnits)
{
    std::u16string text;
    while (at_ + 2 <= bytes_.size() && text.size() < maxUnits) text += static_cast<char16_t>(u16());
    return text;
}

void putU16(Bytes& out, uint16_t value)
{
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

void putU32(Bytes& out, uint32_t value)
{
    putU16(out, static_cast<uint16_t>(value));
    putU16(out, static_cast<uint16_t>(value >> 16));
}

void putUnits(Bytes& out, std::u16string_view text)
{
    for (char16_t unit : text) putU16(out, unit);
}

namespace {

struct TempFolder {
    std::filesystem::path path;
    TempFolder()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "zuv-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot create a temporary folder");
        path = pattern;
    }
    ~TempFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

}  // namespace

std::string writeTempFile(std::string_view name, std::span<const uint8_t> bytes)
{
    // Created on the first call and destroyed at program exit, which removes the folder and every
    // file in it; writing the same name again truncates the earlier file.
    static const TempFolder folder;
    const std::string path = (folder.path / name).string();
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return path;
}

}  // namespace fuzz
