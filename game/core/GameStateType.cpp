/*
 * Maps each flow state to a fixed text; the strings are literals, so callers never free them.
 */
#include "core/GameStateType.h"

const char* GameStateTypeName(GameStateType t) {
    switch (t) {
        case GameStateType::Gohome:
            return "Gohome";
        case GameStateType::Lastgame:
            return "Lastgame";
        case GameStateType::Over:
            return "Over";
        case GameStateType::Replay:
            return "Replay";
        case GameStateType::TutorialStart:
            return "TutorialStart";
        case GameStateType::TutorialEnd:
            return "TutorialEnd";
        case GameStateType::Revive:
            return "Revive";
    }
    // Reached only by a value outside the named states, such as a cast integer.
    return "Unknown";
}
