// The real game started on damaged shipped data: a bundle or the text table missing,
// corrupt or broken inside. Each fault is logged with one plain line, both loading phases
// end, and the game is created and keeps running.
#include <gtest/gtest.h>
#include <zip.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "StreamingCopy.h"
#include "assets/AssetBundleManager.h"
#include "assets/AudioManager.h"
#include "assets/LocalLanguage.h"
#include "engine/app/SceneManager.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/base/Log.h"
#include "engine/scene/Graphic.h"
#include "engine/scene/TemplateReader.h"
#include "engine/scene/World.h"
#include "flow/GameStateManager.h"
#include "harness/GameHarness.h"
#include "record/RuntimeParam.h"
#include "shell/GameFacade.h"
#include "tests/engine/BundleWriter.h"

namespace {

using engine::testing::Bytes;
using engine::testing::BytesOf;
using Entries = std::vector<std::pair<std::string, Bytes>>;

// Every entry of a bundle file, in archive order.
Entries ReadZip(const std::string& path) {
    Entries out;
    int err = 0;
    // An archive that cannot be opened gives an empty list, which the caller cannot tell from a
    // bundle without entries.
    zip_t* z = zip_open(path.c_str(), ZIP_RDONLY, &err);
    if (z == nullptr) {
        return out;
    }
    for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) {
        zip_stat_t st;
        zip_file_t* f = zip_fopen_index(z, static_cast<zip_uint64_t>(i), 0);
        if (f == nullptr || zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st) != 0) {
            continue;
        }
        // `st.size` is the unpacked size and zip_fread unpacks as it reads, so callers get plain
        // file contents that they can edit and pack again.
        Bytes data(static_cast<size_t>(st.size));
        zip_fread(f, data.data(), data.size());
        zip_fclose(f);
        out.push_back({st.name, std::move(data)});
    }
    zip_discard(z);
    return out;
}

// Noise that is the same on every run: the standard fixes the output of mt19937 for a given seed,
// so a failing case can be repeated byte for byte.
Bytes Junk(size_t n, unsigned seed) {
    std::mt19937 gen(seed);
    Bytes b(n);
    for (auto& c : b) {
        c = static_cast<uint8_t>(gen() & 0xFF);
    }
    return b;
}

const std::string kStreaming = PLONKIT_STREAMING_DIR;

// The real bundle with one entry's bytes changed (or the entry left out when `bytes` is
// none), written where the copy's file was.
void ReplaceEntry(StreamingCopy& copy, const std::string& bundle, const std::string& entry,
                  const Bytes* bytes) {
    // The entries come from the shipped folder, not from the copy, so a second call for the same
    // bundle starts afresh and drops the first change. An `entry` name that the bundle does not
    // hold changes nothing and is not reported.
    Entries entries;
    for (auto& e : ReadZip(kStreaming + "/" + bundle)) {
        if (e.first != entry) {
            entries.push_back(std::move(e));
        } else if (bytes != nullptr) {
            entries.push_back({entry, *bytes});
        }
    }
    // The scratch archive lies inside the copy's own folder, so it is removed again before the
    // game is pointed at that folder.
    std::filesystem::path tmp = copy.Path() + "/.rebuilt";
    Bytes zip = engine::testing::WriteZip(tmp, entries);
    std::filesystem::remove(tmp);
    copy.Replace(bundle, zip);
}

// Remove and Junk fit any file and NoManifest any bundle. BrokenPng and BrokenTemplate go with
// fixed entry names in Apply, Block_1.png and GameArea.json, so they only do damage in a bundle
// that holds that entry.
enum class Damage { Remove, Junk, NoManifest, BrokenPng, BrokenTemplate, TruncatedText };

// One row of the table below. `missing` and `kept` must be "" and not null when unused, because
// the test looks at their first character.
struct BadCase {
    const char* name;
    const char* file;  // under StreamingAssets
    Damage damage;
    const char* logPart;  // in the one line that reports it
    const char* missing;  // an asset that is then missing ("" none)
    const char* kept;     // an asset of the same bundle that still loads ("" none)
};

