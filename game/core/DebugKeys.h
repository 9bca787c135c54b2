#pragma once
// The game's own keys on a desktop: N starts a new game while no home screen is
// registered. The program binds the letters to these keys; the simulator presses them as
// a player would.
#include "engine/input/Input.h"

namespace debug_keys {

inline constexpr engine::Key NewGame = engine::AppKey(0);

struct Binding {
    char letter;
    engine::Key key;
};
inline constexpr Binding kBindings[] = {{'n', NewGame}};

}  // namespace debug_keys
