// The dictionary writers give the exact bytes of each file's format.
#include <dictionary/dictionary_writers.h>
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <cstring>

namespace dw = zuvdata::dictionary;

namespace {

uint16_t u16(const dw::Bytes& b, size_t at) { return static_cast<uint16_t>(b.at(at) | b.at(at + 1) << 8); }
uint32_t u32(const dw::Bytes& b, size_t at) { return u16(b, at) | uint32_t(u16(b, at + 2)) << 16; }
// Unlike the other tests' reader, this one does not stop at NUL, so padding and terminators are
// compared explicitly.
std::u16string units(const dw::Bytes& b, size_t at, size_t n)
{
    std::u16string s;
    for (size_t i = 0; i < n; ++i) s += static_cast<char16_t>(u16(b, at + 2 * i));
    return s;
}

}  // namespace

TEST(DictionaryWriters, DictionaryRecordsAndEntriesFollowTheFormat)
{
    // 学 has two entries and stores no owner or count. 阳 stores owner 9 and entry count 3 although
    // it has only one entry, so the stored values can be seen in the output.
    std::vector<dw::ZdCharacter> chars{
        {u'学', 8, u'子', dw::StructureTopBottom,
         {{dw::SectionExplanation, u"xué", "xue2", u"to learn", std::nullopt},
          {dw::SectionWords, u"", "", u"学习，学生", std::nullopt}},
         std::nullopt},
        {u'阳', 6, dw::RadicalFuEar, dw::StructureLeftRight, {{dw::SectionOther, u"", "", u"x", uint16_t{9}}}, uint8_t{3}},
    };
    dw::DictionaryFiles f = dw::writeDictionary(chars);
    // Two characters give two 12-byte zd.dat records.
    ASSERT_EQ(f.zd.size(), 24u);
    EXPECT_EQ(u16(f.zd, 0), u'学');
    EXPECT_EQ(f.zd[2], 2);  // entryCount
    EXPECT_EQ(f.zd[3], 8);  // strokeCount
    EXPECT_EQ(u16(f.zd, 4), u'子');
    EXPECT_EQ(u16(f.zd, 6), dw::StructureTopBottom);
    // The first record's entries start at unit 0 of yx.dat.
    EXPECT_EQ(u32(f.zd, 8), 0u);
    // the second record's entries start behind the first's two: (19 + 8) + (19 + 5) units
    EXPECT_EQ(u32(f.zd, 12 + 8), 51u);
    // The stored count 3 is written in place of the single entry 阳 actually has.
    EXPECT_EQ(f.zd[12 + 2], 3);  // a stored entry count
    EXPECT_EQ(u16(f.zd, 12 + 4), 0x0029);

    // first entry: owner 1, length 8, pinyin field of 7 units, type, sound field of 8 units, text, NUL
    EXPECT_EQ(u16(f.yx, 0), 1);
    EXPECT_EQ(u16(f.yx, 2), 8);
    EXPECT_EQ(units(f.yx, 4, 4), std::u16string(u"xué\0", 4));
    // The 7-unit pinyin field is NUL-padded. "xué" leaves four zero units.
    EXPECT_EQ(units(f.yx, 4, 7), std::u16string(u"xué\0\0\0\0", 7));
    EXPECT_EQ(u16(f.yx, 18), dw::SectionExplanation);
    EXPECT_EQ(units(f.yx, 20, 8), std::u16string(u"xue2\0\0\0\0", 8));
    EXPECT_EQ(units(f.yx, 36, 9), std::u16string(u"to learn\0", 9));
    size_t second = 2 * (19 + 8);
    EXPECT_EQ(u16(f.yx, second), 1);
    EXPECT_EQ(u16(f.yx, second + 18), dw::SectionWords);
    EXPECT_EQ(u16(f.yx, second + 4), 0);  // empty pinyin
    EXPECT_EQ(u16(f.yx, second + 20), 0);  // empty sound name
    EXPECT_EQ(units(f.yx, second + 36, 5), u"学习，学生");
    // The third entry starts at unit 51 and carries 阳's stored owner 9.
    EXPECT_EQ(u16(f.yx, 2 * 51), 9);  // a stored owner
    // yx.dat ends after that entry: 51 units plus 19 + 1 for the one-unit text "x".
    EXPECT_EQ(f.yx.size(), 2u * (51 + 19 + 1));
}

