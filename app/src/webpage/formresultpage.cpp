// The result page: every completed blank document gets the page of the last query.
#include "formmain.h"
#include "resultpage/pagebuilder.h"
#include "webpage/resultpageview.h"

void TFormMain::CppWebBrowser1DocumentComplete()
{
    if (LastQuery.empty()) return;
    resultpage::buildPage({LastQuery, CodeLine, QueryStrokes, QueryStructure},
                          {Dictionary, ZdStructureNames, SectionTitles, WordLinkBase},
                          {[this](std::u16string_view line) { WriteToDocument(line); },
                           [this](char16_t* word) { PrepareWordCodes(word); }, Kodrin.PYCode});
    ResultPage->clearBodyBorder();
}

void TFormMain::WriteToDocument(std::u16string_view text) { ResultPage->write(text); }
