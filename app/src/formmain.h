#pragma once
// TFormMain: the main window. Its components come from formmain.ui and keep the layout's names;
// its behaviour hangs on the handlers below, named after their component and event.
#include <QKeyEvent>
#include <QListWidgetItem>
#include <QWidget>

#include <cstdint>
#include <string>
#include <vector>

#include <kodrin.h>
#include <pelmo.h>
#include <pronounce.h>

#include "dictionary/datafiles.h"
#include "dictionary/dictionaryload.h"
#include "dictionary/query.h"
#include "getword/getword.h"
#include "popupmenu.h"
#include "trayicon.h"
#include "ui_formmain.h"

class QWebEngineView;
class ResultPageView;

class TFormMain : public QWidget, public Ui::TFormMain {
    Q_OBJECT
public:
    // Builds the window from its layout and runs FormCreate.
    explicit TFormMain(QWidget* parent = nullptr);
    ~TFormMain() override;

    // True when the set-up stopped at a library that could not be loaded: the window was
    // closed before it was ever shown and the program ends.
    bool setupStopped() const { return setupStopped_; }

    // Components that the layout does not draw.
    PopupMenu* PopupMenu1 = nullptr;
    TTrayIcon* TrayIcon1 = nullptr;
    TGetWord* GetWord = nullptr;

    // Exports bound at start-up; null when the library lacks them, and then never called.
    struct PelmoExports {
        PelmoSetFindCode* SetFindCode = nullptr;
        PelmoGetHzHandle* GetHzHandle = nullptr;
        PelmoSetTradion* setTradion = nullptr;
        PelmoSetLookupIn* SetLookupIn = nullptr;
        PelmoSetGetText* SetGetText = nullptr;
        PelmoSetFindPYCode* SetFindPYCode = nullptr;
    } Pelmo;
    struct KodrinExports {
        KodrinFindSrmFromHz* FindSrmFromHz = nullptr;
        KodrinFindSrmFromCi* FindSrmFromCi = nullptr;
        KodrinFindHz* FindHz = nullptr;
        KodrinPYCode* PYCode = nullptr;
        KodrinSetTradion* setTradion = nullptr;
    } Kodrin;
    PronouncePronounceString* PronounceString = nullptr;

    uint32_t CaptureOkMsg = 0;
    uint32_t HighlightOkMsg = 0;
    // The floating word window as the first GetHzHandle gave it (the capture control's notify
    // window) and as the second gave it (hidden when capture stops).
    WindowHandle WordWindow = nullptr;
    WindowHandle WordWindowToHide = nullptr;
    uint16_t QueryFlags = 0;

    std::vector<std::u16string> ZdStructureNames;
    std::vector<std::u16string> SectionTitles;

    // The dictionary view: its data files, the list's captions in the ANSI code page, the query.
    dictionary::DictionaryData Dictionary;
    std::vector<std::string> ListCaptions;
    bool SuppressEditChange = false;
    std::u16string LastQuery;
    dictionary::CodeLine CodeLine;
    int32_t QueryStrokes = dictionary::NotSupplied;
    int32_t QueryStructure = dictionary::NotSupplied;
    std::vector<char16_t> QueryBuf;
    // Scheme and host of the online dictionary that the page's word links open.
    std::u16string WordLinkBase;
    // The result page in CppWebBrowser1, the web view that fills CppWebBrowser1Placeholder once
    // the web engine has started (null until then).
    ResultPageView* ResultPage = nullptr;
    QWebEngineView* CppWebBrowser1 = nullptr;

    void PrepareCharQuery();
    void PrepareWordCodes(char16_t* word);
    void WriteToDocument(std::u16string_view text);

    // The search view.
    void RunCornerSearch();
    static uint8_t OnCornerResult(const FindHzResult* list);
    void ShowCharInfo(char16_t character);

public slots:
    void FormCreate();
    void FormShow();
    void FormClose();
    void FormKeyDown(QKeyEvent* key);

    // Dictionary view and search view (filled in by their own units).
    void EditHZChange();
    void EditHZKeyPress(char16_t key);
    void ListBox1Click();
    void ButtonQueryClick();
    void ButtonResetClick();
    void CppWebBrowser1DocumentComplete();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void ComboBoxBM1Change();
    void ListView1SelectItem(QListWidgetItem* item, bool selected);

    // Help and about.
    void Image7Click();
    void Label12Click();

    // Tray icon and menu.
    void TrayIcon1Minimize();
    void TrayIcon1Restore();
    void SHClick();
    void Tradional1Click();
    void Simplified1Click();
    void PMQCClick();
    void PMQZClick();
    void TQZCClick();
    void SBQCClick();
    void SBQCShift1Click();
    void SBQCCtrl1Click();
    void TCXTClick();
    void TraditionClick();
    void ISOClick();

public:
    // The application's message hook: a right press or right double click inside the web view
    // opens PopupMenu1 at the pointer instead of reaching the page. True when it took the event.
    bool AppMessage(QObject* receiver, QEvent* event);
    // Installs AppMessage as the application's hook (part of the creation's data-file steps).
    void installAppMessage();
    void removeAppMessage();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

private:
    class KeyPreview;
    class AppMessageHook;

    void createComponents();
    void wireEvents();
    // The search view's controls: Enter runs the query, the choice lists' user changes, the
    // list's selection event, the query box's limit.
    void setUpSearchView();
    // The creation steps that read the data files, after the libraries are bound.
    void FormCreateDataFiles();
    // Stops the set-up after a library failed to load: the window closes without showing.
    void stopSetup();
    void centreOnScreen();

    bool setupStopped_ = false;
    // The data files, read beside the window's building; FormCreateDataFiles takes them.
    std::future<dictionary::LoadedDictionary> dictionaryLoad_;
    bool shownOnce_ = false;
    KeyPreview* keyPreview_ = nullptr;
    AppMessageHook* appMessageHook_ = nullptr;
};

// The one main window and the one about box of the program.
extern TFormMain* FormMain;
