#pragma once
// Character pictures drawn from a CJK font with FreeType.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace zuvdata {

inline constexpr const char* FontPackage = "fonts-wqy-microhei";
inline constexpr const char* FontFile = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

class GlyphRenderer {
public:
    // Throws MissingSource naming the font's package when the file cannot be loaded.
    static std::unique_ptr<GlyphRenderer> open(const std::string& fontFile);
    ~GlyphRenderer();

    bool hasGlyph(char16_t character) const;
    // The glyph's ink coverage (0 paper .. 255 ink) in a square of size × size pixels, the
    // glyph centred; empty when the font lacks it.
    std::vector<uint8_t> render(char16_t character, int size) const;

private:
    GlyphRenderer() = default;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace zuvdata
