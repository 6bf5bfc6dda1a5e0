#pragma once
// What every fuzz target shares: an input split into the files it stands for, each an exact-size
// heap copy (so a read one byte past a file's end is caught), query parameters read from the
// front of a part, and files on disk for the readers that take an open file.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

using Bytes = std::vector<uint8_t>;

// Parts of one input are separated by this line; the fuzzers' dictionaries hold it too.
inline constexpr std::string_view PartSeparator = "\n==zuv-part==\n";

// The first count parts, each copied to storage of exactly its size; missing parts are empty and
// everything behind the last wanted separator belongs to the last part.
std::vector<Bytes> splitParts(const uint8_t* data, size_t size, size_t count);
// The seeds' side: the parts joined by separators.
Bytes joinParts(const std::vector<Bytes>& parts);

// Little-endian numbers and UTF-16LE text from the front of a part; past its end every number is 0.
class Params {
public:
    explicit Params(std::span<const uint8_t> bytes) : bytes_(bytes) {}
    uint8_t byte();
    uint16_t u16();
    uint32_t u32();
    // The rest as UTF-16LE units, at most maxUnits (an odd last byte is dropped).
    std::u16string units(size_t maxUnits);

private:
    std::span<const uint8_t> bytes_;
    size_t at_ = 0;
};

// The seeds' side of Params.
void putU16(Bytes& out, uint16_t value);
void putU32(Bytes& out, uint32_t value);
void putUnits(Bytes& out, std::u16string_view text);

// Writes bytes to a file of this name in the process's private temporary folder (removed at exit)
// and returns its host path.
std::string writeTempFile(std::string_view name, std::span<const uint8_t> bytes);

}  // namespace fuzz