// googletest finds this by argument lookup and prints the case name in its messages instead of the
// raw bytes of the struct.
void PrintTo(const BadCase& c, std::ostream* os) {
    *os << c.name;
}

void Apply(StreamingCopy& copy, const BadCase& c) {
    switch (c.damage) {
        case Damage::Remove:
            copy.Remove(c.file);
            break;
        case Damage::Junk:
            copy.Replace(c.file, Junk(20000, 7));
            break;
        case Damage::NoManifest:
            // Null bytes mean the entry is left out. The result is still a well-formed zip, so
            // opening it succeeds and only the manifest lookup can fail.
            ReplaceEntry(copy, c.file, "manifest.json", nullptr);
            break;
        case Damage::BrokenPng: {
            // The signature, then noise: not a PNG any reader accepts.
            Bytes png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
            Bytes noise = Junk(300, 3);
            // The entry ends up 8 + 300 = 308 bytes long. The manifest and the other pictures stay
            // whole, which is why this case can ask for Block_2 to load.
            png.insert(png.end(), noise.begin(), noise.end());
            ReplaceEntry(copy, c.file, "Block_1.png", &png);
            break;
        }
        case Damage::BrokenTemplate: {
            // The JSON stops inside the size array with four brackets still open, so the parser
            // reaches the end of input in the middle of a value.
            Bytes cut = BytesOf(R"({"name": "GameArea", "children": [{"name": "Bg", "size": [9)");
            ReplaceEntry(copy, c.file, "GameArea.json", &cut);
            break;
        }
        case Damage::TruncatedText: {
            // The heading and the first 20 texts of the real table.
            std::ifstream in(kStreaming + "/" + c.file, std::ios::binary);
            std::string line;
            std::string kept;
            // 21 lines are the heading plus texts 0 to 19, so 19 is the last id the table still
            // holds and 20 the first it lacks.
            for (int i = 0; i < 21 && std::getline(in, line); ++i) {
                kept += line + "\n";
            }
            copy.Replace(c.file, kept);
            break;
        }
    }
}

class LoggedRun : public ::testing::Test {
  protected:
    void SetUp() override {
        // The errors are expected here, so they are echoed only when PLONKIT_TEST_LOG is set, to
        // any value. Capturing works either way.
        engine::Log::SetEcho(std::getenv("PLONKIT_TEST_LOG") != nullptr);
        // Capture has to run before the test body builds its harness, or lines logged while the
        // game starts would be lost.
        engine::Log::StartCapture();
    }
    void TearDown() override {
        engine::Log::StopCapture();
        engine::Log::SetEcho(true);
    }
};

// The parameter comes in through WithParamInterface because LoggedRun is already a testing::Test;
// TestWithParam would bring in a second Test base.
class BadInput : public LoggedRun, public ::testing::WithParamInterface<BadCase> {};

// The captured error lines that contain `part`.
std::vector<std::string> ErrorLines(const std::string& part) {
    std::vector<std::string> out;
    for (const auto& l : engine::Log::Captured()) {
        if (l.error && l.text.find(part) != std::string::npos) {
            out.push_back(l.text);
        }
    }
    return out;
}

// The marker stands for a missing node or a node without a Text component. An empty result means
// the component is there and its text is empty, and the tests rely on that difference.
std::string LoadingText() {
    engine::Node* n = engine::World::Get().Find("GameCanvas/LoadingAssets/Loading/Text");
    auto* t = n != nullptr ? n->GetComponent<engine::Text>() : nullptr;
    return t != nullptr ? t->text : "<no loading text>";
}

