/*
 * Parses a RIFF/WAVE image in place. After the 12-byte RIFF header it walks the body's chunks,
 * checking each length against what remains before reading it. A "fmt " chunk goes to readFormat,
 * which accepts only the forms the service plays. The first "data" chunk after it ends the walk
 * and becomes a PcmView that points into the caller's image, cut to whole frames. Every refusal
 * goes through refuse, which fills the optional error string and yields nullopt.
 */
#include "wave_image.h"

#include <cstring>

namespace platform::sound {

namespace {

constexpr uint16_t WaveFormatPcm = 1;
constexpr uint32_t MinSampleRate = 1000;
constexpr uint32_t MaxSampleRate = 384000;

// Fields are little-endian whatever the host's byte order.
uint16_t read16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t read32(const uint8_t* p) { return read16(p) | uint32_t{read16(p + 2)} << 16; }
// Compares four bytes with no terminator, so the caller must have four bytes at p.
bool isTag(const uint8_t* p, const char* tag) { return std::memcmp(p, tag, 4) == 0; }

// Always nullopt, so parseWaveImage can return it directly; readFormat calls it only to set the
// reason.
std::optional<PcmView> refuse(std::string* error, std::string reason)
{
    if (error) *error = std::move(reason);
    return std::nullopt;
}

std::optional<PcmFormat> readFormat(std::span<const uint8_t> chunk, std::string* error)
{
    // Only the first 16 bytes are read; a longer body is accepted and its extra bytes ignored.
    if (chunk.size() < 16) {
        refuse(error, "the \"fmt \" chunk is shorter than 16 bytes");
        return std::nullopt;
    }
    const uint16_t tag = read16(&chunk[0]);
    // Offsets in the body: tag 0, channels 2, sample rate 4, block align 12, bits per sample 14;
    // bytes 8..11 are not read.
    PcmFormat format{read16(&chunk[2]), read32(&chunk[4]), read16(&chunk[14])};
    const uint16_t blockAlign = read16(&chunk[12]);
    std::string reason;
    // The first failing test sets the reason, so a body with a wrong tag and 3 channels reports
    // the tag.
    if (tag != WaveFormatPcm)
        reason = "format tag " + std::to_string(tag) + " is not PCM";
    else if (format.channels != 1 && format.channels != 2)
        reason = std::to_string(format.channels) + " channels: only mono and stereo play";
    else if (format.bitsPerSample != 8 && format.bitsPerSample != 16)
        reason = std::to_string(format.bitsPerSample) + " bits per sample: only 8 and 16 play";
    else if (format.sampleRate < MinSampleRate || format.sampleRate > MaxSampleRate)
        reason = "sample rate " + std::to_string(format.sampleRate) + " Hz is out of range";
    else if (blockAlign != format.frameBytes())
        reason = "block align " + std::to_string(blockAlign) + " does not fit the format";
    if (!reason.empty()) {
        refuse(error, reason);
        return std::nullopt;
    }
    return format;
}

}  // namespace

std::optional<PcmView> parseWaveImage(std::span<const uint8_t> image, std::string* error)
{
    // The size test comes first so the tag reads stay inside the image.
    if (image.size() < 12 || !isTag(&image[0], "RIFF") || !isTag(&image[8], "WAVE"))
        return refuse(error, "not a RIFF/WAVE image");
    const uint32_t riffSize = read32(&image[4]);
    // The RIFF size counts from offset 8 and includes "WAVE", so it must be at least 4; comparing
    // it with image.size() - 8 avoids an overflowing sum. Bytes past its end are ignored.
    if (riffSize < 4 || riffSize > image.size() - 8) return refuse(error, "the RIFF size does not fit the image");
    const auto body = image.subspan(12, riffSize - 4);

    std::optional<PcmFormat> format;
    size_t at = 0;
    // A trailing fragment shorter than a chunk header is ignored.
    while (body.size() - at >= 8) {
        const uint8_t* header = &body[at];
        const uint32_t chunkSize = read32(header + 4);
        at += 8;
        // Comparing against the bytes left, not at + chunkSize, keeps a size like 0xFFFFFFF0 from
        // wrapping past the test.
        if (chunkSize > body.size() - at) {
            std::string id(reinterpret_cast<const char*>(header), 4);
            return refuse(error, "chunk \"" + id + "\" runs past the end of the image");
        }
        const auto chunk = body.subspan(at, chunkSize);
        // A later "fmt " chunk replaces an earlier one.
        if (isTag(header, "fmt ")) {
            format = readFormat(chunk, error);
            if (!format) return std::nullopt;
        } else if (isTag(header, "data")) {
            // The first "data" chunk ends the walk, and chunks after it are never looked at; 3
            // bytes with 2-byte frames keep 3 - 3 % 2 = 2.
            if (!format) return refuse(error, "the samples come before the \"fmt \" chunk");
            // A partial frame at the end has nothing to play.
            return PcmView{*format, chunk.first(chunk.size() - chunk.size() % format->frameBytes())};
        }
        at += chunkSize + (chunkSize % 2);  // chunks are padded to even sizes
        // When an odd last chunk lacks its pad byte, at passes the end by one; stopping keeps
        // body.size() - at from underflowing.
        if (at > body.size()) break;
    }
    // Which chunk is named depends on whether a "fmt " chunk was seen.
    return refuse(error, format ? "no \"data\" chunk" : "no \"fmt \" chunk");
}

}  // namespace platform::sound
