// The library's entry and the loading of every code-book file of the working directory, in the
// order in which their failures are reported: only the first failure is, in a box captioned "ERROR".
#include <algorithm>
#include <new>

#include <platform/loader.h>
#include <platform/mapping.h>
#include <platform/section.h>
#include <zuvexport.h>

#include "bytes.h"
#include "hz_index.h"
#include "loading.h"
#include "message.h"
#include "pinyin.h"
#include "tables.h"

namespace kodrin {

namespace {

using platform::File;
using platform::FileAccess;
using platform::MappedView;

// Held for the life of the process and never read again: simall.dat published as "SIMALL", and
// the files behind the mapped views.
std::optional<File> SimallFile;
std::optional<platform::NamedSection> SimallSection;
std::optional<MappedView> SimallView;
std::optional<File> CiBookFile;
std::optional<MappedView> CiBookView;
std::optional<File> CiPinyinBookFile;
std::optional<MappedView> CiPinyinBookView;
std::optional<File> PinyinMapFile;
std::optional<MappedView> PinyinMapView;

// Both books keep indexOffset at byte 12 and indexSize at byte 32; the character book its
// areaSize at byte 36.
constexpr size_t IndexOffsetField = 12;
constexpr size_t IndexSizeField = 32;
constexpr size_t AreaSizeField = 36;

void reportError(const char16_t* text) { showMessage(text, u"ERROR"); }

// A file shorter than 4 bytes supplies what it has to the low end; none leaves the English edition.
void readEdition()
{
    std::optional<File> file = File::open("init.dat", FileAccess::Read);
    if (!file) return;
    uint8_t bytes[4] = {};
    file->readAt(0, bytes, sizeof bytes);
    EditionCodePage = load32(bytes);
}

bool publishSimall()
{
    SimallFile = File::open("simall.dat", FileAccess::ReadWrite);
    if (!SimallFile) {
        reportError(u"Could not open simall.dat file.");
        return false;
    }
    // A section of size 0 cannot be created, so an empty simall.dat cannot be published.
    const std::optional<uint64_t> size = SimallFile->size();
    if (size && *size > 0) SimallSection = platform::NamedSection::createOrOpen("SIMALL", *size);
    if (!SimallSection) {
        reportError(u"Could not CreateFileMapping SIMALL.");
        return false;
    }
    SimallView = SimallSection->mapView(MappedView::Mode::ReadWrite);
    if (!SimallView) {
        reportError(u"SIMALL ERROR.");
        return true;
    }
    // A section that existed already keeps its own size: the copy never runs past it.
    SimallFile->readAt(0, SimallView->data(), std::min<uint64_t>(*size, SimallView->size()));
    return true;
}

bool readWhole(const char* name, std::vector<uint8_t>& table, const char16_t* openMessage, const char16_t* readMessage)
{
    std::optional<File> file = File::open(name, FileAccess::Read);
    if (!file) {
        reportError(openMessage);
        return false;
    }
    std::optional<std::vector<uint8_t>> bytes;
    try {
        bytes = file->readAll();
    } catch (const std::bad_alloc&) {
    }
    if (!bytes) {
        reportError(readMessage);
        return false;
    }
    table = std::move(*bytes);
    return true;
}

bool mapWhole(const char* name, std::optional<File>& file, std::optional<MappedView>& view, FileBytes& bytes,
              const char16_t* message)
{
    file = File::open(name, FileAccess::Read);
    if (file) view = MappedView::ofFile(*file, MappedView::Mode::ReadOnly);
    if (!view) {
        reportError(message);
        return false;
    }
    bytes = {view->data(), view->size()};
    return true;
}

}  // namespace

bool layoutFits(FileBytes book, bool withAreaSize, BookLayout& layout)
{
    const size_t size = book.size();
    if (size < AreaSizeField + 4) return false;
    const uint64_t indexOffset = load32(book.data() + IndexOffsetField);
    const uint64_t areaStart = indexOffset + load32(book.data() + IndexSizeField);
    const uint64_t areaEnd = withAreaSize ? areaStart + load32(book.data() + AreaSizeField) : size;
    if (indexOffset + 4ull * SlotCount > size || areaStart > size || areaEnd > size) return false;
    layout = {static_cast<size_t>(indexOffset), static_cast<size_t>(areaStart), static_cast<size_t>(areaEnd)};
    return true;
}

uint32_t GetInitCodePage() { return EditionCodePage; }

int LoadMaBen()
{
    readEdition();
    if (!publishSimall()) return 0;
    if (!readWhole("ncipy.txt", WordPinyinTable, u"Could not open ncipy.txt file.", u"Can not Read ncipy.txt file."))
        return 0;
    if (!readWhole("npy.txt", SyllableTable, u"Could not open npy.txt file.", u"Can not Read npy.txt file.")) return 0;
    if (!readWhole("vaxiZi.ntw", ZiBook, u"Could not open Zi file.", u"Can not Read Zi file.")) return 0;
    if (!layoutFits(ZiBook, true, ZiBookLayout)) {
        reportError(u"Can not Read Zi file.");
        return 0;
    }
    if (!readWhole("ziidx.dat", ZiIdx, u"Could not open ziidx.dat file.", u"Can not Read ziidx.dat file.")) return 0;
    if (!readWhole("zisrm.dat", ZiSrm, u"Could not open zisrm.dat file.", u"Can not Read zisrm.dat file.")) return 0;
    if (!readWhole("ciidx.dat", CiIdx, u"Could not open ciidx.dat file.", u"Can not Read ciidx.dat file.")) return 0;
    CiSrmFile = File::open("cisrm.dat", FileAccess::Read);
    if (!CiSrmFile) {
        reportError(u"Could not open cisrm.dat file.");
        return 0;
    }
    if (!mapWhole("vaxiCi.ntw", CiBookFile, CiBookView, CiBook, u"Could not open Ci file.")) return 0;
    if (!layoutFits(CiBook, false, CiBookLayout)) {
        reportError(u"Could not open Ci file.");
        return 0;
    }
    if (!mapWhole("vaxiCPY.mpy", CiPinyinBookFile, CiPinyinBookView, CiPinyinBook, u"Could not open vaxiCPY.mpy file.")) return 0;
    if (!mapWhole("map.txt", PinyinMapFile, PinyinMapView, PinyinMapText, u"Could not open Map file.")) return 0;
    return LoadUserDictionaries();
}

}  // namespace kodrin

// On the first load in a process: the code book, then the pinyin spellings. A failure, or a
// null module, fails the load. Nothing else needs doing, and nothing is released on detach.
ZUV_EXPORT int32_t DllMain(void* module, uint32_t reason, void* /*reserved*/)
{
    if (reason != platform::DLL_PROCESS_ATTACH) return 1;
    try {
        const bool loaded = kodrin::LoadMaBen() && kodrin::LoadPYMap();
        return loaded && module ? 1 : 0;
    } catch (...) {
        return 0;
    }
}
