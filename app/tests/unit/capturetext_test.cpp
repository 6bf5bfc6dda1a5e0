// Fitting captured text and pinyin into the word window library's buffers.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "capturetext.h"

TEST(CapturedText, CutToTheWordWindowBuffer)
{
    struct Case {
        std::u16string string;
        int32_t index;
        std::u16string expected;
    };
    const std::u16string long300(300, u'字');
    // The pair's first unit would be the last one to fit, so the expected result drops the whole
    // pair and keeps MaxCapturedUnits - 1 units.
    std::u16string pairAtCut(capture::MaxCapturedUnits - 1, u'字');
    pairAtCut += u"\U00020000\U00020001";  // a pair would straddle the cut
    const Case cases[] = {
        {u"我们学习汉字", 2, u"学习汉字"},
        {u"我们学习汉字", 0, u"我们学习汉字"},
        {u"我们学习汉字", 6, u""},  // the position at the end: an empty text
        {u"我们学习汉字", 9, u""},
        {long300, 0, std::u16string(capture::MaxCapturedUnits, u'字')},
        {long300, 100, std::u16string(200, u'字')},
        {pairAtCut, 0, std::u16string(capture::MaxCapturedUnits - 1, u'字')},
    };
    for (const Case& c : cases) {
        // The '#' units past CapturedTextUnits show any write beyond the buffer. Building a
        // std::u16string from text also needs copyCapturedText to write a terminator.
        char16_t text[CapturedTextUnits + 4];
        std::fill(std::begin(text), std::end(text), u'#');
        capture::copyCapturedText(c.string, c.index, text);
        EXPECT_EQ(std::u16string(text), c.expected) << c.index;
        EXPECT_EQ(text[CapturedTextUnits], u'#');
    }
}

TEST(CapturedPinyin, CutAtASyllableBoundary)
{
    // The 124-byte text, with its terminator, must lose the whole syllable "zhuang4 " rather than
    // be split inside it, which leaves the 116 bytes of fits.
    std::string fits(112, 'a');
    fits += "ba1 ";  // 116 bytes
    std::string text = fits + "zhuang4 ";  // 124 bytes
    std::vector<char> buffer(text.begin(), text.end());
    buffer.push_back(0);
    capture::cutPinyin(buffer.data(), buffer.size());
    EXPECT_EQ(std::string(buffer.data()), fits);

    // A text that already fits comes back unchanged.
    std::vector<char> shortOne{'m', 'a', '3', ' ', 0};
    capture::cutPinyin(shortOne.data(), shortOne.size());
    EXPECT_EQ(std::string(shortOne.data()), "ma3 ");
}
