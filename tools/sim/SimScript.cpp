/*
 * Turns script text into a list of commands sorted by frame and plays them against the harness,
 * one RunFrame call per frame. Load reads a bounded file and hands it to Parse, which checks
 * syntax and ranges and stops at the first bad line. RunFrame moves a cursor through the list,
 * carries unfinished drags and swipes over to the next frame, and has RunOne act for each command
 * that is due. Whether a node can be found or the power-up is charged is known only at that point,
 * so a script that parses can still fail while it runs.
 */
#include "SimScript.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <optional>
#include <sstream>

#include "SimOptions.h"
#include "core/PropType.h"
#include "engine/bridge/NativeBridge.h"
#include "harness/GameHarness.h"
#include "shell/GameFacade.h"
#include "ui/UiManager.h"

namespace {

// The whole text has to be the number: for "12x" the parse stops at the x, ptr differs from end
// and the call fails. Leading blanks and a plus sign fail too, as from_chars takes neither. `out`
// is written only on success, and both bounds are inclusive.
bool ToInt(const std::string& s, int lo, int hi, int* out) {
    int v = 0;
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, v);
    if (s.empty() || ec != std::errc() || ptr != end || v < lo || v > hi) {
        return false;
    }
    *out = v;
    return true;
}

bool Cell(const std::string& s, int* out) {
    return ToInt(s, -6, 47, out);
}

// The argument counts are checked only for verbs whose arguments Parse splits into words. Tap,
// tapif, swipe and native read the rest of the line in their own way, and their counts are not
// consulted.
struct VerbName {
    const char* name;
    SimVerb verb;
    size_t minArgs;
    size_t maxArgs;
};

constexpr VerbName kVerbs[] = {
    {"tap", SimVerb::Tap, 1, 1},       {"tapif", SimVerb::TapIf, 1, 1},
    {"swipe", SimVerb::Swipe, 3, 3},   {"press", SimVerb::Press, 1, 1},
    {"move", SimVerb::Move, 1, 1},     {"release", SimVerb::Release, 0, 0},
    {"drag", SimVerb::Drag, 2, 3},     {"back", SimVerb::Back, 0, 0},
    {"pause", SimVerb::Pause, 0, 0},   {"resume", SimVerb::Resume, 0, 0},
    {"row", SimVerb::Row, 0, 0},       {"prop", SimVerb::Prop, 1, 1},
    {"show", SimVerb::Show, 1, 1},     {"hide", SimVerb::Hide, 1, 1},
    {"native", SimVerb::Native, 2, 4},
};

// What follows the first `n` words of a line and the one blank after them, as it stands
// (none when nothing does).
std::optional<std::string> RestAfterWords(const std::string& raw, int n) {
    // Works on the raw line rather than on a word stream, so blanks inside the text survive. In
    // "190 native A B  hi" the fourth word ends at B, one blank is dropped and " hi" is returned.
    size_t i = 0;
    for (int w = 0; w < n; ++w) {
        while (i < raw.size() && (raw[i] == ' ' || raw[i] == '\t')) {
            ++i;
        }
        while (i < raw.size() && raw[i] != ' ' && raw[i] != '\t') {
            ++i;
        }
    }
    std::string rest = i + 1 < raw.size() ? raw.substr(i + 1) : std::string();
    // Lines are split at the newline alone, so a file with CRLF endings leaves a carriage return
    // here that must not reach the game.
    if (!rest.empty() && rest.back() == '\r') {
        rest.pop_back();
    }
    if (rest.empty()) {
        return std::nullopt;
    }
    return rest;
}

