// Reading WAVE images: what plays, and why everything else is refused.
#include <gtest/gtest.h>

#include <sound/wave_writer.h>

#include "wave_image.h"

namespace {

using platform::sound::parseWaveImage;
using zuvdata::sound::PcmFormat;
using zuvdata::sound::waveImage;

// Eight bytes: two frames of 16-bit stereo, four samples of 16-bit mono, eight of 8-bit mono.
const std::vector<uint8_t> FourSamples = {1, 2, 3, 4, 5, 6, 7, 8};

// Little-endian writers, used to patch header fields of an image at fixed offsets.
void put16(std::vector<uint8_t>& image, size_t at, uint16_t value)
{
    image[at] = static_cast<uint8_t>(value);
    image[at + 1] = static_cast<uint8_t>(value >> 8);
}

void put32(std::vector<uint8_t>& image, size_t at, uint32_t value)
{
    put16(image, at, static_cast<uint16_t>(value));
    put16(image, at + 2, static_cast<uint16_t>(value >> 16));
}

// A RIFF/WAVE image of the given chunks, each {id, body}.
std::vector<uint8_t> riff(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& chunks)
{
    // The RIFF size at offset 4 stays 0 here and is filled in once every chunk is appended.
    std::vector<uint8_t> image = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    for (const auto& [id, body] : chunks) {
        // Ids are written as given, so callers pass exactly four characters.
        image.insert(image.end(), id.begin(), id.end());
        image.resize(image.size() + 4);
        put32(image, image.size() - 4, static_cast<uint32_t>(body.size()));
        image.insert(image.end(), body.begin(), body.end());
        // An odd body gets one pad byte that its size field does not count.
        if (body.size() % 2) image.push_back(0);
    }
    // Everything after the 8-byte RIFF header: one 3-byte chunk makes 12 + 8 + 3 + 1 = 24 bytes
    // and a size of 16.
    put32(image, 4, static_cast<uint32_t>(image.size() - 8));
    return image;
}

// Bytes 20..35 of waveImage's image are its 16-byte "fmt " body, after 12 bytes of RIFF header and
// 8 of chunk header.
std::vector<uint8_t> fmtBody(const std::vector<uint8_t>& monoImage) { return {monoImage.begin() + 20, monoImage.begin() + 36}; }

TEST(WaveImage, ReadsPcmFormsAndFindsTheSamplesPastOtherChunks)
{
    const auto stereo = waveImage({2, 8000, 16}, FourSamples);
    auto pcm = parseWaveImage(stereo);
    ASSERT_TRUE(pcm);
    EXPECT_EQ(pcm->format.channels, 2);
    EXPECT_EQ(pcm->format.sampleRate, 8000u);
    EXPECT_EQ(pcm->format.bitsPerSample, 16);
    // The samples are a view into the image starting after its 44 header bytes, not a copy.
    EXPECT_EQ(pcm->samples.data(), stereo.data() + 44);
    EXPECT_EQ(pcm->samples.size(), 8u);

    // An odd-sized chunk before "fmt " is padded; a partial frame at the end is left out.
    const auto mono8 = waveImage({1, 11025, 8}, FourSamples);
    // The 3-byte LIST body takes a pad byte; with 8-bit mono a frame is one byte, so all three
    // data bytes stay.
    const auto image = riff({{"LIST", {1, 2, 3}}, {"fmt ", fmtBody(mono8)}, {"data", {9, 8, 7}}});
    pcm = parseWaveImage(image);
    ASSERT_TRUE(pcm);
    EXPECT_EQ(pcm->format.bitsPerSample, 8);
    EXPECT_EQ(std::vector<uint8_t>(pcm->samples.begin(), pcm->samples.end()), (std::vector<uint8_t>{9, 8, 7}));

    // With 16-bit mono a frame is two bytes, so of three data bytes the last is dropped.
    const auto mono16 = riff({{"fmt ", fmtBody(waveImage({1, 8000, 16}, FourSamples))}, {"data", {1, 2, 3}}});
    pcm = parseWaveImage(mono16);
    ASSERT_TRUE(pcm);
    EXPECT_EQ(pcm->samples.size(), 2u);
}

TEST(WaveImage, RefusesMalformedImagesAndFormsItDoesNotPlay)
{
    const auto good = waveImage({1, 8000, 16}, FourSamples);
    // Each case starts from its own copy of the good image, so no patch leaks into another case.
    auto patched = [&](auto change) {
        auto image = good;
        change(image);
        return image;
    };
    // Offsets follow waveImage's 44-byte layout: 3 is the last letter of "RIFF", 4 the RIFF size,
    // 16 the "fmt " size, 20 the format tag, 22 channels, 24 sample rate, 32 block align, 34 bits
    // per sample and 40 the "data" size. A "fmt " size of 0xFFFFFFF0 must be refused as running
    // past the end.
    const std::vector<std::pair<std::vector<uint8_t>, std::string>> cases = {
        {{}, "not a RIFF/WAVE image"},
        {patched([](auto& i) { i[3] = 'X'; }), "not a RIFF/WAVE image"},
        {{good.begin(), good.end() - 1}, "the RIFF size does not fit the image"},
        {patched([](auto& i) { put32(i, 4, 3); }), "the RIFF size does not fit the image"},
        {patched([](auto& i) { put32(i, 40, 9); }), "chunk \"data\" runs past the end of the image"},
        {patched([](auto& i) { put32(i, 16, 0xFFFFFFF0u); }), "chunk \"fmt \" runs past the end of the image"},
        {riff({{"fmt ", std::vector<uint8_t>(14, 1)}, {"data", FourSamples}}),
         "the \"fmt \" chunk is shorter than 16 bytes"},
        {patched([](auto& i) { put16(i, 20, 3); }), "format tag 3 is not PCM"},
        {patched([](auto& i) { put16(i, 22, 3); }), "3 channels: only mono and stereo play"},
        {patched([](auto& i) { put16(i, 22, 0); }), "0 channels: only mono and stereo play"},
        {patched([](auto& i) { put16(i, 34, 24); }), "24 bits per sample: only 8 and 16 play"},
        {patched([](auto& i) { put32(i, 24, 0); }), "sample rate 0 Hz is out of range"},
        {patched([](auto& i) { put16(i, 32, 4); }), "block align 4 does not fit the format"},
        {riff({{"data", FourSamples}, {"fmt ", fmtBody(good)}}), "the samples come before the \"fmt \" chunk"},
        {riff({{"fmt ", fmtBody(good)}}), "no \"data\" chunk"},
        {riff({{"LIST", FourSamples}}), "no \"fmt \" chunk"},
    };
    for (const auto& [image, reason] : cases) {
        std::string error;
        EXPECT_FALSE(parseWaveImage(image, &error)) << reason;
        // The reason must match exactly, which pins down which check fires first when an image
        // breaks several rules.
        EXPECT_EQ(error, reason);
    }
}

}  // namespace
