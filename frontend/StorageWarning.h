#pragma once
// The one place the player hears that settings or the saved game cannot be stored: a notice
// over whatever screen runs, shown once per spell of failures (GameSettings::takeStorageWarning),
// while play goes on.

namespace gfx {
class Node;
}

class StorageWarning {
  public:
    // Looks for a warning twice a second while `owner` runs and shows it on top of the owner's
    // scene for a few seconds; a notice still due when another watched scene takes over shows
    // there for the rest of its time. The check stops with the owner.
    static void watch(gfx::Node* owner);
    // Seconds the notice stays fully visible.
    static constexpr float kShownSeconds = 4.0f;
};