TEST_P(BadInput, IsLoggedAndTheGameStillStartsAndRuns) {
    const BadCase& c = GetParam();
    StreamingCopy copy(kStreaming, {});
    // The damage is done before the harness exists, so the game never sees the whole file. `copy`
    // is declared before `h` and therefore outlives it.
    Apply(copy, c);
    HarnessConfig cfg;
    cfg.streamingDir = copy.Path();
    GameHarness h(cfg);

    // The flag has to be set for a bad table as well; a loader that gave up without setting it
    // would fail here after 600 steps.
    ASSERT_TRUE(h.StepUntil([] { return LocalLanguage::IsLodingEnd; }, 600));
    // rfind from position 0 is a starts-with check: "Txt/Local.txt" gives 0, a "Data/" path gives
    // npos.
    bool textBad = std::string(c.file).rfind("Txt/", 0) == 0;
    // The whole name is compared, since "Data/loadingassets" begins the same way but belongs to
    // the last branch below, where the loading text is still expected.
    bool loadingBad = std::string(c.file) == "Data/loading";
    ASSERT_TRUE(h.StepUntil([] { return engine::SceneManager::ActiveScene() == "Game"; }, 60 * 10))
        << "the start scene hands over to the loading screen";
    h.Step(3);
    // Read now, while the loading screen is up, and judged further down once the game has been
    // created.
    std::string shown = LoadingText();

    ASSERT_TRUE(h.BootToGame(60 * 20)) << "the game is created";
    EXPECT_TRUE(AssetBundleManager::IsBeforeLoadingEnd);
    EXPECT_TRUE(AssetBundleManager::IsAfterLoadingEnd);

    auto lines = ErrorLines(c.logPart);
    ASSERT_FALSE(lines.empty()) << "a line that holds \"" << c.logPart << "\"";
    for (const auto& l : lines) {
        EXPECT_EQ(l.find('\n'), std::string::npos) << "one plain line: " << l;
        EXPECT_LT(l.size(), 300u) << l;
    }
    // An empty name means the case makes no claim about an asset; the text table cases leave both
    // names empty.
    if (*c.missing != '\0') {
        EXPECT_EQ(AssetBundleManager::GetInstance().GetAsset(c.missing), nullptr);
    }
    if (*c.kept != '\0') {
        EXPECT_NE(AssetBundleManager::GetInstance().GetAsset(c.kept), nullptr)
            << "the rest of the bundle still loads";
    }
    if (textBad) {
        // The full table has 115 texts, so 114 is its last id. It is absent from a missing table,
        // a junk table and one cut to 20 texts alike.
        EXPECT_EQ(LocalLanguage::GetStringById(114), "")
            << "a text the table does not hold is empty";
    } else if (loadingBad) {
        EXPECT_EQ(shown, "<no loading text>") << "no loading picture, but the loading runs";
    } else {
        EXPECT_EQ(shown, LocalLanguage::GetStringById(19));
        // Needed beside the comparison, because two empty strings would also be equal.
        EXPECT_FALSE(shown.empty());
    }

    // Play goes on: frames, a drag across the board, the flow state stays put.
    int frame = h.Frame();
    h.DragCells(0, 1);
    h.Step(120);
    // Strictly greater, because the drag must take frames of its own: 120 steps alone would give
    // exactly frame + 120.
    EXPECT_GT(h.Frame(), frame + 120);
    EXPECT_EQ(h.Facade()->gameStateManager()->CurrentState(), GameStateType::TutorialStart);
}

