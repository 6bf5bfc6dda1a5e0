#pragma once
// The default sound: a short tone that plays when a named sound cannot be found.
#include "pcm.h"

namespace platform::sound {

PcmView defaultSound();

}  // namespace platform::sound
