#include "formmain.h"

#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFile>
#include <QPointer>
#include <QScreen>

#include <platform/paths.h>

#include "webpage/resultpageview.h"
#include "webpage/wordlinkbase.h"
#include "widgets/imagebutton.h"

TFormMain* FormMain = nullptr;

// Key preview: the form sees every key pressed in any of its controls before that control does,
// without taking it away from the control.
class TFormMain::KeyPreview : public QObject {
public:
    explicit KeyPreview(TFormMain& form) : form_(form) {}

    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress) return false;
        auto* widget = qobject_cast<QWidget*>(receiver);
        if (!widget || !(widget == &form_ || form_.isAncestorOf(widget))) return false;
        // A key that a control leaves unused travels on to the control's parents as the same
        // event: the form looks at it only where it first arrives.
        const bool travelling = event == lastKey_ && lastReceiver_ && widget->isAncestorOf(lastReceiver_);
        lastKey_ = event;
        lastReceiver_ = widget;
        if (!travelling) form_.FormKeyDown(static_cast<QKeyEvent*>(event));
        return false;
    }

private:
    TFormMain& form_;
    const QEvent* lastKey_ = nullptr;
    QPointer<QWidget> lastReceiver_;
};

TFormMain::TFormMain(QWidget* parent) : QWidget(parent)
{
    FormMain = this;
    dictionaryLoad_ = dictionary::startLoadingDictionary(dictionary::pageExeDir(platform::programHostDir()));
    setupUi(this);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(786, 580);
    createComponents();
    wireEvents();
    keyPreview_ = new KeyPreview(*this);
    qApp->installEventFilter(keyPreview_);
    FormCreate();
}

TFormMain::~TFormMain()
{
    // The application-wide hooks go first: the controls' own destruction still sends events.
    removeAppMessage();
    qApp->removeEventFilter(keyPreview_);
    delete keyPreview_;
    if (FormMain == this) FormMain = nullptr;
}

void TFormMain::createComponents()
{
    ListView1->setWrapping(true);  // list style: captions in columns
    // Every entry is one line of the same font: the list measures one and lays out the rest
    // without shaping their text. Measuring all of them (at once or in batches) kept the UI thread,
    // and with it the web engine's start, busy for some 100 ms after the window showed.
    ListBox1->setUniformItemSizes(true);
    // The layout's font heights are pixel heights, for its fixed pixel layout.
    const std::pair<QWidget*, int> fontHeights[] = {{EditHZ, 16}, {ListBox1, 16},    {Edit1, 56},
                                                    {LabelHZ, 128}, {LabelHZInfo, 16}, {ListView1, 19}};
    for (auto [widget, pixels] : fontHeights) {
        QFont font = widget->font();
        font.setPixelSize(pixels);
        widget->setFont(font);
    }

    ResultPage =
        new ResultPageView(CppWebBrowser1Placeholder, QFile::decodeName(platform::programHostDir().c_str()), this);
    WordLinkBase = webpage::wordLinkBase();

    PopupMenu1 = new PopupMenu(this);

    TrayIcon1 = new TTrayIcon(this, this);
    TrayIcon1->setHint(QStringLiteral("Zuvan码电子字典"));
    TrayIcon1->setPopupMenu(PopupMenu1);
    TrayIcon1->setIcons(drawTrayImages());
    TrayIcon1->setIconIndex(0);
    TrayIcon1->setVisible(true);

    GetWord = new TGetWord(this);
}

