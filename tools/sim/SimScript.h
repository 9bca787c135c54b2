#pragma once
// Scripted input for plonkit-sim: one command per line, "FRAME COMMAND ARGS".
//
//   60   tap HomeUI/ReplayBtn         tap the centre of a node of a shown layer: the
//                                     layer's UIType name, then the path under its root
//   70   tapif NewGameUI/ContinueBtn  the same when that node is shown, else nothing
//   80   swipe DailyRankUI/Bg/Scroll View 0 600
//                                     a finger down on a shown layer's node, moving by DX
//                                     DY canvas units (y up) over 12 frames, then lifted:
//                                     a list scrolls (the finger up: on down the list)
//   100  press 12                     finger down on a board cell
//   101  move 13                      finger moves to a board cell
//   102  release                      finger up where it is
//   120  drag 12 14 [steps]           press, move over `steps` frames (8 by default), release
//   130  back                         the back key
//   140  pause / resume               the application goes to the background / returns
//   150  row                          a new row is due (what the row timer does)
//   170  prop 12                      the power-up on a board cell, as its button and a
//                                     finger use it (only when it is charged)
//   180  show PauseUI / hide PauseUI  shows or hides a layer by its UIType name, as the
//                                     game would (for pictures of a layer out of play)
//   190  native OBJECT METHOD [TEXT]  an answer of the native side: METHOD called on the
//                                     scene object OBJECT (a name, or a path such as
//                                     UICanvas/SettingUI) with TEXT, the rest of the line
//                                     (none: no argument); it arrives as the SDK's answers do
// Blank lines and lines starting with # are ignored. Frames count from 1; cells are -6
// to 47. Commands of one frame run in the order of their lines. A tap's path is the rest
// of the line; one with blanks at its ends goes in double quotes ("Rect/DailyTarget/
// NowCount "), with \" and \\ for a quote and a backslash.
#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/UIType.h"
#include "engine/base/Math.h"

class GameHarness;

enum class SimVerb {
    Tap,
    TapIf,
    Swipe,
    Press,
    Move,
    Release,
    Drag,
    Back,
    Pause,
    Resume,
    Row,
    Prop,
    Show,
    Hide,
    Native
};

struct SimCommand {
    int frame = 0;
    SimVerb verb = SimVerb::Release;
    int line = 0;
    int from = 0;        // press, move, drag, prop: the cell
    int to = 0;          // drag: the cell it ends on
    int steps = 0;       // drag: frames of moving between the press and the release
    std::string path;    // tap, tapif, swipe: the node, "LAYER/CHILD/PATH"; native: the object
    UIType layer{};      // show, hide
    std::string method;  // native: the method
    std::optional<std::string> text;  // native: the argument
    float dx = 0.0f;                  // swipe: how far the finger moves, canvas units (y up)
    float dy = 0.0f;

    // The last frame this command acts in (a drag or a swipe releases steps + 1 frames after
    // it starts).
    int LastFrame() const {
        return verb == SimVerb::Drag || verb == SimVerb::Swipe ? frame + steps + 1 : frame;
    }
};

class SimScript {
  public:
    // Bounds that keep a script from making the run allocate or count without end.
    static constexpr size_t kMaxBytes = 4u << 20;
    static constexpr int kMaxDragSteps = 600;     // ten seconds of moving
    static constexpr int kSwipeSteps = 12;        // a fifth of a second, a brisk swipe
    static constexpr float kMaxSwipe = 10000.0f;  // canvas units either way

    // False with a message naming the line when the script cannot be read or does not parse.
    bool Load(const std::string& path, std::string* error);
    bool Parse(const std::string& text, std::string* error);

    // Runs what is due at this frame (call before stepping it, with frames 1, 2, 3 ... in
    // turn); false on a command that cannot run (the message names it).
    bool RunFrame(int frame, GameHarness& h, std::string* error);
    // Notes of the last RunFrame that do not stop the run (a tap that a covering node took).
    const std::vector<std::string>& Warnings() const { return mWarnings; }

    // The last frame in which the script acts (0 for an empty script).
    int LastFrame() const { return mLastFrame; }
    // The first command (by line) that still acts after `frame`; none when the script ends
    // by then.
    const SimCommand* FirstCutOffAfter(int frame) const;
    // In frame order (stable: line order within a frame).
    const std::vector<SimCommand>& Commands() const { return mCommands; }

  private:
    bool RunOne(const SimCommand& c, int frame, GameHarness& h, std::string* error);

    std::vector<SimCommand> mCommands;
    int mLastFrame = 0;
    size_t mNext = 0;             // first command not yet started
    std::vector<size_t> mActive;  // drags started and not yet released, by line
    std::vector<size_t> mDueScratch;
    std::unordered_map<int, engine::Vec2> mSwipeFrom;  // by line: where the finger went down
    std::vector<std::string> mWarnings;
};
