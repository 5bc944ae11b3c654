/*
 * Copies the stored speech switch to the speech channel.
 */
#include "settings/Speaking.h"

#include "gfx/Speech.h"
#include "settings/GameSettings.h"

void Speaking::apply() {
    gfx::Speech::instance().setEnabled(GameSettings::isSpeechOn());
}

void Speaking::setOn(bool on) {
    GameSettings::setSpeechOn(on);
    gfx::Speech& speech = gfx::Speech::instance();
    // Said before the channel is switched off; "Speech on" waits until it is on.
    if (!on) speech.say("Speech off");
    speech.setEnabled(on);
    if (on) speech.say("Speech on");
}

void Speaking::toggle() {
    setOn(!GameSettings::isSpeechOn());
}
