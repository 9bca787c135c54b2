#pragma once
// The sound and vibration switches that the pause and settings dialogs share: each is a
// button whose image is the track ("img_on"/"img_off"), with the knob "Image1" and the
// "onoff" text under it. The layer finds the parts when it creates its object.
namespace engine {
class Image;
class Node;
class Text;
}  // namespace engine

class SoundSwitches {
  public:
    // Shows the record's CloseSound and CloseShake.
    void Refresh();
    // Toggles CloseSound, refreshes, and stops or starts the music.
    void ToggleSound();
    // Toggles CloseShake, refreshes, and asks for a vibration (which the switch gates).
    void ToggleShake();

    engine::Image* imgSound = nullptr;
    engine::Image* imgShake = nullptr;
    engine::Node* switchImg1 = nullptr;
    engine::Node* switchImg2 = nullptr;
    engine::Text* onoff1 = nullptr;
    engine::Text* onoff2 = nullptr;

  private:
    static void Show(bool on, engine::Image* track, engine::Node* knob, engine::Text* onoff);
};
