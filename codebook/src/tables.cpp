/*
 * Defines, with their starting values, the shared tables and modes that loading fills at attach
 * and that the searches read.
 */
#include "tables.h"

namespace kodrin {

uint32_t EditionCodePage = 0;
uint8_t EngMode = 0;
// Starting at 1 makes the user-dictionary scans read ZdyMain, and compare ANSI text outside the
// English edition.
uint8_t Tradion = 1;
uint32_t CodeMask = 0;

std::vector<uint8_t> ZiBook;
BookLayout ZiBookLayout;
std::vector<uint8_t> ZiIdx;
std::vector<uint8_t> ZiSrm;
std::vector<uint8_t> CiIdx;
std::optional<platform::File> CiSrmFile;
FileBytes CiBook;
BookLayout CiBookLayout;
FileBytes CiPinyinBook;
std::vector<uint8_t> WordPinyinTable;
std::vector<uint8_t> SyllableTable;
FileBytes PinyinMapText;
FileBytes ZdyMain;
FileBytes ZdyIso;
uint8_t ZdyMainOk = 1;
uint8_t ZdyIsoOk = 1;

}  // namespace kodrin
