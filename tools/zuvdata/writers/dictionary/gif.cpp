// GIF pictures through giflib, written to memory (so no file mode or path is giflib's).
#include <gif_lib.h>

#include <memory>
#include <stdexcept>
#include <string>

#include "dictionary/bytes.h"

namespace zuvdata::dictionary {

namespace {

// This is giflib's output callback. UserData is the Bytes that EGifOpen received, and returning n
// reports that all bytes were taken.
int appendOutput(GifFileType* gif, const GifByteType* bytes, int n)
{
    auto* out = static_cast<Bytes*>(gif->UserData);
    out->insert(out->end(), bytes, bytes + n);
    return n;
}

// EGifCloseFile both finishes the stream and frees the handle. Its error code is ignored here.
struct GifCloser {
    void operator()(GifFileType* gif) const
    {
        int error = 0;
        EGifCloseFile(gif, &error);
    }
};

void check(int result, const char* step)
{
    if (result != GIF_OK) throw std::runtime_error(std::string("GIF writer: ") + step + " failed");
}

}  // namespace

Bytes writeGif(const IndexedImage& image)
{
    size_t colours = image.palette.size();
    if (colours < 2 || colours > 256) throw std::invalid_argument("a GIF palette needs 2 to 256 colours");
    if (image.width == 0 || image.height == 0 || image.pixels.size() != size_t(image.width) * image.height)
        throw std::invalid_argument("GIF pixels do not match the picture's size");
    for (uint8_t p : image.pixels)
        if (p >= colours) throw std::invalid_argument("a GIF pixel outside the palette");

    // bits is the smallest power with 2^bits ≥ colours, and at least 1. For example, 16 colours
    // give 4, and 3 colours give 2 with a 4-entry table whose last entry is padded black.
    int bits = 1;
    while ((1u << bits) < colours) ++bits;
    std::vector<GifColorType> table(size_t(1) << bits, GifColorType{0, 0, 0});
    for (size_t i = 0; i < colours; ++i) table[i] = {image.palette[i][0], image.palette[i][1], image.palette[i][2]};
    ColorMapObject* map = GifMakeMapObject(1 << bits, table.data());
    if (!map) throw std::runtime_error("GIF writer: no colour map");

    Bytes out;
    int error = 0;
    GifFileType* raw = EGifOpen(&out, appendOutput, &error);
    if (!raw) {
        GifFreeMapObject(map);
        throw std::runtime_error("GIF writer: cannot open");
    }
    {
        // This scope must close before out is returned. The GifCloser's EGifCloseFile writes the
        // file's final bytes into out.
        std::unique_ptr<GifFileType, GifCloser> gif(raw);
        // Sets the GIF89 version, which the graphics control extension below needs.
        EGifSetGifVersion(raw, true);
        int screen = EGifPutScreenDesc(raw, image.width, image.height, bits, 0, map);
        // The map is freed before the check, so a failed screen step cannot leak it.
        GifFreeMapObject(map);
        check(screen, "screen");
        if (image.transparent) {
            // The control block carries only the transparent palette index, with disposal left
            // unspecified.
            GraphicsControlBlock gcb{};
            gcb.DisposalMode = DISPOSAL_UNSPECIFIED;
            gcb.TransparentColor = *image.transparent;
            GifByteType extension[4];
            size_t n = EGifGCBToExtension(&gcb, extension);
            check(EGifPutExtension(raw, GRAPHICS_EXT_FUNC_CODE, static_cast<int>(n), extension), "control block");
        }
        // The image is placed at 0,0 at full size, not interlaced, and has no local map, so the
        // global map applies.
        check(EGifPutImageDesc(raw, 0, 0, image.width, image.height, false, nullptr), "image");
        // Each row is copied into a GifPixelType buffer because EGifPutLine takes a non-const
        // pointer.
        std::vector<GifPixelType> row(image.width);
        for (size_t y = 0; y < image.height; ++y) {
            for (size_t x = 0; x < image.width; ++x) row[x] = image.pixels[y * image.width + x];
            check(EGifPutLine(raw, row.data(), image.width), "line");
        }
    }
    return out;
}

Bytes writeCharacterPicture(uint16_t width, uint16_t height, const std::vector<uint8_t>& coverage)
{
    IndexedImage image{width, height, {}, {}, std::nullopt};
    // Level 0 is white (255) and each level is 17 darker, so level 15 is black (0).
    for (int level = 0; level < 16; ++level) {
        auto v = static_cast<uint8_t>(255 - level * 17);
        image.palette.push_back({v, v, v});
    }
    image.pixels.reserve(coverage.size());
    // Coverage 0..255 is rounded to the nearest of the 16 levels. For example, 128 gives (1920 +
    // 127) / 255 = 8.
    for (uint8_t c : coverage) image.pixels.push_back(static_cast<uint8_t>((c * 15 + 127) / 255));
    return writeGif(image);
}

Bytes writeSoundIcon()
{
    static const char* const rows[16] = {
        "................", "......#.........", ".....##......o..", "....###...o...o.",
        "...####....o..o.", "#######..o...o.o", "#######..o..o..o", "#######..o..o..o",
        "#######..o..o..o", "#######..o..o..o", "#######..o...o.o", "...####....o..o.",
        "....###...o...o.", ".....##......o..", "......#.........", "................",
    };
    // The palette is white, dark grey and blue. Index 0, the white, is transparent.
    IndexedImage image{16, 16, {{255, 255, 255}, {64, 64, 72}, {40, 110, 200}}, {}, uint8_t{0}};
    for (const char* row : rows)
        for (int x = 0; x < 16; ++x) image.pixels.push_back(row[x] == '#' ? 1 : row[x] == 'o' ? 2 : 0);
    return writeGif(image);
}

}  // namespace zuvdata::dictionary
