/*
 * Decompresses the sources' archives whole in memory. readFile loads the bytes, readBzip2File runs
 * them through libbzip2, and readTarGzMember gunzips with zlib, then walks the tar headers to
 * return one member's data. Failures return nullopt, with a message in *error when a pointer is
 * given.
 */
#include "sources/compressed.h"

#include <bzlib.h>
#include <zlib.h>

#include <cstring>
#include <fstream>
#include <iterator>

namespace zuvdata {

namespace {

std::optional<std::string> readFile(const std::string& path, std::string* error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = path + " cannot be opened";
        return std::nullopt;
    }
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::optional<std::string> gunzip(const std::string& packed, std::string* error)
{
    z_stream z{};
    // 16 + MAX_WBITS makes zlib expect a gzip header and trailer.
    if (inflateInit2(&z, 16 + MAX_WBITS) != Z_OK) return std::nullopt;
    std::string out;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    z.avail_in = static_cast<uInt>(packed.size());
    char buffer[1 << 16];
    int rc = Z_OK;
    // Each pass inflates into the 64 KiB buffer and appends what it produced, until the stream
    // ends or an error code comes back.
    while (rc == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(buffer);
        z.avail_out = sizeof buffer;
        rc = inflate(&z, Z_NO_FLUSH);
        out.append(buffer, sizeof buffer - z.avail_out);
        // A buffer error with no input left means the data ended before the stream did. rc then
        // stays short of Z_STREAM_END and is reported as cut short.
        if (rc == Z_BUF_ERROR && z.avail_in == 0) break;
    }
    inflateEnd(&z);
    if (rc != Z_STREAM_END) {
        if (error) *error = "not gzip data, or cut short";
        return std::nullopt;
    }
    return out;
}

// Reads a tar number field, skipping spaces and stopping at NUL, at a non-octal byte or after n
// bytes. "0000644 " gives 420.
uint64_t octal(const char* field, size_t n)
{
    uint64_t v = 0;
    for (size_t i = 0; i < n && field[i]; ++i) {
        if (field[i] == ' ') continue;
        if (field[i] < '0' || field[i] > '7') break;
        v = v * 8 + static_cast<uint64_t>(field[i] - '0');
    }
    return v;
}

}  // namespace

std::optional<std::string> readBzip2File(const std::string& path, std::string* error)
{
    auto packed = readFile(path, error);
    if (!packed) return std::nullopt;
    bz_stream bz{};
    if (BZ2_bzDecompressInit(&bz, 0, 0) != BZ_OK) return std::nullopt;
    std::string out;
    bz.next_in = packed->data();
    bz.avail_in = static_cast<unsigned>(packed->size());
    char buffer[1 << 16];
    int rc = BZ_OK;
    while (rc == BZ_OK) {
        bz.next_out = buffer;
        bz.avail_out = sizeof buffer;
        rc = BZ2_bzDecompress(&bz);
        out.append(buffer, sizeof buffer - bz.avail_out);
        // BZ_OK with all input used and output space still free means the decompressor wants input
        // that does not exist.
        if (rc == BZ_OK && bz.avail_in == 0 && bz.avail_out != 0) break;  // cut short
    }
    BZ2_bzDecompressEnd(&bz);
    if (rc != BZ_STREAM_END) {
        if (error) *error = path + " is not bzip2 data, or cut short";
        return std::nullopt;
    }
    return out;
}

std::optional<std::string> readTarGzMember(const std::string& path, const std::string& member, std::string* error)
{
    auto packed = readFile(path, error);
    if (!packed) return std::nullopt;
    auto tar = gunzip(*packed, error);
    if (!tar) {
        if (error) *error = path + ": " + *error;
        return std::nullopt;
    }
    size_t at = 0;
    while (at + 512 <= tar->size()) {
        const char* header = tar->data() + at;
        if (header[0] == '\0') break;  // the closing zero blocks
        // The 100-byte name at offset 0 is joined with the 155-byte ustar prefix at offset 345.
        std::string name(header, strnlen(header, 100));
        std::string prefix(header + 345, strnlen(header + 345, 155));
        if (!prefix.empty()) name = prefix + "/" + name;
        // The size is the 12-byte octal field at offset 124.
        uint64_t size = octal(header + 124, 12);
        at += 512;
        // A size past the end of the data stops the walk, which ends in "holds no" the member.
        if (size > tar->size() - at) break;
        if (name == member) return tar->substr(at, size);
        // Member data is padded to whole 512-byte blocks, so a size of 700 skips 1024 bytes.
        at += (size + 511) / 512 * 512;
    }
    if (error) *error = path + " holds no " + member;
    return std::nullopt;
}

}  // namespace zuvdata
