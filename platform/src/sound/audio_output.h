#pragma once
// The one audio device of the process, opened through SDL on first use.
#include <optional>

#include <platform/sound.h>

#include "pcm.h"

namespace platform::sound {

enum class QueueResult { Queued, Busy, Failed };

// Converts the samples to the device's format and queues them: after whatever plays with
// yieldToPlaying (Busy while a sound still plays), else in place of it. Failed when no device
// opens or the samples cannot be converted.
QueueResult queueSound(const PcmView& pcm, bool yieldToPlaying);
bool soundQueued();
std::optional<SoundDevice> openDevice();
void closeDevice();

}  // namespace platform::sound
