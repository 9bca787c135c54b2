#pragma once
#include <cstdint>

// The game's sound effects by number (the audio table's values are fixed).
enum class SoundType : int32_t {
    Button = 3,       // "audio_UI_Other_01": a button with the press effect
    GameOver = 4,     // "audio_UI_death_01"
    Trophy = 5,       // "audio_UI_trophy_01": the trophy of a new record
    Fireworks = 6,    // "audio_UI_Fireworks_01": the light of a new record
    Merge = 11,       // "audio_UI_Synthesis_01": two pieces merge; the power-up hits a piece
    Bubble = 12,      // "audio_bubble"
    PropUse = 13,     // "combo_cleanup": the power-up is used
    PropCharge = 14,  // "combo_hit_1": a charge unit arrives at the power-up button
    PropRing = 15,    // "combo_hit_bonus": the power-up ring completes a use
};
