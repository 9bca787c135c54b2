#pragma once
// Input as the game sees it: one pointer (mouse and touch alike), delivered to the
// top-most raycast target under it, and the keys pressed in this frame. Down goes to the
// handler under the finger; drag, up and click go to what was pressed, a click only when
// released over it (and not cancelled by CancelClick); exit when the finger leaves a node
// and at release. The drag handler above the pressed node also gets begin and end drag.
//
// Screen coordinates are pixels, origin top-left. The UI design is 1080 canvas units
// wide; a canvas has kUnitsPerWorld units per world unit, centred on the screen, and sits
// in the screen as Letterbox says (bars outside 9:16 to 9:21; a touch on a bar hits nothing).
#include <cstdint>
#include <vector>

#include "engine/base/Math.h"
#include "engine/input/Letterbox.h"

namespace engine {

class Node;

enum class Key : int {
    Unknown = 0,
    Escape,
    Backspace,
    Return,
    Space,
    Left,
    Right,
    Up,
    Down,
    F1,
    // Keys that a game names for itself (AppKey(0), AppKey(1) ...); the window backend
    // reports them for the letters the game binds (SdlAppConfig::letterKeys).
    FirstAppKey = 256,
};

constexpr Key AppKey(int n) {
    return static_cast<Key>(static_cast<int>(Key::FirstAppKey) + n);
}

enum class PointerPhase { Down, Move, Up, Cancel };

class Input {
  public:
    static constexpr float kDesignWidth = Letterbox::kCanvasWidth;
    static constexpr float kUnitsPerWorld = 192.0f;

    static void SetScreenSize(int width, int height);
    static int ScreenWidth();
    static int ScreenHeight();
    // Canvas units: 1080 wide, as tall as the screen's shape gives within 1920 to 2520.
    static Vec2 CanvasSize();
    // Where the canvas lies on the screen (valid until the next SetScreenSize).
    static const Letterbox& Viewport();

    static Vec3 ScreenToWorld(Vec2 screen);
    static Vec2 WorldToScreen(Vec3 world);

    // Queued by the platform (or a test); processed at the next frame's start.
    static void PushPointer(PointerPhase phase, Vec2 screen);
    static void PushKey(Key key);

    // Keys that went down in this frame.
    static bool GetKeyDown(Key key);
    static bool IsPointerDown();
    // The press in progress gives no click at its release (a scroll view took the finger
    // over); the pressed node still gets its up and exit.
    static void CancelClick();
    static Vec2 PointerPosition();

    // Frame start: moves the queued keys into this frame's set and delivers the
    // pointer events (one drag per frame, with the latest position).
    static void BeginFrame();
    static void Reset();
    // The node that got the last pointer-down (for tests and the simulator); none once
    // that node is deleted.
    static Node* PressedNode();
};

// Finds the top-most raycast target under a screen point (none when nothing is hit).
Node* RaycastTop(Vec2 screen);

}  // namespace engine