std::string AtLine(int line) {
    return "line " + std::to_string(line) + ": ";
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// A tap's path: the rest of the line without the blanks at its ends, or a double-quoted
// text (\" and \\ inside) with nothing but blanks after it. False when there is none.
bool ParsePath(const std::string& rest, std::string* out) {
    size_t b = 0;
    while (b < rest.size() && IsBlank(rest[b])) {
        ++b;
    }
    size_t e = rest.size();
    while (e > b && IsBlank(rest[e - 1])) {
        --e;
    }
    if (b == e) {
        return false;
    }
    // Quotes count only when one is the first character after the blanks; a quote further inside
    // an unquoted path is an ordinary character.
    if (rest[b] != '"') {
        *out = rest.substr(b, e - b);
        return true;
    }
    std::string path;
    for (size_t i = b + 1; i < e; ++i) {
        // A backslash before any other character stands for itself and is kept.
        if (rest[i] == '\\' && i + 1 < e && (rest[i + 1] == '"' || rest[i + 1] == '\\')) {
            path += rest[++i];
        } else if (rest[i] == '"') {
            *out = path;
            // The closing quote has to be the last character left after trimming, so both "a" b
            // and an empty pair of quotes are refused. `out` may already be written when this
            // returns false.
            return i + 1 == e && !path.empty();
        } else {
            path += rest[i];
        }
    }
    return false;  // no closing quote
}

bool ToFloat(const std::string& s, float limit, float* out) {
    float v = 0.0f;
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, v);
    // Written as a negated range test so that NaN, which from_chars can parse, is refused: every
    // comparison with it is false.
    if (s.empty() || ec != std::errc() || ptr != end || !(v >= -limit && v <= limit)) {
        return false;
    }
    *out = v;
    return true;
}

// A swipe's arguments: the path (the rest of the line but the two numbers at its end, in
// double quotes when it has blanks at its ends) and the two distances.
bool ParseSwipe(const std::string& rest, SimCommand* c) {
    // Read from the end, because the path itself may hold blanks. "DailyRankUI/Bg/Scroll View 0
    // 600" yields 600, then 0, and what is left is the path. With fewer than two words b meets e
    // and the parse fails; with just two, ParsePath refuses the empty rest.
    size_t e = rest.size();
    std::string numbers[2];
    for (int k = 1; k >= 0; --k) {
        while (e > 0 && IsBlank(rest[e - 1])) {
            --e;
        }
        size_t b = e;
        while (b > 0 && !IsBlank(rest[b - 1])) {
            --b;
        }
        if (b == e) {
            return false;
        }
        numbers[k] = rest.substr(b, e - b);
        e = b;
    }
    return ParsePath(rest.substr(0, e), &c->path) &&
           ToFloat(numbers[0], SimScript::kMaxSwipe, &c->dx) &&
           ToFloat(numbers[1], SimScript::kMaxSwipe, &c->dy);
}

}  // namespace

bool SimScript::Load(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        *error = "cannot read the script " + path;
        return false;
    }
    // Read at most one byte past the bound, so an endless file is not read whole.
    std::string text(kMaxBytes + 1, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // Only a hard read error counts here. A file shorter than the buffer also sets the fail bit at
    // its end, and that is the normal case.
    if (in.bad()) {
        *error = "cannot read the script " + path;
        return false;
    }
    text.resize(static_cast<size_t>(in.gcount()));
    if (text.size() > kMaxBytes) {
        *error =
            "the script " + path + " is larger than " + std::to_string(kMaxBytes >> 20) + " MiB";
        return false;
    }
    return Parse(text, error);
}

