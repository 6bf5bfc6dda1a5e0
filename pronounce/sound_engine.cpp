// PronounceString: finds the recorded sound of a name (a syllable with its tone digit, a
// character, or any name the index holds) and plays it, or only says whether it exists.
#include <pronounce.h>

#include <platform/codepage.h>
#include <platform/file.h>
#include <platform/msgbox.h>
#include <platform/sound.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "install_location.h"
#include "sound_tables.h"

namespace pronounce {

namespace {

constexpr size_t MaxTextBytes = 255;
constexpr size_t SyllableSoundBytes = 524288;

// Loaded on the first call and kept for the life of the process. Files larger than the usual
// buffers are read into storage of their own size. Objects of the automation class may call
// from threads of their own (there are no apartments), so the first call may come from two
// threads at once: the data load once, and the sound buffer is filled by one call at a time.
std::vector<uint8_t> SyllableIndex;  // py.idx; empty when it could not be read
std::vector<uint8_t> CharPinyinTable;  // hz1py.txt, zero-filled to at least 21,006 records
uint8_t SyllableSoundBuffer[SyllableSoundBytes];  // the sound service plays from its own copy
std::mutex SyllableSoundBufferInUse;
std::optional<platform::File> SoundArchive;  // py.wav, open for the life of the process
std::once_flag dataLoaded;

std::vector<uint8_t> readWholeFile(const std::string& path)
{
    const auto file = platform::File::open(path, platform::FileAccess::Read);
    if (!file) return {};
    auto bytes = file->readAll();
    return bytes ? std::move(*bytes) : std::vector<uint8_t>{};
}

// Tried once: a file missing now is not looked for again. Nothing is reported.
void LoadPronunciationData()
{
    const std::string directory = installDirectory();
    SyllableIndex = readWholeFile(directory + "\\data\\py.idx");
    SoundArchive = platform::File::open(directory + "\\data\\py.wav", platform::FileAccess::Read);
    CharPinyinTable = readWholeFile(directory + "\\data\\hz1py.txt");
    if (CharPinyinTable.size() < CharPinyinTableBytes) CharPinyinTable.resize(CharPinyinTableBytes, 0);
}

void showReadError(int errorCode, SoundExtent sound)
{
    char text[128];
    std::snprintf(text, sizeof text, "错误号: %d，开始偏移: %d，结束偏移: %d", errorCode,
                  static_cast<int32_t>(sound.start), static_cast<int32_t>(sound.end));
    platform::messageBox(nullptr, platform::utf8ToUtf16(text), u"读取文件错误", platform::MB_OK);
}

// Reads the sound from py.wav and hands it to the sound service, which yields to a sound that
// still plays. A short read is reported and nothing plays: half a sound would be noise.
void playFromArchive(SoundExtent sound)
{
    const uint32_t length = sound.end - sound.start;
    int64_t got = -1;
    int errorCode = EBADF;  // what reading from a file that never opened gives
    {
        std::lock_guard inUse(SyllableSoundBufferInUse);
        if (SoundArchive) {
            got = SoundArchive->readAt(sound.start, SyllableSoundBuffer, length);
            errorCode = got < 0 ? platform::lastErrorCode() : 0;
        }
        if (got == static_cast<int64_t>(length)) {
            platform::playSound(std::span<const uint8_t>(SyllableSoundBuffer, length),
                                platform::SND_ASYNC | platform::SND_MEMORY | platform::SND_NOSTOP);
            return;
        }
    }
    showReadError(errorCode, sound);
}

}  // namespace

}  // namespace pronounce

int32_t PronounceString(char* text)
{
    using namespace pronounce;
    if (!text) return 0;
    const bool probe = text[0] == '\0';
    char* name = probe ? text + 1 : text;
    size_t length = strnlen(name, MaxTextBytes);
    // The caller's buffer has a spare byte behind "shi" for this.
    if (length == 3 && std::memcmp(name, "shi", 3) == 0) {
        name[3] = '1';
        name[4] = '\0';
        length = 4;
    }
    std::call_once(dataLoaded, LoadPronunciationData);

    std::string_view key(name, length);
    if (length == 2 && (static_cast<uint8_t>(name[0]) & 0x80)) {
        const auto soundName = findCharSoundName(CharPinyinTable, key);
        if (!soundName) return 0;
        key = *soundName;
    }
    const auto sound = findSound(SyllableIndex, key);
    // A sound longer than the buffer counts as none, like an extent that is empty or reversed.
    if (!sound || sound->start >= sound->end || sound->end - sound->start > SyllableSoundBytes) return 0;
    if (probe) return 1;
    playFromArchive(*sound);
    return 1;
}