// A log part that ends at the colon accepts any reason, while the longer ones pin the exact
// message. The lambda makes the case name the test suffix, so names must be unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Shipped, BadInput,
    ::testing::Values(BadCase{"MissingFirstPhaseBundle", "Data/loading", Damage::Remove,
                              "AssetBundle Loading:", "Loading", ""},
                      BadCase{"MissingLoadingScreenTemplate", "Data/loadingassets", Damage::Junk,
                              "AssetBundle LoadingAssets: bad archive", "LoadingAssets", ""},
                      BadCase{"MissingSecondPhaseBundle", "Data/gamearea", Damage::Remove,
                              "AssetBundle GameArea:", "GameArea", ""},
                      BadCase{"CorruptBundle", "Data/blockui", Damage::Junk,
                              "AssetBundle BlockUI: bad archive", "Block_1", ""},
                      BadCase{"ZipWithoutManifest", "Data/ui2", Damage::NoManifest,
                              "AssetBundle UI2: missing file manifest.json", "img_board", ""},
                      BadCase{"BrokenPng", "Data/blockui", Damage::BrokenPng,
                              "AssetBundle BlockUI: Block_1 is not a PNG", "Block_1", "Block_2"},
                      BadCase{"BrokenTemplate", "Data/gamearea", Damage::BrokenTemplate,
                              "AssetBundle GameArea: template GameArea", "GameArea", ""},
                      BadCase{"MissingTextTable", "Txt/Local.txt", Damage::Remove,
                              "LocalLanguage:", "", ""},
                      BadCase{"DamagedTextTable", "Txt/Local.txt", Damage::Junk,
                              "LocalLanguage: the text table is not text", "", ""},
                      BadCase{"TruncatedTextTable", "Txt/Local.txt", Damage::TruncatedText,
                              "LocalLanguage: the text table holds 20 texts", "", ""}),
    [](const ::testing::TestParamInfo<BadCase>& p) { return std::string(p.param.name); });

// A text table that cannot be read at all leaves every text empty, the loading text too.
class BadTextTable : public LoggedRun {};

TEST_F(BadTextTable, MissingOrBinaryLeavesEveryTextEmpty) {
    // Each round builds its own copy and harness, and both are gone before the next kind of damage
    // is tried.
    for (Damage d : {Damage::Remove, Damage::Junk}) {
        StreamingCopy copy(kStreaming, {});
        // Apply reads only the file and the damage, so the other fields can stay empty.
        Apply(copy, BadCase{"", "Txt/Local.txt", d, "", "", ""});
        HarnessConfig cfg;
        cfg.streamingDir = copy.Path();
        GameHarness h(cfg);
        ASSERT_TRUE(h.StepUntil(
            [] {
                return engine::World::Get().Find("GameCanvas/LoadingAssets/Loading/Text") !=
                       nullptr;
            },
            60 * 10));
        EXPECT_TRUE(LocalLanguage::TxtArray.empty());
        // The node and its Text component exist, otherwise the marker from LoadingText would come
        // back instead of "".
        EXPECT_EQ(LoadingText(), "");
        for (int id : {0, 19, 32, 114}) {
            EXPECT_EQ(LocalLanguage::GetStringById(id), "") << "text " << id;
        }
        ASSERT_TRUE(h.BootToGame(60 * 20));
    }
}

TEST_F(BadTextTable, ATruncatedTableKeepsWhatItHolds) {
    StreamingCopy copy(kStreaming, {});
    Apply(copy, BadCase{"", "Txt/Local.txt", Damage::TruncatedText, "", "", ""});
    HarnessConfig cfg;
    cfg.streamingDir = copy.Path();
    GameHarness h(cfg);
    ASSERT_TRUE(h.StepUntil([] { return LocalLanguage::IsLodingEnd; }, 600));
    EXPECT_EQ(LocalLanguage::TxtArray.size(), 20u);
    // Ids 19 and 20 are the two sides of the cut: the last text kept and the first one lost.
    EXPECT_EQ(LocalLanguage::GetStringById(19), "Loading");
    EXPECT_EQ(LocalLanguage::GetStringById(20), "");
}