// Starts from a clean state, so one object can parse again. On failure the commands of the lines
// before the bad one stay in the list, not yet sorted.
bool SimScript::Parse(const std::string& text, std::string* error) {
    mCommands.clear();
    mActive.clear();
    mSwipeFrom.clear();
    mNext = 0;
    mLastFrame = 0;
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        std::istringstream words(raw);
        std::string first;
        // The stream skips leading blanks, so an indented # starts a comment as well, and a line
        // of blanks alone is passed over.
        if (!(words >> first) || first[0] == '#') {
            continue;
        }
        SimCommand c;
        c.line = lineNo;
        std::string verb;
        if (!ToInt(first, 1, kMaxRunFrames, &c.frame) || !(words >> verb)) {
            *error = AtLine(lineNo) + "expected FRAME COMMAND with a frame from 1 to " +
                     std::to_string(kMaxRunFrames);
            return false;
        }
        const VerbName* known = nullptr;
        for (const VerbName& v : kVerbs) {
            known = verb == v.name ? &v : known;
        }
        if (known == nullptr) {
            *error = AtLine(lineNo) + "unknown command '" + verb + "'";
            return false;
        }
        c.verb = known->verb;
        std::vector<std::string> args;
        bool ok = true;
        if (c.verb == SimVerb::Tap || c.verb == SimVerb::TapIf) {
            std::string rest;
            std::getline(words, rest);
            ok = ParsePath(rest, &c.path);
        } else if (c.verb == SimVerb::Native) {
            ok = (words >> c.path) && (words >> c.method) &&
                 c.path.size() <= engine::NativeBridge::kMaxNameBytes &&
                 c.method.size() <= engine::NativeBridge::kMaxNameBytes;
            // The four words skipped are the frame, the verb, the object and the method.
            c.text = RestAfterWords(raw, 4);
        } else if (c.verb == SimVerb::Swipe) {
            std::string rest;
            std::getline(words, rest);
            c.steps = kSwipeSteps;
            ok = ParseSwipe(rest, &c);
            // A swipe acts for 13 frames after its first, so the latest start allowed is
            // 999,999,987. The sum cannot overflow, since the frame was bounded above.
            if (ok && c.LastFrame() > kMaxRunFrames) {
                *error = AtLine(lineNo) + "the swipe would end after frame " +
                         std::to_string(kMaxRunFrames);
                return false;
            }
        } else {
            std::string arg;
            // No verb that comes here takes more than three arguments, so a fourth word is enough
            // to fail the count and the rest need not be read.
            while (args.size() < 4 && words >> arg) {
                args.push_back(arg);
            }
            ok = args.size() >= known->minArgs && args.size() <= known->maxArgs;
        }
        if (!ok || c.verb == SimVerb::Tap || c.verb == SimVerb::TapIf ||
            c.verb == SimVerb::Native || c.verb == SimVerb::Swipe) {
            // nothing more to read
        } else if (ok && (c.verb == SimVerb::Press || c.verb == SimVerb::Move ||
                          c.verb == SimVerb::Prop)) {
            ok = Cell(args[0], &c.from);
        } else if (ok && (c.verb == SimVerb::Show || c.verb == SimVerb::Hide)) {
            const std::optional<UIType> type = UITypeFromName(args[0]);
            ok = type.has_value();
            // The fallback only fills the field; without a known name `ok` is already false and
            // the command is dropped.
            c.layer = type.value_or(UIType::GameUI);
        } else if (ok && c.verb == SimVerb::Drag) {
            // The default, replaced when a third argument is given. "120 drag 12 14" presses in
            // frame 120, moves in 121 to 128 and releases in 129.
            c.steps = 8;
            ok = Cell(args[0], &c.from) && Cell(args[1], &c.to) &&
                 (args.size() == 2 || ToInt(args[2], 1, kMaxDragSteps, &c.steps));
            if (ok && c.LastFrame() > kMaxRunFrames) {
                *error = AtLine(lineNo) + "the drag would end after frame " +
                         std::to_string(kMaxRunFrames);
                return false;
            }
        }
        if (!ok) {
            std::string usage;
            if (c.verb == SimVerb::Drag) {
                usage = " (drag FROM TO [STEPS]: cells -6 to 47, steps 1 to " +
                        std::to_string(kMaxDragSteps) + ")";
            } else if (c.verb == SimVerb::Tap || c.verb == SimVerb::TapIf) {
                usage = " (" + verb + " LAYER/CHILD/PATH, in double quotes when it has blanks " +
                        "at its ends)";
            } else if (c.verb == SimVerb::Show || c.verb == SimVerb::Hide) {
                usage = " (" + verb + " LAYER: a UIType name such as PauseUI)";
            } else if (c.verb == SimVerb::Swipe) {
                usage = " (swipe LAYER/CHILD/PATH DX DY: canvas units, y up, at most " +
                        std::to_string(static_cast<int>(kMaxSwipe)) + " either way)";
            }
            *error = AtLine(lineNo) + "bad command '" + raw + "'" + usage;
            return false;
        }
        // A maximum rather than the last line's value, as a long drag can outlast commands that
        // start after it. Taken before the command is moved away.
        mLastFrame = std::max(mLastFrame, c.LastFrame());
        mCommands.push_back(std::move(c));
    }
    // RunFrame's cursor depends on this order. mNext and mActive refer to commands by index, so
    // the list must not be reordered or shortened once a run has begun.
    std::stable_sort(mCommands.begin(), mCommands.end(),
                     [](const SimCommand& a, const SimCommand& b) { return a.frame < b.frame; });
    return true;
}

