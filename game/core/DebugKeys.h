#pragma once
// The game's own keys on a desktop, until the screens that replace them exist: N starts a
// new game, R watches the revive video. The program binds the letters to these keys; the
// simulator presses them as a player would.
#include "engine/input/Input.h"

namespace debug_keys {

inline constexpr engine::Key NewGame = engine::AppKey(0);
inline constexpr engine::Key WatchVideo = engine::AppKey(1);

struct Binding {
    char letter;
    engine::Key key;
};
inline constexpr Binding kBindings[] = {{'n', NewGame}, {'r', WatchVideo}};

}  // namespace debug_keys