TEST_F(BadTextTable, ABadByteEmptiesOnlyItsOwnText) {
    std::ifstream in(kStreaming + "/Txt/Local.txt", std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    std::string table = bytes.str();
    size_t at = table.find(",Loading,");
    ASSERT_NE(at, std::string::npos) << "text 19 in English";
    // The byte lands inside the word, giving ",Loa", 0xFF, "ding,". 0xFF never occurs in valid
    // UTF-8, and the commas around the field stay intact, so the row keeps its columns.
    table.insert(at + 4, "\xFF");
    StreamingCopy copy(kStreaming, {});
    copy.Replace("Txt/Local.txt", table);
    HarnessConfig cfg;
    cfg.streamingDir = copy.Path();
    GameHarness h(cfg);
    ASSERT_TRUE(h.StepUntil([] { return LocalLanguage::IsLodingEnd; }, 600));
    // The damaged text keeps its place as an empty one. Were it dropped, the count would be 114
    // and every later id would shift by one.
    EXPECT_EQ(LocalLanguage::TxtArray.size(), 115u);
    EXPECT_EQ(LocalLanguage::GetStringById(19), "");
    EXPECT_FALSE(LocalLanguage::GetStringById(18).empty());
    EXPECT_FALSE(LocalLanguage::GetStringById(20).empty());
    EXPECT_FALSE(ErrorLines("LocalLanguage: damaged texts left empty: 1").empty());
}

// What the game asks for by name and does not get: each is a logged no-op.
class MissingAssets : public LoggedRun {};

TEST_F(MissingAssets, InstantiatingAMissingTemplateIsALoggedNoOp) {
    GameHarness h;
    ASSERT_TRUE(h.BootToGame());
    engine::Node* canvas = h.Facade()->UICanvas();
    size_t children = canvas->ChildCount();
    auto tpl = h.Facade()->LoadAsset<engine::Template>("NoSuchScreen");
    EXPECT_EQ(tpl, nullptr);
    // The failed load gives a null holder, and its null pointer goes straight into Instantiate,
    // which has to return null and leave the canvas with the same number of children.
    EXPECT_EQ(engine::Instantiate(tpl.get(), canvas), nullptr);
    EXPECT_EQ(canvas->ChildCount(), children);
    EXPECT_FALSE(ErrorLines("Instantiate: missing template").empty());
    h.Step(10);
}

TEST_F(MissingAssets, ShowingAMissingSpriteIsALoggedNoOp) {
    GameHarness h;
    ASSERT_TRUE(h.BootToGame());
    engine::Node* n = h.Facade()->UICanvas()->CreateChild("Probe");
    auto* img = n->AddComponent<engine::Image>();
    // A real sprite goes in first, so that the null after the second call proves the old picture
    // was cleared and not that none was ever set.
    img->SetSpriteByName("Block_1");
    ASSERT_NE(img->GetSprite(), nullptr);
    img->SetSpriteByName("Block_999");
    EXPECT_EQ(img->GetSprite(), nullptr) << "no sprite rather than the previous one";
    EXPECT_FALSE(ErrorLines("Missing sprite: Block_999").empty());
    h.Step(10);
}

TEST_F(MissingAssets, PlayingAMissingClipIsANoOpAndItsBundleWasLogged) {
    auto device = std::make_unique<engine::NullAudioDevice>();
    // Install takes ownership, so this plain pointer is only for reading what was played and must
    // not be used once the device is replaced at the end.
    engine::NullAudioDevice* null = device.get();
    engine::AudioDevice::Install(std::move(device));
    {
        // The inner block ends the harness before the device is swapped out, so the game still has
        // its device while it shuts down.
        StreamingCopy copy(kStreaming, {});
        copy.Remove("Data/audio_ui_synthesis_01");
        HarnessConfig cfg;
        cfg.streamingDir = copy.Path();
        GameHarness h(cfg);
        ASSERT_TRUE(h.BootToGame());
        EXPECT_FALSE(ErrorLines("AssetBundle audio_UI_Synthesis_01:").empty());
        AudioManager* audio = AudioManager::Instance();
        ASSERT_NE(audio, nullptr);
        // Starting the game may already have played sounds, so the checks compare with this count
        // and not with zero.
        size_t played = null->Played().size();
        audio->PlaySound(SoundType::Merge);
        EXPECT_EQ(null->Played().size(), played);
        // A clip that is not there must not occupy a player either.
        EXPECT_EQ(audio->UsedCount(), 0u);
        audio->PlaySound(SoundType::Bubble);
        EXPECT_EQ(null->Played().size(), played + 1) << "the other clips still play";
        h.Step(10);
    }
    engine::AudioDevice::Install(nullptr);
}

}  // namespace
