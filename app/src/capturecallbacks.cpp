/*
 * Answers the word window library's callbacks using the one FormMain window. OnGetText fetches the
 * word under the pointer through the capture control. OnFindCode chooses codes by the tray menu's
 * checked items and the keys held at that moment. OnFindPYCode writes pinyin cut to fit the
 * library's buffer. OnLookupIn puts a captured character into the query box and brings the main
 * window back. Each callback returns 0 at once when FormMain is null, except OnFindPYCode, which
 * returns 1.
 */
#include "capturecallbacks.h"
#include "capturetext.h"

#include <QCursor>
#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cstring>
#include <vector>

#include <platform/codepage.h>
#include <platform/com/bstr.h>

#include "formmain.h"

namespace {

// The pointer in screen pixels (the desktop's own, whatever Qt's scale).
QPoint cursorScreenPoint()
{
    const QPoint logical = QCursor::pos();
    QScreen* screen = QGuiApplication::screenAt(logical);
    // With no screen under the pointer, the primary screen's ratio is used; with no screen at all,
    // the logical point is returned unscaled.
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return logical;
    const qreal ratio = screen->devicePixelRatio();
    const QPoint origin = screen->geometry().topLeft();
    // Only the offset from the screen's origin is scaled. For example, a screen at (1920,0) with
    // ratio 1.5 turns logical (2020,100) into (1920,0)+(100,100)*1.5 = (2070,150).
    return origin + (logical - origin) * ratio;
}

bool checked(const char* item)
{
    QAction* action = FormMain->PopupMenu1->item(item);
    // A missing item (null action) reads as unchecked, so a menu without it never blocks the
    // lookup.
    return action && action->isChecked();
}

}  // namespace

int32_t OnGetText(uint32_t messageId, char16_t* text, int32_t* pos)
{
    if (!FormMain || messageId != FormMain->CaptureOkMsg) return 0;
    *pos = -1;
    platform::com::BSTR string = nullptr;
    const QPoint point = cursorScreenPoint();
    // A failed GetString may still have allocated the string, so it is released here as well; the
    // success paths release it through the control's FreeString.
    if (!FormMain->GetWord->GetString(point.x(), point.y(), &string, pos)) {
        platform::com::sysFreeString(string);
        return 0;
    }
    // A negative position means no character lies under the pointer; text is then left untouched
    // and the callback reports nothing.
    if (*pos < 0) {
        FormMain->GetWord->FreeString(&string);
        return 0;
    }
    capture::copyCapturedText(platform::com::bstrView(string), *pos, text);
    FormMain->GetWord->FreeString(&string);
    return 1;
}

int32_t OnFindCode(char16_t* text, CodeSlot* codes, int32_t* matchedLength, int32_t* codeCount)
{
    if (!FormMain) return 0;
    // The keys as the desktop has them now: the user holds them while pointing at another
    // program, whose key events never reach this one.
    const Qt::KeyboardModifiers keys = QGuiApplication::queryKeyboardModifiers();
    const bool shift = keys & Qt::ShiftModifier;
    const bool control = keys & Qt::ControlModifier;
    // Each checked modifier item requires its key to be held now; with both checked, both keys are
    // needed, and with TQZC checked no codes are given at all.
    if (checked("SBQCShift1") && !shift) return 0;
    if (checked("SBQCCtrl1") && !control) return 0;
    if (checked("TQZC")) return 0;

    const TFormMain::KodrinExports& kodrin = FormMain->Kodrin;
    // With PMQC checked, the word search is tried first; if it finds nothing or is not available,
    // the character search on text[0] follows.
    if (checked("PMQC") && kodrin.FindSrmFromCi && kodrin.FindSrmFromCi(text, codes, matchedLength, codeCount))
        return 1;
    if (!kodrin.FindSrmFromHz) return 0;
    int32_t strokes = 0, structure = 0;
    if (!kodrin.FindSrmFromHz(text[0], codes, matchedLength, codeCount, &strokes, &structure, FormMain->QueryFlags))
        return 0;
    // Clamped so that a bad count cannot run past codes: -1 gives 0 slots, and MaxCodeSlots+5
    // gives MaxCodeSlots.
    const int32_t filled = std::clamp(*codeCount, 0, MaxCodeSlots);
    for (int32_t slot = 0; slot < filled; ++slot)
        std::replace(codes[slot].text, codes[slot].text + sizeof codes[slot].text, ShortCodeMark, ' ');
    return 1;
}

int32_t OnFindPYCode(char16_t* text, char* pinyin)
{
    // Returns 1 in every case; when pinyin is off or cannot be made, the caller's buffer is left
    // as it came.
    if (!FormMain || !checked("PY") || !FormMain->Kodrin.PYCode) return 1;
    // The library's buffer holds 120 bytes; a long word's pinyin is written into room of its
    // own and cut to whole syllables that fit.
    std::vector<char> written(16 * CapturedTextUnits + 1, 0);
    // PYCode writes into a scratch buffer of 16 bytes per captured unit plus one, all zeroed
    // beforehand, instead of the caller's smaller buffer.
    FormMain->Kodrin.PYCode(text, written.data());
    // Guarantees a terminator at the very end, whatever PYCode wrote.
    written.back() = 0;
    capture::cutPinyin(written.data(), written.size());
    // strncpy leaves no terminator when the source is longer, so the last byte is set explicitly.
    std::strncpy(pinyin, written.data(), PinyinTextBytes - 1);
    pinyin[PinyinTextBytes - 1] = 0;
    return 1;
}

int32_t OnLookupIn(char16_t* text)
{
    if (!FormMain) return 0;
    // Only the first unit is taken; an empty text gives an empty query.
    const std::u16string character = text[0] ? std::u16string(1, text[0]) : std::u16string();
    // The round trip through the ANSI code page gives the box the same form that typed text takes
    // through ansiText.
    const std::u16string shown =
        platform::toUtf16(platform::fromUtf16(character, platform::CodePageAnsi), platform::CodePageAnsi);
    FormMain->EditHZ->setText(QString::fromUtf16(shown.data(), static_cast<qsizetype>(shown.size())));
    // The click runs the query; the panel switch and the SH item then show the result view before
    // the window is restored from the tray.
    FormMain->ButtonQuery->click();
    FormMain->Panel2->hide();
    FormMain->Panel1->show();
    FormMain->PopupMenu1->item("SH")->setChecked(true);
    FormMain->TrayIcon1->Restore();
    return 1;
}
