#pragma once
// The game's state as JSON, for people and checks: the frame, scenes, flow state, shown
// layers, the player record, the store, the board (pieces with their links and where
// they are on the screen, the board's nodes and cells), the saved board and the recent
// log lines. plonkit-sim's --dump, the harness and the web build's test hook all give
// this same text.
#include <cstddef>
#include <string>

#include "engine/base/Math.h"

namespace engine {
class Node;
}

// `soundsDumped` counts the null audio device's sounds already in a dump; those after it
// are listed, and it moves on.
std::string DumpGameJson(size_t* soundsDumped);

// The centre of a node's rectangle on the screen, in pixels: where a tap on it lands.
engine::Vec2 ScreenCentreOf(const engine::Node* node);
