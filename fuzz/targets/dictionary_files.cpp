// The dictionary view's start-up data files (jtzi0.txt, htmlhead.txt, zd.dat, yx.dat, tif.idx),
// loaded from the working directory as at start-up, the character list made and searched from
// them, and the result page of the query's characters built from them, its writes captured as
// texts. The code-book calls are the library's own, over the sample code book.
// Input: a query part (the list search: a length byte and that many ANSI bytes; then the page's
// query, UTF-16LE), jtzi0.txt, htmlhead.txt, zd.dat, yx.dat, tif.idx.
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include <kodrin.h>

#include "dictionary/characterlist.h"
#include "dictionary/datafiles.h"
#include "dictionary/query.h"
#include "kodrin_harness.h"
#include "resultpage/pagebuilder.h"

namespace {

const std::vector<std::u16string> StructureNames = {u"未知", u"左右", u"上下", u"左中右", u"上中下",
                                                    u"半包围", u"独体", u"框架", u"全包围", u"未知"};
const std::vector<std::u16string> SectionTitles = {u"解释", u"词语", u"注意", u"知识窗",
                                                   u"字谜", u"辨析", u"其他"};
constexpr const char* FileNames[] = {"jtzi0.txt", "htmlhead.txt", "zd.dat", "yx.dat", "tif.idx"};
constexpr uint16_t ApplicationQueryFlags = 0x0801;

void buildPage(dictionary::DictionaryData& data, std::u16string_view query)
{
    dictionary::CodeLine codeLine;
    const dictionary::CharQuery character =
        dictionary::prepareCharQuery(FindSrmFromHz, query[0], ApplicationQueryFlags, codeLine);
    std::vector<char16_t> queryBuf;
    std::vector<std::u16string> lines;
    resultpage::buildPage({query, codeLine, character.strokes, character.structure},
                          {data, StructureNames, SectionTitles, u"https://dict.example"},
                          {[&](std::u16string_view line) { lines.emplace_back(line); },
                           [&](char16_t* word) { dictionary::prepareWordCodes(FindSrmFromCi, word, queryBuf, codeLine); },
                           PYCode});
}

// The files are opened by bare name: the loading runs in the temporary folder, and the fuzzer
// finds its own paths again once it is done.
std::filesystem::path FilesFolder;

struct InFilesFolder {
    int previous = open(".", O_RDONLY | O_DIRECTORY);
    InFilesFolder() { std::filesystem::current_path(FilesFolder); }
    ~InFilesFolder()
    {
        if (fchdir(previous) != 0) std::abort();
        close(previous);
    }
};

void loadAndBuild(std::string_view listSearch, std::u16string_view query)
{
    const InFilesFolder inFolder;
    auto dictionaryData = std::make_unique<dictionary::DictionaryData>();
    if (dictionary::loadCharacterList(*dictionaryData)) return;
    const std::vector<std::string> captions = dictionary::listCaptions(dictionaryData->listRecords);
    if (const auto entry = dictionary::findListEntry(captions, listSearch))
        dictionary::captionCharacter(captions.at(*entry));
    if (dictionary::loadDataFiles(*dictionaryData, u"file:///opt/zuvdex/")) return;
    for (size_t start = 0; start < std::min<size_t>(query.size(), 2); ++start)
        buildPage(*dictionaryData, query.substr(start));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::installSampleCodeBook();
    const std::string anyFile = fuzz::writeTempFile("english.dat", fuzz::Bytes{0xFF, 0xFE, 0, 0});
    fuzz::writeTempFile("engHZ.idx", fuzz::Bytes(8, 0));
    fuzz::writeTempFile("engCI.idx", fuzz::Bytes(8, 0));
    FilesFolder = std::filesystem::path(anyFile).parent_path();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::vector<fuzz::Bytes> parts = fuzz::splitParts(data, size, 6);
    for (size_t i = 0; i < std::size(FileNames); ++i) fuzz::writeTempFile(FileNames[i], parts[i + 1]);
    fuzz::Params params(parts[0]);
    std::string listSearch(params.byte(), '\0');
    for (char& c : listSearch) c = static_cast<char>(params.byte());
    loadAndBuild(listSearch, params.units(8));
    return 0;
}
