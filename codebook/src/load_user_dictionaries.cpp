// The user dictionaries: shared sections that hold the list of a ZDYGBK.TXT under the drive of
// the program-files directory, followed by 10,240 zero bytes. A section that exists already (some
// process holds it) is used as it is; otherwise it is built from its file. The main dictionary
// follows the edition; the ISO one is always built from the simplified edition's file.
#include <algorithm>
#include <cctype>
#include <climits>
#include <string>

#include <platform/mapping.h>
#include <platform/registry.h>
#include <platform/section.h>
#include <zuvtypes.h>

#include "loading.h"
#include "tables.h"

namespace kodrin {

namespace {

using platform::File;
using platform::MappedView;
using platform::NamedSection;

constexpr const char* CurrentVersionKey = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
constexpr size_t ProgramFilesDirBytes = 256;
constexpr size_t ZeroTail = 10240;

constexpr const char* IsoSectionName = "VAISO04SELFGBK";
constexpr const char* SimplifiedFile = "\\vaxi\\ZUV2009_CHS\\ZDYGBK.TXT";

struct Dictionary {
    const char* sectionName;
    const char* file;  // behind the drive
};

Dictionary mainDictionary(LanguageEdition edition)
{
    switch (edition) {
    case LanguageEdition::Simplified: return {"VAT04SELFGBK", SimplifiedFile};
    case LanguageEdition::Traditional: return {"VAT03SELFGBK", "\\vaxi\\ZUV2009_CHT\\ZDYGBK.TXT"};
    case LanguageEdition::English: break;
    }
    return {"VAENG04SELFGBK", "\\vaxi\\2006ENG\\ZDYGBK.TXT"};
}

// The sections stay held for the life of the process, which keeps them alive for others.
std::optional<NamedSection> ZdyMainSection;
std::optional<NamedSection> ZdyIsoSection;
std::optional<MappedView> ZdyMainView;
std::optional<MappedView> ZdyIsoView;

FileBytes bytesOf(const std::optional<MappedView>& view)
{
    return view ? FileBytes{view->data(), view->size()} : FileBytes{};
}

// The drive that "ProgramFilesDir" names, such as "C:"; none when the value cannot be read or
// does not start with a drive.
std::optional<std::string> programFilesDrive()
{
    const std::optional<std::string> dir =
        platform::registry::queryString(platform::Hive::LocalMachine, CurrentVersionKey, "ProgramFilesDir",
                                        ProgramFilesDirBytes);
    if (!dir || dir->size() < 2 || !std::isalpha(static_cast<unsigned char>((*dir)[0])) || (*dir)[1] != ':')
        return std::nullopt;
    return dir->substr(0, 2);
}

// Builds one dictionary's section from its file. false ends loading: the registry key cannot be
// opened, the section cannot be created or the list cannot be copied into it. A missing file, or
// one without a list end, switches the dictionary off; a view that cannot be mapped leaves it absent.
bool buildDictionary(const Dictionary& dictionary, std::optional<NamedSection>& section,
                     std::optional<MappedView>& view, uint8_t& ok)
{
    if (!platform::registry::keyExists(platform::Hive::LocalMachine, CurrentVersionKey)) return false;
    std::optional<File> file;
    if (const std::optional<std::string> drive = programFilesDrive())
        file = File::open(*drive + dictionary.file, platform::FileAccess::ReadWrite);
    const int32_t listEnd = file ? FindZdyEnd(*file) : -1;
    if (listEnd < 0) {
        ok = 0;
        return true;
    }
    section = NamedSection::createOrOpen(dictionary.sectionName, static_cast<size_t>(listEnd) + ZeroTail);
    if (!section) return false;
    view = section->mapView(MappedView::Mode::ReadWrite);
    if (!view) return true;
    const size_t copy = std::min<size_t>(static_cast<size_t>(listEnd), view->size());
    return file->readAt(0, view->data(), copy) == static_cast<int64_t>(copy);
}

}  // namespace

int32_t FindZdyEnd(const File& file)
{
    // The scan maps the file for reading and writing, which a file opened only for reading refuses.
    if (!file.writable()) return -1;
    const std::optional<MappedView> view = MappedView::ofFile(file, MappedView::Mode::ReadOnly);
    if (!view) return -1;
    static constexpr uint8_t ListEnd[] = {0x0D, 0x0A, 0x0D, 0x0A};
    const uint8_t* begin = view->data();
    const uint8_t* end = begin + view->size();
    const uint8_t* hit = std::search(begin, end, std::begin(ListEnd), std::end(ListEnd));
    const size_t offset = static_cast<size_t>(hit - begin) + sizeof ListEnd;
    if (hit == end || offset > static_cast<size_t>(INT32_MAX) - ZeroTail) return -1;
    return static_cast<int32_t>(offset);
}

int LoadUserDictionaries()
{
    const LanguageEdition edition = languageEdition(EditionCodePage);
    const Dictionary main = mainDictionary(edition);
    ZdyMainSection = NamedSection::openExisting(main.sectionName);
    if (edition == LanguageEdition::Traditional) ZdyIsoSection = NamedSection::openExisting(IsoSectionName);
    EngMode = edition == LanguageEdition::English ? 1 : 0;

    if (ZdyMainSection) ZdyMainView = ZdyMainSection->mapView(MappedView::Mode::ReadOnly);
    else if (!buildDictionary(main, ZdyMainSection, ZdyMainView, ZdyMainOk)) return 0;
    ZdyMain = bytesOf(ZdyMainView);

    if (ZdyIsoSection) ZdyIsoView = ZdyIsoSection->mapView(MappedView::Mode::ReadOnly);
    else if (!buildDictionary({IsoSectionName, SimplifiedFile}, ZdyIsoSection, ZdyIsoView, ZdyIsoOk)) return 0;
    ZdyIso = bytesOf(ZdyIsoView);
    return 1;
}

}  // namespace kodrin
