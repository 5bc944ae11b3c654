#pragma once
// The game's sound effects. Each operation plays its file once through the engine's audio
// player when `enabled` is true and does nothing otherwise. `enabled` is the in-memory copy of
// the stored effects switch: set at launch and by the settings dialog, never read back from
// the store here. Music does not go through this class.

class SoundPlayer {
  public:
    static bool enabled;

    static void playClick();   // buttons, before their action
    static void playRoll();    // the roll button starts a roll
    static void playSwoosh();  // a die's touch ends
    static void playBankIt();  // the turn is banked
    static void playFarkle();  // a roll scores nothing
    static void playError();   // a roll is refused
    static void playWins();    // the end-of-game message
};