TEST(DictionaryWriters, RefuseValuesTheirFieldsCannotHold)
{
    auto entry = [](std::u16string pinyin, std::string sound) {
        return std::vector<dw::ZdCharacter>{{u'字', 6, u'子', 2, {{1, pinyin, sound, u"", std::nullopt}}, std::nullopt}};
    };
    // "zhuàng" is 6 units, which fits the 7-unit field with its NUL. "zhuang4" is 7 characters,
    // which fits the 8-unit sound field.
    EXPECT_NO_THROW(dw::writeDictionary(entry(u"zhuàng", "zhuang4")));
    // One character longer in each field leaves no room for the NUL, and a non-ASCII byte is
    // refused in a sound name.
    EXPECT_THROW(dw::writeDictionary(entry(u"zhuàngg", "")), std::invalid_argument);
    EXPECT_THROW(dw::writeDictionary(entry(u"", "zhuangg4")), std::invalid_argument);
    EXPECT_THROW(dw::writeDictionary(entry(u"", "x\xe9")), std::invalid_argument);
    // A list record has 5 bytes for the code and 3 for the character, each needing a NUL, so at
    // most 4 and 2 characters fit.
    EXPECT_THROW(dw::writeCharacterList({{"12345", "\xd7\xd6"}}), std::invalid_argument);
    EXPECT_THROW(dw::writeCharacterList({{"3040", "abc"}}), std::invalid_argument);
}

TEST(DictionaryWriters, ListAndPictureRecords)
{
    dw::Bytes list = dw::writeCharacterList({{"3040", "\xd7\xd6"}, {"1", "a"}});
    // Each record holds the code NUL-padded to 5 bytes, then the character NUL-padded to 3 bytes.
    const uint8_t expected[] = {'3', '0', '4', '0', 0, 0xD7, 0xD6, 0, '1', 0, 0, 0, 0, 'a', 0, 0};
    EXPECT_EQ(list, dw::Bytes(std::begin(expected), std::end(expected)));

    // Each picture record is the character as UTF-16 little-endian followed by four zero bytes. 学
    // is U+5B66, so its record starts 66 5B.
    EXPECT_EQ(dw::writePictureIndex({u'学', u'字'}), (dw::Bytes{0x66, 0x5B, 0, 0, 0, 0, 0x57, 0x5B, 0, 0, 0, 0}));
    EXPECT_EQ(dw::pictureFileName(u'学'), "学.gif");
}

TEST(DictionaryWriters, PageHeadCarriesTheMarkTheClassesAndThePlayFunction)
{
    dw::Bytes head = dw::writePageHead(u"<b>字</b>");
    // The head is the byte-order mark followed by the text in UTF-16 little-endian, with no
    // terminating NUL. 字 is U+5B57, stored as 57 5B.
    EXPECT_EQ(head, (dw::Bytes{0xFF, 0xFE, '<', 0, 'b', 0, '>', 0, 0x57, 0x5B, '<', 0, '/', 0, 'b', 0, '>', 0}));

    std::u16string sample = dw::samplePageHead();
    for (const char16_t* cls : {u".styCHAR", u".styBHS", u".styBS", u".styJG", u".styZUV", u".styTYPE1", u".styTYPE2",
                                u".styTYPE3", u".styTYPE4", u".styTYPE5", u".styTYPE6", u".styTYPE7", u".styPY", u".styCIPY"})
        EXPECT_NE(sample.find(cls), std::u16string::npos) << std::string(cls, cls + std::char_traits<char16_t>::length(cls));
    EXPECT_NE(sample.find(u"function play(s)"), std::u16string::npos);
    EXPECT_NE(sample.find(u"new ActiveXObject(\"Pronounce.Play\")"), std::u16string::npos);
    EXPECT_NE(sample.find(u".PronouncePinYin(s)"), std::u16string::npos);
    EXPECT_EQ(sample.find(u'\0'), std::u16string::npos);
    // Exactly one unit follows the last "<body>".
    EXPECT_EQ(sample.rfind(u"<body>"), sample.size() - 7);  // the head ends by opening the body
    EXPECT_EQ(sample.find(u"</body>"), std::u16string::npos);
}

