#include "SimScript.h"

#include <fstream>
#include <sstream>

#include "core/DebugKeys.h"
#include "engine/app/Application.h"
#include "engine/input/Input.h"
#include "harness/GameHarness.h"
#include "shell/GameFacade.h"

namespace {

bool ToInt(const std::string& s, int* out) {
    try {
        size_t used = 0;
        int v = std::stoi(s, &used);
        if (used != s.size()) {
            return false;
        }
        *out = v;
        return true;
    } catch (...) {
        return false;
    }
}

bool Cell(const std::string& s, int* out) {
    return ToInt(s, out) && *out >= -6 && *out <= 47;
}

}  // namespace

bool SimScript::Load(const std::string& path, std::string* error) {
    std::ifstream in(path);
    if (!in) {
        *error = "cannot read the script " + path;
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    return Parse(ss.str(), error);
}

bool SimScript::Parse(const std::string& text, std::string* error) {
    mCommands.clear();
    std::istringstream in(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(in, raw)) {
        ++lineNo;
        std::istringstream words(raw);
        std::string first;
        if (!(words >> first) || first[0] == '#') {
            continue;
        }
        SimCommand c;
        c.line = lineNo;
        if (!ToInt(first, &c.frame) || c.frame < 0 || !(words >> c.verb)) {
            *error = "line " + std::to_string(lineNo) + ": expected FRAME COMMAND";
            return false;
        }
        std::string arg;
        while (words >> arg) {
            c.args.push_back(arg);
        }
        static const char* kVerbs[] = {"tap",  "press", "move",   "release", "drag",
                                       "back", "pause", "resume", "row",     "newgame"};
        bool known = false;
        for (const char* v : kVerbs) {
            known = known || c.verb == v;
        }
        int cell = 0;
        bool ok = known;
        if (c.verb == "tap") {
            ok = c.args.size() == 1;
        } else if (c.verb == "press" || c.verb == "move") {
            ok = c.args.size() == 1 && Cell(c.args[0], &cell);
        } else if (c.verb == "drag") {
            int steps = 8;
            ok = (c.args.size() == 2 || c.args.size() == 3) && Cell(c.args[0], &cell) &&
                 Cell(c.args[1], &cell) &&
                 (c.args.size() == 2 || (ToInt(c.args[2], &steps) && steps > 0));
            if (ok) {
                // A drag is a press, one move per frame, and a release.
                int from = std::stoi(c.args[0]);
                int to = std::stoi(c.args[1]);
                mCommands.push_back({c.frame, "press", {std::to_string(from)}, lineNo});
                for (int i = 1; i <= steps; ++i) {
                    SimCommand m{c.frame + i,
                                 "movefrac",
                                 {std::to_string(from), std::to_string(to), std::to_string(i),
                                  std::to_string(steps)},
                                 lineNo};
                    mCommands.push_back(m);
                }
                mCommands.push_back({c.frame + steps + 1, "release", {}, lineNo});
                continue;
            }
        } else if (known) {
            ok = c.args.empty();
        }
        if (!ok) {
            *error = "line " + std::to_string(lineNo) + ": bad command '" + raw + "'";
            return false;
        }
        mCommands.push_back(c);
    }
    return true;
}

bool SimScript::RunFrame(int frame, GameHarness& h, std::string* error) {
    for (const auto& c : mCommands) {
        if (c.frame != frame) {
            continue;
        }
        if (c.verb == "tap") {
            if (!h.TapNode(c.args[0])) {
                *error = "line " + std::to_string(c.line) + ": no active node " + c.args[0];
                return false;
            }
        } else if (c.verb == "press") {
            h.PressCell(std::stoi(c.args[0]));
        } else if (c.verb == "move") {
            h.MoveTo(h.CellToScreen(std::stoi(c.args[0])));
        } else if (c.verb == "movefrac") {
            engine::Vec2 a = h.CellToScreen(std::stoi(c.args[0]));
            engine::Vec2 b = h.CellToScreen(std::stoi(c.args[1]));
            float t = std::stof(c.args[2]) / std::stof(c.args[3]);
            h.MoveTo(a + (b - a) * t);
        } else if (c.verb == "release") {
            h.Release();
        } else if (c.verb == "back") {
            h.PressBack();
        } else if (c.verb == "pause") {
            h.SetPaused(true);
        } else if (c.verb == "resume") {
            h.SetPaused(false);
        } else if (c.verb == "row") {
            if (GameFacade* f = h.Facade(); f != nullptr && f->itemController() != nullptr) {
                f->CreateRowItems();
            }
        } else if (c.verb == "newgame") {
            engine::Input::PushKey(debug_keys::NewGame);
        }
    }
    return true;
}
