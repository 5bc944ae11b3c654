/*
 * Ties each game event to its sound file and sends it through one helper, so the shared switch is
 * tested in a single place, at the time of each call.
 */
#include "settings/SoundPlayer.h"

#include "gfx/AudioPlayer.h"

bool SoundPlayer::enabled = true;

namespace {

void play(const char* file) {
    if (SoundPlayer::enabled) gfx::AudioPlayer::instance().playEffect(file);
}

}  // namespace

void SoundPlayer::playClick() {
    play("sounds/click.wav");
}
void SoundPlayer::playRoll() {
    play("sounds/shakeroll.wav");
}
void SoundPlayer::playSwoosh() {
    play("sounds/swoosh.wav");
}
void SoundPlayer::playBankIt() {
    play("sounds/coin_click.mp3");
}
void SoundPlayer::playFarkle() {
    play("sounds/lose.wav");
}
void SoundPlayer::playError() {
    play("sounds/error.mp3");
}
void SoundPlayer::playWins() {
    play("sounds/wins.mp3");
}
