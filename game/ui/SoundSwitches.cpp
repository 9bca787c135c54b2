/*
 * Draws both switches from the settings record and flips them on request. A toggle writes the
 * record first and then redraws from it, so the picture follows the stored value.
 */
#include "SoundSwitches.h"

#include "assets/AudioManager.h"
#include "engine/scene/Graphic.h"
#include "engine/scene/Node.h"
#include "record/RuntimeParam.h"
#include "services/SDKManager.h"

void SoundSwitches::Show(bool on, engine::Image* track, engine::Node* knob, engine::Text* onoff) {
    if (track != nullptr) {
        track->SetSpriteByName(on ? "img_on" : "img_off");
    }
    if (onoff != nullptr) {
        onoff->text = on ? "ON" : "OFF";
        if (engine::Node* n = onoff->GetNode()) {
            // The text sits on the side the knob leaves free: when on, the knob is at 68 and the
            // text at -35.
            n->SetLocalPosition({on ? -35.0f : 35.0f, 0.0f, 0.0f});
        }
    }
    if (knob != nullptr) {
        knob->SetLocalPosition({on ? 68.0f : -68.0f, 3.0f, 0.0f});
    }
}

void SoundSwitches::Refresh() {
    const RuntimeParam& rp = RuntimeParam::GetInstance();
    // The record stores "closed" flags, hence the negation.
    Show(!rp.CloseSound(), imgSound, switchImg1, onoff1);
    Show(!rp.CloseShake(), imgShake, switchImg2, onoff2);
}

void SoundSwitches::ToggleSound() {
    RuntimeParam& rp = RuntimeParam::GetInstance();
    rp.SetCloseSound(!rp.CloseSound());
    Refresh();
    // Without an audio manager the setting is still changed; only the music is left alone.
    if (AudioManager* audio = AudioManager::Instance()) {
        if (rp.CloseSound()) {
            audio->StopMusic();
        } else {
            audio->PlayMusic(0, true);
        }
    }
}

void SoundSwitches::ToggleShake() {
    RuntimeParam& rp = RuntimeParam::GetInstance();
    rp.SetCloseShake(!rp.CloseShake());
    Refresh();
    SDKManager::Shake();
}
