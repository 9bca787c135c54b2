/*
 * Boots the real game in a harness and drives it frame by frame for the board tests. Boot fills in
 * the seed, puts a recorder in place of the milestone screen and runs until loading ends; after
 * that a state change, LeaveScreens and Settle lead to a quiet board. Pointer helpers turn board
 * positions into screen points, and the drag and tap helpers run a frame after each event. Step
 * checks the board's invariants after each frame, and Settle is built on Step. The recorded calls
 * and the layer registrar are static and outlive a test, so both Boot and TearDown clear them.
 */
#include "BoardGame.h"

#include <unistd.h>

#include <cctype>
#include <filesystem>
#include <fstream>

#include "board_model/ItemModel.h"
#include "core/GameStateType.h"
#include "core/IUiBase.h"
#include "core/LayerOps.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "flow/GameStateManager.h"
#include "record/RuntimeParam.h"
#include "shell/GameFacade.h"
#include "ui/UiManager.h"

namespace {

// Records what the milestone screen is asked to show; never shows anything itself.
class MiddleScreenRecorder : public IUiBase, public Show20UIOps {
  public:
    using IUiBase::IUiBase;
    // Only sets the flag that the screen has been created, so no scene objects are built for it.
    void CreateObject() override { mIsCreateObject = true; }
    void ShowLayer(int num, bool isShow15or20Ad) override {
        BoardGame::MiddleScreens().emplace_back(num, isShow15or20Ad);
    }
};

}  // namespace

std::vector<std::pair<int, bool>>& BoardGame::MiddleScreens() {
    // One list for the whole process, made on first use; the recorder has no other place to write
    // that outlives the game.
    static std::vector<std::pair<int, bool>> calls;
    return calls;
}

int BoardGame::LogCount(const std::string& part) {
    int n = 0;
    for (const auto& l : engine::Log::Recent()) {
        // Counts lines, not occurrences: a line holding `part` twice adds 1. Only lines that the
        // log still keeps are seen.
        n += l.text.find(part) != std::string::npos ? 1 : 0;
    }
    return n;
}

void BoardGame::SetUp() {
    engine::Log::SetEcho(false);
}

void BoardGame::TearDown() {
    // The game goes first, so nothing is running on the saved file's directory when it is removed.
    mHarness.reset();
    if (!mSavedFileDir.empty()) {
        std::error_code ec;
        // The overload with an error code does not throw, so a failed removal cannot break off the
        // rest of the clean-up.
        std::filesystem::remove_all(mSavedFileDir, ec);
    }
    UiManager::SetLayerRegistrar(nullptr);
    MiddleScreens().clear();
    engine::Log::SetEcho(true);
}

void BoardGame::Boot(std::vector<std::pair<std::string, std::string>> extra, int seed) {
    HarnessConfig cfg;
    cfg.seed = seed;
    cfg.storeSets = {{"turorial", "1"}};
    for (auto& e : extra) {
        cfg.storeSets.push_back(std::move(e));
    }
    Boot(cfg);
}

void BoardGame::Boot(HarnessConfig cfg) {
    // A configuration without a seed gets kSeed. The value is written back, so the harness runs
    // with the same seed that the test report records below.
    const int seed = cfg.seed.value_or(kSeed);
    cfg.seed = seed;
    MiddleScreens().clear();
    UiManager::SetLayerRegistrar(nullptr);
    // The registrar has to be set before the harness builds the game, as screens are registered
    // while it starts. When the flag is off, the null registrar leaves the real screen in place.
    if (mRecordMiddleScreens) {
        UiManager::SetLayerRegistrar([](UiManager& ui) {
            ui.AddUi(UIType::Show20UI, std::make_unique<MiddleScreenRecorder>(&ui), false);
        });
    }
    // From here on LogCount sees only lines of this boot.
    engine::Log::ClearRecent();
    mHarness = std::make_unique<GameHarness>(cfg);
    // Loading waits on real reads: allow many frames, it ends in a fraction of a second.
    ASSERT_TRUE(mHarness->BootToGame(60 * 3600)) << "the game did not finish loading\n"
                                                 << mHarness->DumpJson();
    RecordProperty("seed", seed);
}

void BoardGame::BootWithSavedFile(const std::string& fileText) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(info->test_suite_name()) + "-" + info->name();
    for (char& ch : name) {
        // Names of parameterised tests contain slashes, which would turn into subdirectories. The
        // cast is needed because isalnum is undefined for negative char values.
        ch = std::isalnum(static_cast<unsigned char>(ch)) ? ch : '-';
    }
    // Process id and test name together keep tests that run at the same time in separate
    // directories.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("plonkit-saved-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    mSavedFileDir = dir.string();
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the game reads it. Binary mode keeps line ends as given.
    std::ofstream(dir / "qaszv.bytes", std::ios::binary) << fileText;
    HarnessConfig cfg;
    cfg.storeSets = {{"turorial", "1"}};
    cfg.dataDir = mSavedFileDir;
    Boot(cfg);
    // A fatal assertion inside Boot returns only from Boot, so it is checked here before mHarness
    // is used.
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(mHarness->Facade()->gameStateManager()->CurrentState(), GameStateType::Lastgame);
    LeaveScreens();
    ASSERT_TRUE(Settle()) << Describe();
}

void BoardGame::StartNewGame() {
    mHarness->Facade()->SetGameState(GameStateType::Replay);
    LeaveScreens();
    ASSERT_TRUE(Settle()) << Describe();
}

