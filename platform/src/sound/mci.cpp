// MCI: the "mpegvideo" device, played through the sound service.
#include <platform/file.h>
#include <platform/mci.h>

#include <map>
#include <mutex>
#include <strings.h>

#include "audio_output.h"
#include "mp3_decoder.h"

namespace platform {

namespace {

// Files above 64 MiB are refused before any of their bytes are read.
constexpr uint64_t MaxMp3FileBytes = 64u << 20;

std::mutex devicesMutex;
// Each open device owns its decoded PCM here until mciClose erases it; mciPlay only builds a view
// into the entry.
std::map<MciDeviceId, sound::DecodedSound> openDevices;
// Incremented before each use, so the first id handed out is 1. Ids are not reused after a close.
MciDeviceId lastDeviceId = 0;

bool isMpegVideo(std::string_view type)
{
    constexpr std::string_view name = "mpegvideo";
    // The length test comes first, so the comparison is exact but case-blind: "MPEGVideo" matches,
    // "mpegvideo2" does not.
    return type.size() == name.size() && strncasecmp(type.data(), name.data(), name.size()) == 0;
}

}  // namespace

MciError mciOpen(std::string_view deviceType, std::string_view fileName, MciDeviceId* device)
{
    if (!device) return MCIERR_INVALID_DEVICE_ID;
    if (!isMpegVideo(deviceType)) return MCIERR_INVALID_DEVICE_NAME;
    const auto file = File::open(fileName, FileAccess::Read);
    if (!file) return MCIERR_FILE_NOT_FOUND;
    const auto size = file->size();
    // An unknown size and an empty file are both refused, as is anything above the cap.
    if (!size || *size > MaxMp3FileBytes) return MCIERR_INVALID_FILE;
    const auto bytes = file->readAll();
    if (!bytes) return MCIERR_INVALID_FILE;
    auto decoded = sound::decodeMp3(*bytes);
    if (!decoded) return MCIERR_INVALID_FILE;

    // Reading and decoding run without the lock; it guards only id allocation and the map insert.
    std::lock_guard lock(devicesMutex);
    *device = ++lastDeviceId;
    openDevices.emplace(*device, std::move(*decoded));
    return 0;
}

MciError mciPlay(MciDeviceId device)
{
    std::lock_guard lock(devicesMutex);
    const auto open = openDevices.find(device);
    if (open == openDevices.end()) return MCIERR_INVALID_DEVICE_ID;
    // The lock stays held through queueSound, so a concurrent mciClose cannot erase the entry this
    // view points into while it is queued.
    const sound::PcmView pcm{open->second.format, open->second.samples};
    // Passing false replaces whatever plays. Both Busy and Failed come back as MCIERR_HARDWARE.
    return sound::queueSound(pcm, false) == sound::QueueResult::Queued ? 0 : MCIERR_HARDWARE;
}

MciError mciClose(MciDeviceId device)
{
    std::lock_guard lock(devicesMutex);
    // erase returns the number removed, so an unknown id and a second close of the same id both
    // give MCIERR_INVALID_DEVICE_ID.
    return openDevices.erase(device) ? 0 : MCIERR_INVALID_DEVICE_ID;
}

std::string mciGetErrorString(MciError error)
{
    switch (error) {
    case 0: return "The specified command was carried out.";
    case MCIERR_INVALID_DEVICE_ID: return "Invalid MCI device ID. Use the ID returned when opening the MCI device.";
    case MCIERR_HARDWARE: return "The audio device cannot play the sound.";
    case MCIERR_INVALID_DEVICE_NAME: return "The specified device is not open or is not recognized by MCI.";
    case MCIERR_FILE_NOT_FOUND: return "The specified file cannot be found. Make sure the path and filename are correct.";
    case MCIERR_INVALID_FILE:
        return "The specified file cannot be played on the specified MCI device. The file may be corrupt, or not in "
               "the correct format.";
    default: return "Unknown MCI error.";
    }
}

}  // namespace platform
