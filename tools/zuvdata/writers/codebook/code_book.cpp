// Every file of a code book's working directory at once.
#include "codebook/codebook_writers.h"

namespace zuvdata::codebook {

// Only a set edition produces init.dat, and simall is copied as given. The override writer and the
// word-book writer each return several files built together, whose cross-references agree. These
// are moved into the map unchanged. The map is ordered by file name, not by the order of these
// steps.
std::map<std::string, Bytes> writeCodeBook(const CodeBook& book)
{
    std::map<std::string, Bytes> files;
    if (book.edition) files["init.dat"] = writeEdition(*book.edition);
    files["simall.dat"] = book.simall;
    files["vaxiZi.ntw"] = writeZiBook(book.characters);
    ZiOverrideFiles overrides = writeZiOverrides(book.overrides);
    files["ziidx.dat"] = std::move(overrides.ziidx);
    files["zisrm.dat"] = std::move(overrides.zisrm);
    WordBookFiles words = writeWordBook(book.words);
    files["vaxiCi.ntw"] = std::move(words.ciBook);
    files["ciidx.dat"] = std::move(words.ciidx);
    files["cisrm.dat"] = std::move(words.cisrm);
    files["vaxiCPY.mpy"] = std::move(words.ciPinyinBook);
    files["ncipy.txt"] = writeWordPinyinTable(book.wordReadings);
    files["npy.txt"] = writeSyllableTable(book.syllables);
    files["map.txt"] = writePinyinMap(book.initials, book.finals);
    return files;
}

}  // namespace zuvdata::codebook
