#pragma once
// Scripted input for plonkit-sim: one command per line, "FRAME COMMAND ARGS".
//
//   60   tap UICanvas/HomeUI/Play     tap the centre of a node by path
//   100  press 12                     finger down on a board cell
//   101  move 13                      finger moves to a board cell
//   102  release                      finger up where it is
//   120  drag 12 14 [steps]           press, move over `steps` frames, release
//   130  back                         the back key
//   140  pause / resume               the application goes to the background / returns
//   150  row                          a new row is due (what the row timer does)
//   160  newgame                      the N key (starts a new game)
// Blank lines and lines starting with # are ignored.
#include <string>
#include <vector>

class GameHarness;

struct SimCommand {
    int frame = 0;
    std::string verb;
    std::vector<std::string> args;
    int line = 0;
};

class SimScript {
  public:
    // False with a message naming the line when the script does not parse.
    bool Load(const std::string& path, std::string* error);
    bool Parse(const std::string& text, std::string* error);
    // Runs the commands due at this frame (call before stepping it); false on a command
    // that cannot run (the message names it).
    bool RunFrame(int frame, GameHarness& h, std::string* error);
    const std::vector<SimCommand>& Commands() const { return mCommands; }

  private:
    std::vector<SimCommand> mCommands;
};
