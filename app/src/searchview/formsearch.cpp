// The corner-code search view and the character information panel beside its list.
#include <QItemSelection>
#include <QSignalBlocker>

#include <algorithm>

#include <platform/codepage.h>
#include <platform/msgbox.h>

#include "dictionary/ansitext.h"
#include "formmain.h"
#include "searchview/charinfo.h"
#include "searchview/cornerquery.h"
#include "searchview/nametables.h"
#include "searchview/searchwidgets.h"
#include "searchview/structurenames.h"

using namespace searchview;
using dictionary::ansiText;
using dictionary::fromAnsi;

namespace {

// One character typed by the user: two bytes of ANSI text.
constexpr size_t Edit1MaxBytes = 2;

// The big character sizes itself to its text.
void showBigCharacter(QLabel& label, const QString& text)
{
    label.setText(text);
    label.adjustSize();
}

// One UTF-16 unit as the ANSI code page has it (empty for the NUL unit).
std::string ansiUnit(char16_t unit)
{
    return platform::fromUtf16(std::u16string_view(&unit, unit ? 1 : 0), platform::CodePageAnsi);
}

// Made when the program starts and released when it ends; nothing reads them.
const NameTableCopies nameTableCopies = makeNameTableCopies();

// Empties the result list in one operation that raises no selection event: the list's own
// clear first drops the selection, which would report the selected item.
void emptyList(QListWidget& list)
{
    const QSignalBlocker quiet(list.selectionModel());
    list.clear();
}

void chooseFirstItem(QComboBox& combo)
{
    combo.setCurrentIndex(0);
    // Also when the index is 0 already but the user has typed into the field.
    combo.setEditText(combo.itemText(0));
}

}  // namespace

void TFormMain::setUpSearchView()
{
    Edit1->setValidator(new AnsiLengthValidator(Edit1MaxBytes, Edit1));
    auto* enterKey = new EnterKeyFilter([this] { Button3Click(); }, this);
    Edit1->installEventFilter(enterKey);
    for (QComboBox* combo : {ComboBoxBM1, ComboBoxBM2, ComboBoxBM3, ComboBoxBM4, ComboBoxNum, ComboBoxJG}) {
        // What the user types chooses an item or none; it never becomes an item of the list.
        combo->setInsertPolicy(QComboBox::NoInsert);
        // The combo box has the focus and hands the keys to its field by a direct call that no
        // filter on the field sees: Enter is taken where the keyboard delivers it.
        combo->installEventFilter(enterKey);
        // Only the user's changes: an index or a text set by the program raises neither.
        connect(combo, qOverload<int>(&QComboBox::activated), this, &TFormMain::ComboBoxBM1Change);
        connect(combo->lineEdit(), &QLineEdit::textEdited, this, &TFormMain::ComboBoxBM1Change);
    }
    // The list's selection event: the item that lost the selection first, then the one that got it.
    connect(ListView1->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected, const QItemSelection& deselected) {
                for (const QModelIndex& index : deselected.indexes()) ListView1SelectItem(ListView1->item(index.row()), false);
                for (const QModelIndex& index : selected.indexes()) ListView1SelectItem(ListView1->item(index.row()), true);
            });
}

void TFormMain::Button1Click()
{
    Edit1->setText(EditHZ->text());
    Panel1->hide();
    Panel2->show();
    Button3->click();
    // The first listed character is spoken and shown without being selected in the list.
    if (ListView1->count() > 0) ListView1SelectItem(ListView1->item(0), true);
}

void TFormMain::Button2Click()
{
    EditHZ->setText(Edit1->text().isEmpty() ? LabelHZ->text() : Edit1->text());
    // While the view still shows, so the query also lists the character's codes in it.
    ButtonQuery->click();
    Panel2->hide();
    Panel1->show();
    for (QComboBox* combo : {ComboBoxBM1, ComboBoxBM2, ComboBoxBM3, ComboBoxBM4, ComboBoxNum, ComboBoxJG})
        chooseFirstItem(*combo);
}

