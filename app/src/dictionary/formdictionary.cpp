// The dictionary view: the data files read at creation, the character list and the query box,
// and the query that ends in the result page.
#include <platform/codepage.h>
#include <platform/com/apartment.h>
#include <platform/msgbox.h>
#include <platform/paths.h>

#include "dictionary/ansitext.h"
#include "dictionary/characterlist.h"
#include "formmain.h"
#include "newthread.h"
#include "webpage/resultpageview.h"

using namespace dictionary;

namespace {

void reportLoadError(std::u16string_view text) { platform::messageBox(nullptr, text, u"ERROR", platform::MB_OK); }

}  // namespace

void TFormMain::FormCreateDataFiles()
{
    LoadedDictionary loaded = dictionaryLoad_.get();
    Dictionary = std::move(loaded.data);
    if (loaded.listError) return reportLoadError(*loaded.listError);
    ListCaptions = std::move(loaded.captions);
    ListBox1->addItems(loaded.shownCaptions);

    platform::com::oleInitialize();
    installAppMessage();

    if (loaded.filesError) return reportLoadError(*loaded.filesError);

    const QColor panelColour(0xC0, 0xD7, 0xEE);
    for (QWidget* panel : {static_cast<QWidget*>(Panel1), static_cast<QWidget*>(Panel2)}) {
        QPalette palette = panel->palette();
        palette.setColor(QPalette::Window, panelColour);
        panel->setPalette(palette);
        panel->setAutoFillBackground(true);
    }
    ButtonQuery->setFixedSize(1, 1);
    Button3->setFixedSize(1, 1);
    // Starts and ends at once; nothing waits for it or frees it.
    new NewThread;
}

void TFormMain::EditHZChange()
{
    if (SuppressEditChange) {
        SuppressEditChange = false;
        return;
    }
    const std::string text = ansiText(EditHZ->text());
    if (text.empty()) return;
    if (std::optional<size_t> entry = findListEntry(ListCaptions, text)) {
        ListBox1->setCurrentRow(static_cast<int>(*entry));
        LastQuery = platform::toUtf16(captionCharacter(ListCaptions[*entry]), platform::CodePageAnsi);
    }
}

void TFormMain::ListBox1Click()
{
    const int row = ListBox1->currentRow();
    if (row < 0 || static_cast<size_t>(row) >= ListCaptions.size()) return;
    const QString character = fromAnsi(captionCharacter(ListCaptions[static_cast<size_t>(row)]));
    // Writing the text that the box already holds raises no change notification: the flag is
    // set only when one will come to clear it.
    SuppressEditChange = EditHZ->text() != character;
    EditHZ->setText(character);
    ButtonQuery->click();
}

void TFormMain::EditHZKeyPress(char16_t key)
{
    if (key == u'\r') ButtonQueryClick();
}

void TFormMain::ButtonResetClick() {}

void TFormMain::ButtonQueryClick()
{
    if (EditHZ->text().isEmpty()) return;
    const int row = ListBox1->currentRow();
    if (row >= 0 && static_cast<size_t>(row) < ListCaptions.size()) {
        const std::u16string listed =
            platform::toUtf16(captionCharacter(ListCaptions[static_cast<size_t>(row)]), platform::CodePageAnsi);
        // A code typed into the box has selected its character and made it LastQuery: the box
        // then shows the character.
        if (listed == LastQuery) EditHZ->setText(qstring(LastQuery));
    }
    LastQuery = ansiWideText(EditHZ->text());
    Edit1->setText(EditHZ->text());
    PrepareCharQuery();
    ResultPage->navigateToBlank();
}

void TFormMain::PrepareCharQuery()
{
    const std::u16string text = ansiWideText(Edit1->text());
    const char16_t character = text.empty() ? u'\0' : text.front();
    const CharQuery query = prepareCharQuery(Kodrin.FindSrmFromHz, character, QueryFlags, CodeLine);
    if (!query.found)
        platform::messageBox(nullptr, u"未找到符合条件的记录.", u"提示", platform::MB_OK | platform::MB_ICONINFORMATION);
    QueryStrokes = query.strokes;
    QueryStructure = query.structure;
    if (!Panel2->isVisible()) return;
    for (const std::u16string& item : query.items) {
        // The item's caption as the list holds it: 8-bit text of at most 15 bytes.
        std::string caption = platform::fromUtf16(item, platform::CodePageAnsi);
        caption.resize(std::min<size_t>(caption.size(), 15));
        ListView1->addItem(fromAnsi(caption));
    }
}

void TFormMain::PrepareWordCodes(char16_t* word) { prepareWordCodes(Kodrin.FindSrmFromCi, word, QueryBuf, CodeLine); }
