#include "datafiles.h"

#include <algorithm>
#include <cstring>

namespace dictionary {

namespace {

// Reads the whole file, keeping what was read when the read stops short: false then.
bool readWhole(const platform::File& file, std::vector<uint8_t>& bytes)
{
    const std::optional<uint64_t> size = file.size();
    if (!size) return false;
    bytes.resize(static_cast<size_t>(*size));
    size_t done = 0;
    while (done < bytes.size()) {
        const int64_t n = file.readAt(done, bytes.data() + done, bytes.size() - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    bytes.resize(done);
    return done == *size;
}

// A file that is read whole: opened for reading and held open for the run.
std::optional<std::vector<uint8_t>> openAndRead(DictionaryData& data, const char* name, std::u16string_view openError,
                                                std::u16string_view readError, std::optional<LoadError>& error)
{
    std::optional<platform::File> file = platform::File::open(name, platform::FileAccess::Read);
    if (!file) {
        error = LoadError(openError);
        return std::nullopt;
    }
    std::vector<uint8_t> bytes;
    const bool whole = readWhole(*file, bytes);
    data.openFiles.push_back(std::move(*file));
    if (!whole) error = LoadError(readError);
    return bytes;
}

// A file that is mapped whole for reading and writing and held for the run. An empty file
// cannot be mapped and counts as missing.
const platform::MappedView* openAndMap(DictionaryData& data, const char* name, std::u16string_view openError,
                                       std::optional<LoadError>& error)
{
    std::optional<platform::File> file = platform::File::open(name, platform::FileAccess::ReadWrite);
    std::optional<platform::MappedView> view;
    if (file) view = platform::MappedView::ofFile(*file, platform::MappedView::Mode::ReadWrite);
    if (!view) {
        error = LoadError(openError);
        return nullptr;
    }
    data.openFiles.push_back(std::move(*file));
    data.views.push_back(std::move(*view));
    return &data.views.back();
}

// The page head: the UTF-16 text behind the byte-order mark, up to its first NUL or the end.
std::u16string_view pageHeadOf(const platform::MappedView& view)
{
    if (view.size() < 2) return {};
    const auto* units = reinterpret_cast<const char16_t*>(view.data() + 2);
    const size_t count = (view.size() - 2) / 2;
    return std::u16string_view(units, static_cast<size_t>(std::find(units, units + count, u'\0') - units));
}

// Copies the whole records at the start of bytes into records (an empty file copies none).
template <typename Record>
void copyRecords(const std::vector<uint8_t>& bytes, Record* records, size_t count)
{
    if (count) std::memcpy(records, bytes.data(), count * sizeof(Record));
}

}  // namespace

std::optional<LoadError> loadCharacterList(DictionaryData& data)
{
    std::optional<LoadError> error;
    std::optional<std::vector<uint8_t>> bytes =
        openAndRead(data, "jtzi0.txt", u"Could not open jtzi.txt file.", u"Can not Read jtzi.txt file.", error);
    if (bytes && !error) data.listRecords = std::move(*bytes);
    return error;
}

std::optional<LoadError> loadDataFiles(DictionaryData& data, std::u16string exeDir)
{
    std::optional<LoadError> error;

    const platform::MappedView* head = openAndMap(data, "htmlhead.txt", u"Could not open htmlhead.txt.txt file.", error);
    if (!head) return error;
    data.PageHead = pageHeadOf(*head);
    if (!openAndMap(data, "engHZ.idx", u"Could not open engHZ.idx file.", error)) return error;
    if (!openAndMap(data, "engCI.idx", u"Could not open engCI.idx file.", error)) return error;
    if (!openAndMap(data, "english.dat", u"Could not open english.dat file.", error)) return error;

    data.ExeDir = std::move(exeDir);

    // zd.dat fills the table from slot 0; records beyond the table's 4653 slots are cut off.
    std::optional<std::vector<uint8_t>> zd =
        openAndRead(data, "zd.dat", u"Could not open zd.dat file.", u"Can not Read zd.dat file.", error);
    if (!zd) return error;
    const size_t records = std::min(zd->size() / sizeof(ZdRecord), MaxZdRecords);
    copyRecords(*zd, data.ZdTable.data(), records);
    if (error) return error;

    std::optional<std::vector<uint8_t>> yx =
        openAndRead(data, "yx.dat", u"Could not open yx.dat file.", u"Can not Read yx.dat file.", error);
    if (!yx) return error;
    data.YxImage.emplace(yx->size() / 2);
    copyRecords(*yx, data.YxImage->data(), data.YxImage->size());
    if (error) return error;

    std::optional<std::vector<uint8_t>> tif =
        openAndRead(data, "tif.idx", u"Could not open tif.idx file.", u"Can not Read tif.Size file.", error);
    if (!tif) return error;
    data.TifList.resize(tif->size() / sizeof(TifRecord));
    copyRecords(*tif, data.TifList.data(), data.TifList.size());
    return error;
}

std::u16string pageExeDir(std::string_view programHostDir)
{
    // Every byte that could end the attribute or the address is escaped.
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::u16string address;
    for (std::string_view part : {std::string_view(ProgramFolderScheme), std::string_view("://"),
                                  std::string_view(ProgramFolderHost)})
        address.append(part.begin(), part.end());
    if (programHostDir.empty() || programHostDir.front() != '/') address += u'/';
    for (unsigned char c : programHostDir) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                           c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            address += static_cast<char16_t>(c);
        } else {
            address += u'%';
            address += static_cast<char16_t>(Hex[c >> 4]);
            address += static_cast<char16_t>(Hex[c & 15]);
        }
    }
    if (address.back() != u'/') address += u'/';
    return address;
}

}  // namespace dictionary