// The list is in frame order, not line order, so all of it is searched for the lowest line. A drag
// over frames 120 to 129 counts as cut off when the run ends at 128.
const SimCommand* SimScript::FirstCutOffAfter(int frame) const {
    const SimCommand* first = nullptr;
    for (const SimCommand& c : mCommands) {
        if (c.LastFrame() > frame && (first == nullptr || c.line < first->line)) {
            first = &c;
        }
    }
    return first;
}

bool SimScript::RunFrame(int frame, GameHarness& h, std::string* error) {
    // What acts in this frame: the drags still moving and the commands that start now, in
    // the order of their lines.
    mDueScratch = mActive;
    // A command whose frame has already gone by is stepped over without running, so a skipped
    // frame loses its commands for good.
    while (mNext < mCommands.size() && mCommands[mNext].frame <= frame) {
        if (mCommands[mNext].frame == frame) {
            mDueScratch.push_back(mNext);
        }
        ++mNext;
    }
    // Carried drags come first in the list but may stand on later lines than the commands starting
    // now; sorting by line restores the promised order.
    std::sort(mDueScratch.begin(), mDueScratch.end(),
              [this](size_t a, size_t b) { return mCommands[a].line < mCommands[b].line; });
    mWarnings.clear();
    for (size_t i : mDueScratch) {
        if (!RunOne(mCommands[i], frame, h, error)) {
            return false;
        }
    }
    mActive.clear();
    for (size_t i : mDueScratch) {
        const SimCommand& c = mCommands[i];
        // A gesture is kept until its release frame, which is LastFrame, has run. The list is
        // rebuilt from what was due, so finished gestures drop out here.
        if ((c.verb == SimVerb::Drag || c.verb == SimVerb::Swipe) && frame < c.LastFrame()) {
            mActive.push_back(i);
        }
    }
    return true;
}

