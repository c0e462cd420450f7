// Tones through the sound card: the ALSA "default" device, which is also
// the way into PipeWire and PulseAudio on a desktop.
#pragma once

#include <memory>

#include "platform/sound.h"

namespace sw {

// Opens the device; null when none opens (a server, a container), when
// libasound.so.2 cannot be loaded (the program is not linked to it: it is
// loaded here, the first time) or the program was built without ALSA. Nothing is ever printed, whatever fails.
// Play returns at once: a worker thread of its own plays the tones in
// order, and Drain waits until they have been heard.
std::unique_ptr<ToneBackend> OpenAlsaTones();

}  // namespace sw