namespace {

struct ReadBuffer {
    // giflib's input callback reads through this cursor into a byte vector.
    const dw::Bytes* bytes;
    size_t at = 0;
};

int readGif(GifFileType* gif, GifByteType* out, int n)
{
    auto* in = static_cast<ReadBuffer*>(gif->UserData);
    // The callback copies at most what is left, so near the end it returns fewer bytes than were
    // asked for.
    size_t take = std::min<size_t>(static_cast<size_t>(n), in->bytes->size() - in->at);
    std::memcpy(out, in->bytes->data() + in->at, take);
    in->at += take;
    return static_cast<int>(take);
}

struct Decoded {
    int width = 0, height = 0, colours = 0, transparent = -1;
    std::vector<uint8_t> pixels;
};

Decoded decode(const dw::Bytes& bytes)
{
    ReadBuffer in{&bytes};
    int error = 0;
    GifFileType* gif = DGifOpen(&in, readGif, &error);
    Decoded d;
    // On an open or read failure, or when there is not exactly one image, a default Decoded is
    // returned with width 0, which the tests' assertions catch.
    if (!gif || DGifSlurp(gif) != GIF_OK || gif->ImageCount != 1) return d;
    d.width = gif->SWidth;
    d.height = gif->SHeight;
    d.colours = gif->SColorMap ? gif->SColorMap->ColorCount : 0;
    // width × height pixels are copied from the single image's raster, using the screen size.
    d.pixels.assign(gif->SavedImages[0].RasterBits, gif->SavedImages[0].RasterBits + d.width * d.height);
    GraphicsControlBlock gcb;
    // transparent stays -1 unless the image has a graphics control block.
    if (DGifSavedExtensionToGCB(gif, 0, &gcb) == GIF_OK) d.transparent = gcb.TransparentColor;
    DGifCloseFile(gif, &error);
    return d;
}

}  // namespace

TEST(DictionaryWriters, GifPicturesDecodeToTheirPixels)
{
    // Coverage runs from 0 to 255 per pixel and maps onto 16 grey indexes: 255 gives 15, the half
    // value 128 gives 8, and 0 gives white at 0.
    std::vector<uint8_t> coverage(12 * 10, 0);
    coverage[0] = 255;
    coverage[5] = 128;
    Decoded picture = decode(dw::writeCharacterPicture(12, 10, coverage));
    ASSERT_EQ(picture.width, 12);
    EXPECT_EQ(picture.height, 10);
    EXPECT_EQ(picture.colours, 16);
    EXPECT_EQ(picture.pixels[0], 15);  // full ink: the darkest grey
    EXPECT_EQ(picture.pixels[5], 8);
    EXPECT_EQ(picture.pixels[1], 0);   // paper: white
    EXPECT_EQ(picture.transparent, -1);

    Decoded icon = decode(dw::writeSoundIcon());
    EXPECT_EQ(icon.width, 16);
    EXPECT_EQ(icon.height, 16);
    EXPECT_EQ(icon.transparent, 0);
    EXPECT_EQ(icon.pixels[5 * 16], 1);  // the speaker's body at the left edge

    // The writer refuses a pixel index outside the two-colour palette, and a pixel count of 2 for
    // a 2×2 image.
    EXPECT_THROW(dw::writeGif({2, 2, {{0, 0, 0}, {1, 1, 1}}, {0, 1, 2, 0}, std::nullopt}), std::invalid_argument);
    EXPECT_THROW(dw::writeGif({2, 2, {{0, 0, 0}, {1, 1, 1}}, {0, 1}, std::nullopt}), std::invalid_argument);
}

TEST(DictionaryWriters, EnglishIndexesPointAtTheirTexts)
{
    dw::EnglishFiles f = dw::writeEnglish({{u"学", u"to learn"}, {u"一", u"one"}}, {{u"学习", u"to study"}});
    EXPECT_EQ(f.data[0], 0xFF);
    EXPECT_EQ(f.data[1], 0xFE);
    // Each character index record is 8 bytes: the character at 0 and a 32-bit byte offset into the
    // data at 4. 一 (U+4E00) sorts before 学 (U+5B66).
    ASSERT_EQ(f.characterIndex.size(), 16u);
    EXPECT_EQ(u16(f.characterIndex, 0), u'一');  // sorted by character
    // The texts in the data are NUL-terminated.
    EXPECT_EQ(units(f.data, u32(f.characterIndex, 4), 4), std::u16string(u"one\0", 4));
    EXPECT_EQ(u16(f.characterIndex, 8), u'学');
    EXPECT_EQ(units(f.data, u32(f.characterIndex, 12), 9), std::u16string(u"to learn\0", 9));
    ASSERT_EQ(f.wordIndex.size(), 8u);
    // A word record holds two offsets: the word itself stored in the data, NUL-terminated, then
    // its definition.
    EXPECT_EQ(units(f.data, u32(f.wordIndex, 0), 3), std::u16string(u"学习\0", 3));
    EXPECT_EQ(units(f.data, u32(f.wordIndex, 4), 8), u"to study");
}