void BoardGame::ContinueBoard(const std::string& pieces, const std::string& links, int score) {
    // Through the saved-board model exactly as a saved game comes back.
    std::vector<ItemModel::PieceRecord> records;
    // Empty fields are kept, and an empty string gives one empty field. For that reason `links` is
    // tested for emptiness first: std::stoi throws on an empty text.
    auto split = [](const std::string& s, char sep) {
        std::vector<std::string> out;
        size_t start = 0;
        while (start <= s.size()) {
            size_t at = s.find(sep, start);
            out.push_back(
                s.substr(start, at == std::string::npos ? std::string::npos : at - start));
            if (at == std::string::npos) {
                break;
            }
            start = at + 1;
        }
        return out;
    };
    // "0_3|2_4" becomes a 3 at cell 0 and a 4 at cell 2.
    for (const std::string& e : split(pieces, '|')) {
        auto parts = split(e, '_');
        ItemModel::PieceRecord r;
        r.posIndex = std::stoi(parts.at(0));
        r.number = std::stoi(parts.at(1));
        records.push_back(r);
    }
    if (!links.empty()) {
        for (const std::string& e : split(links, '|')) {
            auto parts = split(e, '_');
            int a = std::stoi(parts.at(0));
            int b = std::stoi(parts.at(1));
            for (auto& r : records) {
                if (r.posIndex == a) {
                    // Cells are numbered in rows of six, so the difference gives the side: a + 6
                    // is slot 0, a - 6 slot 1, a - 1 slot 2, anything else slot 3. "0_6" therefore
                    // puts 6 into slot 0 of the piece at 0; the piece at 6 gets no link from this
                    // entry.
                    int slot = b == a + 6 ? 0 : b == a - 6 ? 1 : b == a - 1 ? 2 : 3;
                    r.links[slot] = b;
                }
            }
        }
    }
    RuntimeParam::GetInstance().NowScore = score;
    ItemModel::GetInstance().SaveItemRecords(records);
    // Runs the writer at once, so the text can be compared below. `pieces` must be in the exact
    // form and order in which the model writes it, or the assertion fails.
    ItemModel::GetInstance().RunWriterPassForTests();
    ASSERT_EQ(ItemModel::GetInstance().LastItemData(), pieces);
    mHarness->Facade()->SetGameState(GameStateType::Lastgame);
    LeaveScreens();
    ASSERT_TRUE(Settle()) << Describe();
}

void BoardGame::LeaveScreens() {
    // As the home screen's play button and the new-game dialog do when a game begins.
    UiManager* ui = mHarness->Facade()->uiManager();
    ui->HideLayer(UIType::HomeUI);
    ui->HideLayer(UIType::NewGameUI);
}

void BoardGame::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        mHarness->Step();
        std::string bad = board::CheckBoardInvariants(Items());
        // This ends only Step itself, so loops around it have to look at HasFatalFailure, as
        // Settle does.
        ASSERT_TRUE(bad.empty()) << "after frame " << mHarness->Frame() << ":\n"
                                 << bad << Describe();
    }
}

bool BoardGame::Settle(int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        ItemController* b = Board();
        // Tested before stepping, so a quiet board returns true without running a frame. The flags
        // stand for work that idle pieces do not show.
        if (b->IsItemAllIdle() && !b->AfterFalldownFlag() && !b->CanCreateRowItemsFlag() &&
            !b->AfterCheckMergeTo20Flag()) {
            return true;
        }
        Step();
        if (::testing::Test::HasFatalFailure()) {
            return false;
        }
    }
    return false;
}

engine::Vec2 BoardGame::BoardToScreen(engine::Vec3 local) const {
    // Pieces use board units, while WorldToScreen takes world units, hence the division.
    return engine::Input::WorldToScreen(local / engine::Input::kUnitsPerWorld);
}

engine::Vec3 BoardGame::Cell(int posIndex) const {
    return RuntimeParam::GetInstance().GetItemPos(posIndex);
}

void BoardGame::PressAt(engine::Vec3 local) {
    mHarness->Press(BoardToScreen(local));
}
void BoardGame::MoveToPoint(engine::Vec3 local) {
    mHarness->MoveTo(BoardToScreen(local));
}
void BoardGame::ReleaseAt(engine::Vec3 local) {
    mHarness->Release(BoardToScreen(local));
}

void BoardGame::DragCell(int from, int to, int steps) {
    engine::Vec3 a = Cell(from);
    engine::Vec3 b = Cell(to);
    PressAt(a);
    Step();
    for (int i = 1; i <= steps; ++i) {
        // Equal parts of the way: with 10 steps, i = 3 is at 30%. The last step reaches `b`, so
        // the release adds no movement of its own. `steps` should be at least 1; with 0 the
        // pointer goes straight from press to release.
        MoveToPoint(a + (b - a) * (static_cast<float>(i) / static_cast<float>(steps)));
        Step();
    }
    ReleaseAt(b);
    Step();
    Settle();
}

void BoardGame::TapCell(int cell) {
    PressAt(Cell(cell));
    // The frame between press and release lets the game handle the press before the finger lifts.
    Step();
    ReleaseAt(Cell(cell));
    Step();
    Settle();
}

Item* BoardGame::At(int posIndex) const {
    return Board()->GetItemByPosIndex(posIndex);
}

int BoardGame::NumberAt(int posIndex) const {
    Item* it = At(posIndex);
    return it != nullptr ? it->Number() : 0;
}
