#pragma once
// The sound device through SDL_mixer: MP3 and WAV music and effects, 16 effect channels.

#include <memory>

#include "gfx/AudioPlayer.h"

namespace gfx {

// Opens the device; null (with a log line) when there is none usable. Close the previous
// device backend first (AudioPlayer::useBackend(nullptr)): there is one device.
std::unique_ptr<AudioBackend> openMixerAudioBackend();

}  // namespace gfx
