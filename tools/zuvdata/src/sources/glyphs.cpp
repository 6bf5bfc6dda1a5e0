/*
 * Holds a FreeType library and face in GlyphRenderer's Impl. open starts both and throws when
 * either fails, and the destructor frees the face before the library. hasGlyph and render look
 * characters up through the face's character map, where index 0 means the font lacks the
 * character. render rasterises one glyph into a square coverage buffer.
 */
#include "sources/glyphs.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include "sources/source_error.h"

namespace zuvdata {

struct GlyphRenderer::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    ~Impl()
    {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

std::unique_ptr<GlyphRenderer> GlyphRenderer::open(const std::string& fontFile)
{
    std::unique_ptr<GlyphRenderer> r(new GlyphRenderer);
    // Impl is in place before FreeType starts, so if a throw follows, the unique_ptr frees
    // whatever was created.
    r->impl_ = std::make_unique<Impl>();
    if (FT_Init_FreeType(&r->impl_->library) != 0) throw std::runtime_error("FreeType cannot start");
    if (FT_New_Face(r->impl_->library, fontFile.c_str(), 0, &r->impl_->face) != 0)
        throw MissingSource(FontPackage, fontFile + " cannot be loaded");
    return r;
}

GlyphRenderer::~GlyphRenderer() = default;

bool GlyphRenderer::hasGlyph(char16_t character) const
{
    return FT_Get_Char_Index(impl_->face, character) != 0;
}

std::vector<uint8_t> GlyphRenderer::render(char16_t character, int size) const
{
    FT_Face face = impl_->face;
    FT_UInt index = FT_Get_Char_Index(face, character);
    if (index == 0 || size <= 0) return {};
    // The em is 7/8 of the square, so 128 pixels give 112 and leave an 8-pixel margin each side.
    int em = size * 7 / 8;
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(em)) != 0) return {};
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) != 0) return {};
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return {};
    const FT_Bitmap& bitmap = face->glyph->bitmap;
    std::vector<uint8_t> coverage(size_t(size) * size, 0);
    // centre the em box: the glyph's pen origin sits at the baseline, ascender about 7/8 of em
    int left = (size - em) / 2 + face->glyph->bitmap_left;
    // For size 128 the baseline falls at row 8 + 98 = 106, and bitmap_top lifts the glyph's top
    // row above it.
    int top = (size - em) / 2 + em * 7 / 8 - face->glyph->bitmap_top;
    for (unsigned y = 0; y < bitmap.rows; ++y)
        for (unsigned x = 0; x < bitmap.width; ++x) {
            int px = left + static_cast<int>(x), py = top + static_cast<int>(y);
            // Pixels falling outside the square are dropped.
            if (px < 0 || py < 0 || px >= size || py >= size) continue;
            // Source rows are addressed by pitch, which may be wider than the bitmap's width.
            coverage[size_t(py) * size + px] = bitmap.buffer[y * bitmap.pitch + x];
        }
    return coverage;
}

}  // namespace zuvdata
