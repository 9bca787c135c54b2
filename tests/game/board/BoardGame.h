#pragma once
// Fixture for board tests: the real game, booted headless from the built bundles with
// the tutorial finished, driven by pointer events and frames. Boards are set up the way
// a player meets them: a new game, or a saved game continued.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "board/BoardInvariants.h"
#include "board/Item.h"
#include "board/ItemController.h"
#include "engine/base/Math.h"
#include "harness/GameHarness.h"

class ItemControllerTestAccess;

class BoardGame : public ::testing::Test {
  public:
    // Milestone screens asked for (ShowMiddleUI): number and advert flag, in order. A
    // stand-in records them (it shows nothing, so play goes on).
    static std::vector<std::pair<int, bool>>& MiddleScreens();

  protected:
    static constexpr int kSeed = 20261223;
    // Boot replaces the milestone screen by the recorder of MiddleScreens (clear it for the
    // real screen).
    bool mRecordMiddleScreens = true;

    void SetUp() override;
    void TearDown() override;

    // Boots the game (tutorial finished); `extra` store entries are written first.
    void Boot(std::vector<std::pair<std::string, std::string>> extra = {}, int seed = kSeed);
    // The same with a whole configuration (services backend, screen).
    void Boot(HarnessConfig cfg);

    // Boots with `fileText` as the saved board's file, byte for byte: the game starts
    // by continuing it. Played until settled.
    void BootWithSavedFile(const std::string& fileText);

    // A new normal game, played until the board is settled.
    void StartNewGame();
    // Hides the screens that stand between games (a player's first tap does that).
    void LeaveScreens();
    // Continues a saved game with these texts ("index_number|..." and "a_b|..."), until
    // settled. The saved links are restored under the linking rules.
    void ContinueBoard(const std::string& pieces, const std::string& links = "", int score = 0);

    // Frames, each followed by the invariant check.
    void Step(int frames = 1);
    // Steps until the board is settled with nothing pending; false after maxFrames.
    bool Settle(int maxFrames = 600);

    // ---- input as a player gives it (board units = the pieces' local positions)
    engine::Vec2 BoardToScreen(engine::Vec3 local) const;
    engine::Vec3 Cell(int posIndex) const;
    void PressAt(engine::Vec3 local);
    void MoveToPoint(engine::Vec3 local);
    void ReleaseAt(engine::Vec3 local);
    // Press on `from`, move in `steps` frames to `to`, release; then settle.
    void DragCell(int from, int to, int steps = 10);
    // Press and release on a cell without moving (the group lets go where it is).
    void TapCell(int cell);

    // ---- reading the board
    ItemController* Board() const { return mHarness->Board(); }
    static std::vector<Item*>& Items() { return ItemController::Items(); }
    Item* At(int posIndex) const;
    int NumberAt(int posIndex) const;  // 0 when empty
    std::string Describe() const { return board::DescribeBoard(Items()); }

    // Log lines so far containing `part`.
    static int LogCount(const std::string& part);

    std::unique_ptr<GameHarness> mHarness;
    std::string mSavedFileDir;  // made by BootWithSavedFile, removed at the end
};
