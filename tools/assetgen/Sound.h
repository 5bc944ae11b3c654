#pragma once

// Synthesised sound effects and music. Samples are mono floats in [-1, 1] at
// kSampleRate; every generator is deterministic.

#include <string>
#include <vector>

namespace assetgen {

constexpr int kSampleRate = 44100;

using Samples = std::vector<float>;

Samples synthClick();
Samples synthShakeRoll();
Samples synthSwoosh();
Samples synthLose();
Samples synthCoins();
Samples synthError();
Samples synthWins();
// The background tune: a whole number of bars that loops seamlessly.
Samples synthBackgroundTune();

// 16-bit PCM mono WAV file bytes.
std::string encodeWav(const Samples& samples);
// MPEG-1 layer III bytes (LAME, constant bit rate, no ID3 tag). The first frame
// carries the encoder's delay and padding, so decoders that honour it play the
// samples back without a gap.
std::string encodeMp3(const Samples& samples, int kbps);

// Sound for a manifest path ("sounds/click.wav"), already encoded; empty for an
// unknown name.
std::string makeSound(const std::string& path);

}  // namespace assetgen
