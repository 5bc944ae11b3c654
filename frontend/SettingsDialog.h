#pragma once

#include "framework/BVBaseDialog.h"

namespace gfx {
class LabelItem;
class Layer;
class Menu;
class MenuItem;
class ToggleItem;
}  // namespace gfx

// The game's switches: sound effects, music, computer speed, hints, the coach,
// speech, and the entry to the scoring variations. Every tap is stored and flushed at once.
// Closes with result 0 only.
class SettingsDialog : public bv::BVBaseDialog {
  public:
    static SettingsDialog* create(gfx::Layer* parent);
    bool initWithParent(gfx::Layer* parent);

    void onButtonClick(gfx::MenuItem* sender);

  private:
    void onMusicSwitched();
    void onEffectsSwitched();
    // The speed, hints, coach and speech captions show the stored values.
    void upSpeedLabel();
    void upHintsLabel();
    void upCoachLabel();
    void upSpeechLabel();
    // A variations dialog opened over this one has not left yet.
    bool variationsShowing() const;

    gfx::MenuItem* closeButton = nullptr;
    gfx::ToggleItem* effectsSwitch = nullptr;
    gfx::ToggleItem* musicSwitch = nullptr;
    gfx::LabelItem* effectsCaption = nullptr;
    gfx::LabelItem* musicCaption = nullptr;
    gfx::LabelItem* speedCaption = nullptr;
    gfx::MenuItem* speedButton = nullptr;
    gfx::MenuItem* variationsButton = nullptr;
    gfx::LabelItem* variationsCaption = nullptr;
    gfx::LabelItem* hintsCaption = nullptr;
    gfx::MenuItem* hintsButton = nullptr;
    gfx::LabelItem* coachCaption = nullptr;
    gfx::MenuItem* coachButton = nullptr;
    gfx::LabelItem* speechCaption = nullptr;
    gfx::MenuItem* speechButton = nullptr;
    gfx::Menu* menu = nullptr;
};
