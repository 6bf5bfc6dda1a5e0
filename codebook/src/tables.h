#pragma once
// The tables that loading fills once, at attach, and that the searches read for the life of the
// process. Every table is checked against its file at load or bounded by it at use.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include <platform/file.h>

namespace kodrin {

// The edition read from init.dat (0 when there is none) and the modes.
extern uint32_t EditionCodePage;
extern uint8_t EngMode;
// 1 at load; set by setTradion.
extern uint8_t Tradion;
// The validMask of the record being read; scratch shared by the character lookup and the corner search.
extern uint32_t CodeMask;

// The mapped files as the readers see them: their bytes. The views behind them stay with the loaders.
using FileBytes = std::span<const uint8_t>;

// Where a code book's slot index and record (or bucket) area lie in its bytes; loading checks
// both against the file.
struct BookLayout {
    size_t indexOffset = 0;  // SlotCount uint32 entries
    size_t areaStart = 0;
    size_t areaEnd = 0;
};

// vaxiZi.ntw: a private writable copy, since the corner search stores its matchIndex in the records.
extern std::vector<uint8_t> ZiBook;
extern BookLayout ZiBookLayout;
// ziidx.dat, 4-byte records {hanzi, end}; zisrm.dat, the override codes.
extern std::vector<uint8_t> ZiIdx;
extern std::vector<uint8_t> ZiSrm;
// ciidx.dat, 6-byte records {firstChar, end}; cisrm.dat stays open and is read per query.
extern std::vector<uint8_t> CiIdx;
extern std::optional<platform::File> CiSrmFile;
// vaxiCi.ntw and vaxiCPY.mpy, mapped read-only.
extern FileBytes CiBook;
extern BookLayout CiBookLayout;
extern FileBytes CiPinyinBook;
// ncipy.txt and npy.txt.
extern std::vector<uint8_t> WordPinyinTable;
extern std::vector<uint8_t> SyllableTable;
// map.txt, parsed by LoadPYMap.
extern FileBytes PinyinMapText;
// The user-dictionary sections; either may be absent (empty). The Ok flags start at 1; 0 switches
// that dictionary off.
extern FileBytes ZdyMain;
extern FileBytes ZdyIso;
extern uint8_t ZdyMainOk;
extern uint8_t ZdyIsoOk;

}  // namespace kodrin