void TFormMain::Button3Click()
{
    showBigCharacter(*LabelHZ, {});
    LabelHZInfo->clear();
    const bool nothingChosen =
        Edit1->text().isEmpty() &&
        std::ranges::all_of(std::initializer_list<QComboBox*>{ComboBoxNum, ComboBoxJG, ComboBoxBM1, ComboBoxBM2,
                                                              ComboBoxBM3, ComboBoxBM4},
                            [](QComboBox* combo) { return itemIndex(*combo) == 0; });
    if (nothingChosen) {
        const Message message = nothingChosenMessage(QueryFlags);
        platform::messageBox(nullptr, message.text, message.caption, platform::MB_OK | platform::MB_ICONINFORMATION);
        return;
    }
    emptyList(*ListView1);
    if (!Edit1->text().isEmpty())
        PrepareCharQuery();
    else
        RunCornerSearch();
}

void TFormMain::Button4Click()
{
    for (QComboBox* combo : {ComboBoxBM1, ComboBoxBM2, ComboBoxBM3, ComboBoxBM4, ComboBoxNum, ComboBoxJG})
        chooseFirstItem(*combo);
    Edit1->clear();
    emptyList(*ListView1);
    LabelHZInfo->clear();
    showBigCharacter(*LabelHZ, {});
}

void TFormMain::ComboBoxBM1Change()
{
    if (!Edit1->text().isEmpty()) Edit1->clear();
}

void TFormMain::RunCornerSearch()
{
    const std::string strokeText = ansiText(ComboBoxNum->currentText());
    const CornerChoices choices{{itemIndex(*ComboBoxBM1), itemIndex(*ComboBoxBM2), itemIndex(*ComboBoxBM3),
                                 itemIndex(*ComboBoxBM4)},
                                itemIndex(*ComboBoxNum),
                                strokeText,
                                itemIndex(*ComboBoxJG)};
    const std::optional<CornerQuery> query = buildCornerQuery(choices);
    if (!query) {
        // The application's report of an error that ends a handler.
        platform::messageBox(nullptr, u"'" + platform::toUtf16(strokeText, platform::CodePageAnsi) + u"' is not a valid integer value",
                             u"Zuvan码电子字典", platform::MB_OK | platform::MB_ICONERROR);
        return;
    }
    emptyList(*ListView1);
    if (Kodrin.FindHz)
        Kodrin.FindHz(query->digits.data(), query->digitMask, query->cornerCount, query->strokes, query->structureIndex,
                      QueryFlags, &TFormMain::OnCornerResult);
}

uint8_t TFormMain::OnCornerResult(const FindHzResult* list)
{
    if (!FormMain || !list) return 1;
    const FindHzResult count = list[0];
    for (FindHzResult i = 1; i <= count; ++i) {
        // Units below U+4E00 come only from the extension A range, which the view does not list.
        const char16_t unit[2] = {list[i], 0};
        if (unit[0] < 0x4E00) continue;
        char caption[4] = {};
        platform::wideToMultiByte(platform::CodePageAnsi, unit, -1, caption, sizeof caption);
        FormMain->ListView1->addItem(fromAnsi(caption));
    }
    return 1;
}

void TFormMain::ListView1SelectItem(QListWidgetItem* item, bool selected)
{
    if (!item) return;
    const std::string caption = ansiText(item->text());
    // The listed character: the caption's first two bytes in the ANSI code page.
    char character[3] = {};
    std::copy_n(caption.begin(), std::min<size_t>(caption.size(), 2), character);
    if (selected && PronounceString) PronounceString(character);
    const std::u16string unit = platform::toUtf16(character, platform::CodePageAnsi);
    ShowCharInfo(unit.empty() ? u'\0' : unit.front());
}

void TFormMain::ShowCharInfo(char16_t character)
{
    showBigCharacter(*LabelHZ, fromAnsi(ansiUnit(character)));
    if (!Kodrin.FindSrmFromHz) return;
    CodeSlot codes[MaxCodeSlots] = {};
    int32_t matchedLength = 0;
    int32_t codeCount = 0;
    // A character that only a user dictionary knows comes without them: no count, no name.
    int32_t strokes = 0;
    int32_t structure = -1;
    if (!Kodrin.FindSrmFromHz(character, codes, &matchedLength, &codeCount, &strokes, &structure, QueryFlags)) return;
    const std::u16string text =
        charInfoText(character, strokes, structureName(structure),
                     std::span<const CodeSlot>(codes, static_cast<size_t>(std::clamp(codeCount, 0, MaxCodeSlots))));
    LabelHZInfo->setText(fromAnsi(platform::fromUtf16(text, platform::CodePageAnsi)));
}
