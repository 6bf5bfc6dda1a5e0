// The tray icon's and the pop-up menu's handlers, and the application's message hook that opens
// the menu inside the result page.
#include <QApplication>
#include <QCursor>
#include <QMouseEvent>

#include "formmain.h"

// Forwards every event the application delivers to AppMessage; a true result swallows the event
// before its receiver sees it.
class TFormMain::AppMessageHook : public QObject {
public:
    explicit AppMessageHook(TFormMain& form) : form_(form) {}
    bool eventFilter(QObject* receiver, QEvent* event) override { return form_.AppMessage(receiver, event); }

private:
    TFormMain& form_;
};

void TFormMain::installAppMessage()
{
    // Repeated calls keep a single hook, so one right press never opens the menu twice.
    if (appMessageHook_) return;
    appMessageHook_ = new AppMessageHook(*this);
    qApp->installEventFilter(appMessageHook_);
}

void TFormMain::removeAppMessage()
{
    // Does nothing when no hook is installed, so the destructor can call it whatever point the
    // set-up reached.
    if (!appMessageHook_) return;
    qApp->removeEventFilter(appMessageHook_);
    delete appMessageHook_;
    appMessageHook_ = nullptr;
}

bool TFormMain::AppMessage(QObject* receiver, QEvent* event)
{
    // Releases and moves pass on to the page untouched.
    if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick) return false;
    if (static_cast<QMouseEvent*>(event)->button() != Qt::RightButton) return false;
    auto* widget = qobject_cast<QWidget*>(receiver);
    // Right presses outside the web view's placeholder reach their widgets as usual.
    if (!widget || !CppWebBrowser1Placeholder->isAncestorOf(widget)) return false;
    PopupMenu1->popup(QCursor::pos());
    return true;
}

// The SH check mark records whether the window is shown: clearing it sends the window to the tray,
// setting it brings the window back.
void TFormMain::SHClick()
{
    QAction* show = PopupMenu1->item("SH");
    if (show->isChecked()) {
        show->setChecked(false);
        TrayIcon1->Minimize();
    } else {
        show->setChecked(true);
        TrayIcon1->Restore();
    }
}

// Keeps the SH check mark in step when the window is minimised or restored some other way, such as
// through changeEvent.
void TFormMain::TrayIcon1Minimize() { PopupMenu1->item("SH")->setChecked(false); }
void TFormMain::TrayIcon1Restore() { PopupMenu1->item("SH")->setChecked(true); }

// PMQCClick and PMQZClick differ only in which item they check: both turn capture on and show tray
// icon 0.
void TFormMain::PMQCClick()
{
    PopupMenu1->item("PMQC")->setChecked(true);
    GetWord->EnableCursorCapture(1);
    TrayIcon1->setIconIndex(0);
}

void TFormMain::PMQZClick()
{
    PopupMenu1->item("PMQZ")->setChecked(true);
    GetWord->EnableCursorCapture(1);
    TrayIcon1->setIconIndex(0);
}

// Hides the word window as well, so a word shown last does not stay on screen while capture is
// off.
void TFormMain::TQZCClick()
{
    PopupMenu1->item("TQZC")->setChecked(true);
    TrayIcon1->setIconIndex(1);
    GetWord->EnableCursorCapture(0);
    if (WordWindowToHide) static_cast<QWidget*>(WordWindowToHide)->hide();
}

void TFormMain::SBQCClick() { PopupMenu1->item("SBQC")->setChecked(true); }
void TFormMain::SBQCShift1Click() { PopupMenu1->item("SBQCShift1")->setChecked(true); }
void TFormMain::SBQCCtrl1Click() { PopupMenu1->item("SBQCCtrl1")->setChecked(true); }

// The close reaches closeEvent, which ends the program.
void TFormMain::TCXTClick() { close(); }

void TFormMain::Tradional1Click() { QueryFlags |= QueryFlagTraditionalCodes; }
void TFormMain::Simplified1Click() { QueryFlags &= 0xF7FF; }

// Sets both libraries' mode; a library that lacks the export is skipped.
void TFormMain::TraditionClick()
{
    if (Kodrin.setTradion) Kodrin.setTradion(1);
    if (Pelmo.setTradion) Pelmo.setTradion(1);
}

void TFormMain::ISOClick()
{
    if (Kodrin.setTradion) Kodrin.setTradion(0);
    if (Pelmo.setTradion) Pelmo.setTradion(0);
}