bool SimScript::RunOne(const SimCommand& c, int frame, GameHarness& h, std::string* error) {
    switch (c.verb) {
        case SimVerb::Tap:
        case SimVerb::TapIf: {
            engine::Node* node = nullptr;
            const auto found = h.FindLayerNode(c.path, &node);
            if (found != GameHarness::UiLookup::Found) {
                // A missing node is no error for tapif: the command counts as done and the run
                // goes on.
                if (c.verb == SimVerb::TapIf) {
                    break;
                }
                *error = AtLine(c.line) + "cannot tap " + c.path + ": " +
                         GameHarness::DescribeLookup(found, c.path);
                return false;
            }
            // A finger taps what lies over the node too; say so, for it is seldom meant.
            if (!h.CanTap(c.path)) {
                mWarnings.push_back(AtLine(c.line) + "the tap on " + c.path + " reaches " +
                                    h.PathOf(h.NodeUnderLayerNode(c.path)) +
                                    " (covered, or not grown in yet)");
            }
            h.TapLayer(c.path);
            break;
        }
        case SimVerb::Swipe: {
            // Frames since the start: 0 presses, 1 to `steps` move, and steps + 1 releases.
            const int i = frame - c.frame;
            if (i == 0) {
                engine::Node* node = nullptr;
                const auto found = h.FindLayerNode(c.path, &node);
                if (found != GameHarness::UiLookup::Found) {
                    *error = AtLine(c.line) + "cannot swipe " + c.path + ": " +
                             GameHarness::DescribeLookup(found, c.path);
                    return false;
                }
                // The finger stays its own way once down, whatever the list does under it.
                mSwipeFrom[c.line] = GameHarness::CentreOf(node);
                h.Press(mSwipeFrom[c.line]);
            } else if (i <= c.steps) {
                const float t = static_cast<float>(i) / static_cast<float>(c.steps);
                // Each position is worked out from the starting point, so rounding does not add
                // up. With DY 600, the sixth of 12 moves stands 300 canvas units from the start.
                h.MoveTo(mSwipeFrom[c.line] + GameHarness::CanvasToScreenDelta({c.dx, c.dy}) * t);
            } else {
                h.Release();
            }
            break;
        }
        case SimVerb::Press:
            h.PressCell(c.from);
            break;
        case SimVerb::Move:
            h.MoveTo(h.CellToScreen(c.from));
            break;
        case SimVerb::Drag: {
            // A press, one move per frame, and a release where the finger is.
            const int i = frame - c.frame;
            if (i == 0) {
                h.PressCell(c.from);
            } else if (i <= c.steps) {
                // Both cells are converted to screen positions anew in each frame, whereas a swipe
                // keeps the point where it began. With 8 steps the second move is a quarter of the
                // way, and the eighth reaches the target cell.
                engine::Vec2 a = h.CellToScreen(c.from);
                engine::Vec2 b = h.CellToScreen(c.to);
                float t = static_cast<float>(i) / static_cast<float>(c.steps);
                h.MoveTo(a + (b - a) * t);
            } else {
                h.Release();
            }
            break;
        }
        case SimVerb::Release:
            h.Release();
            break;
        case SimVerb::Back:
            h.PressBack();
            break;
        case SimVerb::Pause:
            h.SetPaused(true);
            break;
        case SimVerb::Resume:
            h.SetPaused(false);
            break;
        case SimVerb::Row:
            // Without a facade or an item controller the command does nothing and still succeeds,
            // unlike show, hide and prop, which stop the run.
            if (GameFacade* f = h.Facade(); f != nullptr && f->itemController() != nullptr) {
                f->CreateRowItems();
            }
            break;
        case SimVerb::Show:
        case SimVerb::Hide: {
            // A layer the build does not register is logged by the game, as in play.
            GameFacade* f = h.Facade();
            if (f == nullptr || f->uiManager() == nullptr) {
                *error = AtLine(c.line) + "the game has no layers yet (still loading)";
                return false;
            }
            if (c.verb == SimVerb::Show) {
                f->uiManager()->ShowLayer(c.layer);
            } else {
                f->uiManager()->HideLayer(c.layer);
            }
            break;
        }
        case SimVerb::Prop: {
            // What the power-up button does (the screen does not exist yet), then the touch.
            GameFacade* f = h.Facade();
            if (f == nullptr || f->itemController() == nullptr ||
                !f->CanUseProp(PropType::Prop1, false)) {
                *error = AtLine(c.line) + "the power-up is not charged";
                return false;
            }
            // The prop type is set before the press, so it is already in place when the touch
            // arrives. Press and release both happen within this one frame.
            f->SetNowPropType(PropType::Prop1);
            h.PressCell(c.from);
            h.Release(h.CellToScreen(c.from));
            break;
        }
        case SimVerb::Native:
            engine::NativeBridge::SendAnswer(c.path, c.method, c.text);
            break;
    }
    return true;
}
