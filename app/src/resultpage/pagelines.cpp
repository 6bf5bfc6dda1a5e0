/*
 * Formats each page line by joining fixed HTML fragments with the pieces passed in, each inserted
 * as given; Gap is three non-breaking spaces. Every line begins with a gap or a break, so the
 * writer's lines run on within one page.
 */
#include "pagelines.h"

namespace resultpage {

namespace {

constexpr std::u16string_view Gap = u"&nbsp;&nbsp;&nbsp;";

// std::to_string gives ASCII digits, and each one widens to one unit; -3 gives "-3".
std::u16string decimal(int32_t value)
{
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

// The temporaries that decimal returns live to the end of the caller's full expression, so these
// views stay valid while they are appended.
std::u16string concat(std::initializer_list<std::u16string_view> pieces)
{
    std::u16string line;
    for (std::u16string_view piece : pieces) line += piece;
    return line;
}

}  // namespace

std::u16string characterLine(std::u16string_view character, int32_t strokes)
{
    return concat({u"<span class='styCHAR'>", character, u"</span>", Gap, u"<span class='styBHS'>笔画数：",
                   decimal(strokes), u"</span>"});
}

std::u16string radicalLine(std::u16string_view radical, std::u16string_view structureName)
{
    return concat({Gap, u"<span class='styBS'>部首：", radical, u"</span>", Gap, u"<span class='styJG'>结构：",
                   structureName, u"</span>"});
}

std::u16string codeLine(std::u16string_view codes)
{
    return concat({Gap, u"<span class='styZUV'>Zuvan码：", codes, u"</span>"});
}

std::u16string sectionHeader(uint16_t sectionType, std::u16string_view title)
{
    // The class name carries the type: type 2 gives styTYPE2.
    return concat({u"<br/><br/><br/><span class='styTYPE", decimal(sectionType), u"'>", title, u"</span>"});
}

std::u16string pinyinLine(std::u16string_view pinyin, std::u16string_view exeDir, std::u16string_view soundName)
{
    // exeDir is followed directly by sound.gif, so it must end in its own separator; the sound
    // name goes into play() between single quotes.
    return concat({Gap, u"<span class='styPY'>", pinyin, u" <img src='", exeDir, u"sound.gif' onclick=\"play('",
                   soundName, u"')\" /></span>"});
}

std::u16string wordLine(std::u16string_view wordLinkBase, std::u16string_view word, std::u16string_view codes)
{
    return concat({u"<br>", Gap, Gap, Gap, Gap, u"<span class='styCIPY'><a href='", wordLinkBase, u"/dic.htm?ci=",
                   word, u"' target='_blank'>", word, u"</a></span>&nbsp;<span class='styZUV'>", codes,
                   u"</span>&nbsp;"});
}

std::u16string shortCharacterLine(std::u16string_view character)
{
    return concat({u"<span class='styCHAR'>", character, u"</span>"});
}

std::u16string shortStrokesLine(std::optional<int32_t> strokes, std::u16string_view structureName)
{
    // With no count the span is left empty.
    return concat({Gap, u"<span class='styBHS'>笔画数：", strokes ? decimal(*strokes) : u"", u"</span>", Gap,
                   u"<span class='styJG'>结构：", structureName, u"</span>", Gap});
}

std::u16string pictureLine(std::u16string_view exeDir, std::u16string_view character)
{
    return concat({u"<br><img src='", exeDir, u"tif\\", character, u".gif' />"});
}

}  // namespace resultpage
