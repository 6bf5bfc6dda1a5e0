// The main window's creation: the three libraries loaded by name, their exports bound, the
// word window library given the capture callbacks, the capture control pointed at the word
// window, and the query flags and both libraries' traditional mode set.
#include <platform/codepage.h>
#include <platform/loader.h>
#include <platform/messages.h>
#include <platform/msgbox.h>

#include "capturecallbacks.h"
#include "formmain.h"

namespace {

constexpr const char16_t* ErrorCaption = u"error";

void report(std::u16string_view text) { platform::messageBox(nullptr, text, ErrorCaption, platform::MB_OK); }

template <typename Function>
Function* bind(platform::ModuleHandle module, const char* name)
{
    return reinterpret_cast<Function*>(platform::getProcAddress(module, name));
}

// A name table entry: its GBK text read through the ANSI code page, as every caption is.
std::u16string throughAnsiCodePage(std::u16string_view name)
{
    return platform::toUtf16(platform::fromUtf16(name, platform::CodePageGbk), platform::CodePageAnsi);
}

constexpr std::u16string_view ZdStructureNameTexts[10] = {u"未知", u"左右", u"上下",   u"左中右", u"上中下",
                                                          u"半包围", u"独体", u"框架", u"全包围", u"未知"};
constexpr std::u16string_view SectionTitleTexts[7] = {u"解释", u"词语", u"注意", u"知识窗", u"字谜", u"辨析", u"其他"};

}  // namespace

void TFormMain::FormCreate()
{
    // 1. The result page's name tables.
    for (std::u16string_view name : ZdStructureNameTexts) ZdStructureNames.push_back(throughAnsiCodePage(name));
    for (std::u16string_view title : SectionTitleTexts) SectionTitles.push_back(throughAnsiCodePage(title));

    // 2. The floating word window library; its start-up creates the hidden word window.
    platform::ModuleHandle pelmo = platform::loadLibrary("Pelmo.dll");
    if (!pelmo) {
        report(u"Can not LoadLibrary Pelmo.dll");
        return stopSetup();
    }
    // 3.
    Pelmo.SetFindCode = bind<PelmoSetFindCode>(pelmo, "SetFindCode");
    Pelmo.GetHzHandle = bind<PelmoGetHzHandle>(pelmo, "GetHzHandle");
    Pelmo.setTradion = bind<PelmoSetTradion>(pelmo, "setTradion");
    Pelmo.SetLookupIn = bind<PelmoSetLookupIn>(pelmo, "SetLookupIn");
    // 4.
    CaptureOkMsg = platform::registerWindowMessage("TEXTCAPTURE_GETWORD_CAPTURE_OK_MSG");
    HighlightOkMsg = platform::registerWindowMessage("TEXTCAPTURE_GETWORD_HIGHLIGHT_OK_MSG");
    // 5. to 8.
    Pelmo.SetGetText = bind<PelmoSetGetText>(pelmo, "SetGetText");
    if (Pelmo.GetHzHandle) WordWindow = Pelmo.GetHzHandle();
    if (Pelmo.SetGetText) Pelmo.SetGetText(OnGetText);
    GetWord->SetNofityWnd(static_cast<QWidget*>(WordWindow));
    GetWord->SetDelay(200);
    // 9. and 10.: the pinyin callback is reported before the codes callback.
    Pelmo.SetFindPYCode = bind<PelmoSetFindPYCode>(pelmo, "SetFindPYCode");
    if (Pelmo.SetFindPYCode)
        Pelmo.SetFindPYCode(OnFindPYCode);
    else
        report(u"SetFindPYCode!!!");
    if (Pelmo.SetFindCode)
        Pelmo.SetFindCode(OnFindCode);
    else
        report(u"SetFindCode!!!");
    // 11. and 12.
    if (Pelmo.GetHzHandle) WordWindowToHide = Pelmo.GetHzHandle();
    if (Pelmo.SetLookupIn) Pelmo.SetLookupIn(OnLookupIn);

    // 13. to 16. The code-book search library.
    platform::ModuleHandle kodrin = platform::loadLibrary("Kodrin.dll");
    if (!kodrin) {
        report(u"can not LoadLibrary Kodrin.dll");
        return stopSetup();
    }
    Kodrin.FindSrmFromHz = bind<KodrinFindSrmFromHz>(kodrin, "FindSrmFromHz");
    Kodrin.FindSrmFromCi = bind<KodrinFindSrmFromCi>(kodrin, "FindSrmFromCi");
    Kodrin.FindHz = bind<KodrinFindHz>(kodrin, "FindHz");
    Kodrin.PYCode = bind<KodrinPYCode>(kodrin, "PYCode");
    Kodrin.setTradion = bind<KodrinSetTradion>(kodrin, "setTradion");
    if (!Kodrin.PYCode) report(u"swf can not init PYCode");
    QueryFlags = QueryFlagSimplified;

    // 17. and 18. The pronunciation library, already loaded by the word window library.
    platform::ModuleHandle pronounce = platform::loadLibrary("Pronounce.dll");
    if (!pronounce) {
        report(u"can not LoadLibrary Pronounce.dll");
        return stopSetup();
    }
    PronounceString = bind<PronouncePronounceString>(pronounce, "PronounceString");

    // 19. and 20.
    if (Kodrin.setTradion) Kodrin.setTradion(1);
    if (Pelmo.setTradion) Pelmo.setTradion(1);
    QueryFlags |= QueryFlagTraditionalCodes;

    FormCreateDataFiles();
}
