#pragma once
// The game's speech switch ("KEY_SPEECH") over the engine's speech channel (gfx/Speech.h).

class Speaking {
  public:
    Speaking() = delete;
    // The channel follows the stored switch (at launch).
    static void apply();
    // Stores the switch, applies it and says so: "Speech on", or "Speech off" as the last line.
    static void setOn(bool on);
    static void toggle();
};
