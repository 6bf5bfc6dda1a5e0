// What the word window shows: the captured text, its pinyin and one code per line on a light
// yellow ground, the speaker and look-up icons, a frame; and the icons' hover redraw.
#include <QCursor>
#include <QPainter>

#include <platform/codepage.h>

#include "bitmaps.h"
#include "contract.h"
#include "edition.h"
#include "speech.h"
#include "user_dictionaries.h"
#include "word_window.h"

using namespace pelmo;

namespace {

constexpr int LineLeft = 4;
constexpr int FirstLineTop = 24;
// Only this part of each icon bitmap is drawn.
constexpr QRect IconPart{0, 0, 16, 15};

QString fromBytes(std::string_view bytes, uint32_t codePage)
{
    return QString::fromStdU16String(platform::toUtf16(bytes, codePage));
}

// The icon's dark pixels darken the ground, its white ones leave it.
void drawIcon(QPainter& painter, BitmapId bitmap, QPoint at)
{
    const QImage image = loadBitmap(bitmap).convertToFormat(QImage::Format_RGB32);
    painter.setCompositionMode(QPainter::RasterOp_SourceAndDestination);
    painter.drawImage(at, image, IconPart);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

}  // namespace

void FxZiWnd::paintWord()
{
    QPainter painter(this);
    QFont face = font();
    face.setFamily(QString::fromUtf16(editionChoices(GetInitCodePage()).wordWindowFace));
    face.setWeight(QFont::Normal);
    painter.setFont(face);
    const int ascent = painter.fontMetrics().ascent();
    const auto drawLine = [&](int line, const QString& text) {
        painter.drawText(QPoint(LineLeft, FirstLineTop + line * (LineHeight + 2) + ascent), text);
    };

    // Fixed colours, not the palette's: black lines and frame on the pale yellow ground.
    const QRect client = rect();
    painter.fillRect(client, TextBackground);
    painter.setPen(Qt::black);
    drawLine(0, QString::fromUtf16(Capture.CapturedText, matchedLength()));

    int firstCodeLine = 1;
    if (Capture.PinyinText[0] != 0) {
        const QString wpycode = fromBytes({Capture.PinyinText, static_cast<size_t>(pinyinLength())},
                                          platform::CodePageGbk);
        drawLine(1, wpycode);
        firstCodeLine = 2;
    }
    for (int i = 0; i < codeCount(); ++i)
        drawLine(firstCodeLine + i, fromBytes({Capture.CodeList[i].text, sizeof(CodeSlot)}, platform::CodePageAnsi));

    const QPoint cursor = mapFromGlobal(QCursor::pos());
    // A single character is always offered; a word only when the sound index holds it.
    const bool speakable = matchedLength() <= 1 || canSpeak(capturedText());
    drawIcon(painter, speakable ? SpeakerBitmap : MuteSpeakerBitmap, {SpeakRect.left, SpeakRect.top});
    drawIcon(painter, LookupRect.contains(cursor) ? HoverBookBitmap : BookBitmap, {LookupRect.left, LookupRect.top});

    painter.setBrush(Qt::NoBrush);
    painter.drawRect(client.adjusted(0, 0, -1, -1));
}

void FxZiWnd::hoverRedraw()
{
    if (!hoverRedrawEnabled()) return;
    const QPoint point = mapFromGlobal(QCursor::pos());
    for (const Rect& icon : {SpeakRect, LookupRect})
        if (icon.contains(LastMousePoint) != icon.contains(point)) update(icon.toQRect());
    LastMousePoint = point;
}