void TFormMain::wireEvents()
{
    connect(EditHZ, &QLineEdit::textChanged, this, &TFormMain::EditHZChange);
    connect(EditHZ, &QLineEdit::returnPressed, this, [this] { EditHZKeyPress(u'\r'); });
    connect(ListBox1, &ListBox::clicked, this, &TFormMain::ListBox1Click);
    connect(Image1, &ImageButton::clicked, this, &TFormMain::ButtonQueryClick);
    connect(ButtonQuery, &QPushButton::clicked, this, &TFormMain::ButtonQueryClick);
    connect(ResultPage, &ResultPageView::engineStarted, this, [this] {
        CppWebBrowser1 = ResultPage->view();
        ResultPage->viewWidget()->setObjectName(QStringLiteral("CppWebBrowser1"));
    });
    connect(ResultPage, &ResultPageView::documentComplete, this, &TFormMain::CppWebBrowser1DocumentComplete);
    connect(Image2, &ImageButton::clicked, this, &TFormMain::Button1Click);
    connect(Button1, &QPushButton::clicked, this, &TFormMain::Button1Click);
    connect(Image4, &ImageButton::clicked, this, &TFormMain::Button2Click);
    connect(Button2, &QPushButton::clicked, this, &TFormMain::Button2Click);
    connect(Image5, &ImageButton::clicked, this, &TFormMain::Button3Click);
    connect(Button3, &QPushButton::clicked, this, &TFormMain::Button3Click);
    connect(Image6, &ImageButton::clicked, this, &TFormMain::Button4Click);
    connect(Button4, &QPushButton::clicked, this, &TFormMain::Button4Click);
    setUpSearchView();
    connect(Image3, &ImageButton::clicked, this, &TFormMain::Label12Click);
    connect(Image7, &ImageButton::clicked, this, &TFormMain::Image7Click);

    connect(TrayIcon1, &TTrayIcon::OnMinimize, this, &TFormMain::TrayIcon1Minimize);
    connect(TrayIcon1, &TTrayIcon::OnRestore, this, &TFormMain::TrayIcon1Restore);
    PopupMenu1->onPick("SH", [this] { SHClick(); });
    PopupMenu1->onPick("Tradional1", [this] { Tradional1Click(); });
    PopupMenu1->onPick("Simplified1", [this] { Simplified1Click(); });
    PopupMenu1->onPick("PMQC", [this] { PMQCClick(); });
    PopupMenu1->onPick("PMQZ", [this] { PMQZClick(); });
    PopupMenu1->onPick("TQZC", [this] { TQZCClick(); });
    PopupMenu1->onPick("SBQC", [this] { SBQCClick(); });
    PopupMenu1->onPick("SBQCShift1", [this] { SBQCShift1Click(); });
    PopupMenu1->onPick("SBQCCtrl1", [this] { SBQCCtrl1Click(); });
    PopupMenu1->onPick("TCXT", [this] { TCXTClick(); });
}

void TFormMain::stopSetup()
{
    setupStopped_ = true;
    close();
}

void TFormMain::centreOnScreen()
{
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void TFormMain::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The window's first showing (the message loop's start) is its OnShow; being brought back
    // from the notification area leaves capture and the list as they are.
    if (event->spontaneous() || shownOnce_) return;
    shownOnce_ = true;
    centreOnScreen();
    // The web engine starts once the window is on screen; the first page follows it.
    ResultPage->startWhenExposed(this);
    FormShow();
}

void TFormMain::FormShow()
{
    EditHZ->setFocus();
    GetWord->EnableCursorCapture(1);
    if (ListBox1->count() > 0) {
        ListBox1->setCurrentRow(0);
        ListBox1Click();
    }
}

void TFormMain::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange || TrayIcon1->changingWindow()) return;
    // The window's own minimise and restore commands go through the tray icon.
    const auto* change = static_cast<QWindowStateChangeEvent*>(event);
    const bool wasMinimized = change->oldState() & Qt::WindowMinimized;
    if (isMinimized() && !wasMinimized)
        TrayIcon1->Minimize();
    else if (!isMinimized() && wasMinimized)
        TrayIcon1->Restore();
}

void TFormMain::closeEvent(QCloseEvent* event)
{
    FormClose();
    QWidget::closeEvent(event);
    // Closing the main window ends the program, also while other windows stay open.
    if (event->isAccepted() && !setupStopped_) QCoreApplication::quit();
}

void TFormMain::FormClose() {}

void TFormMain::contextMenuEvent(QContextMenuEvent* event) { PopupMenu1->popup(event->globalPos()); }
