// Asset loading through the real game: bundle file names, what a lookup answers before and
// after each phase, lookups of the wrong kind, names held by two bundles, and the cache of
// the built-in resources factory.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "assets/AssetBundleManager.h"
#include "assets/FactoryManager.h"
#include "engine/base/Log.h"
#include "engine/base/Paths.h"
#include "engine/scene/Asset.h"
#include "harness/GameHarness.h"
#include "shell/GameFacade.h"
#include "tests/engine/BundleWriter.h"
#include "tests/whole/StreamingCopy.h"

namespace {

namespace fs = std::filesystem;
using engine::testing::Bytes;
using engine::testing::BytesOf;

// Set by the build: the folder of the shipped game data that the tests read or copy from.
const std::string kStreaming = PLONKIT_STREAMING_DIR;

// A bundle file's bytes, made from (entry name, bytes) pairs.
Bytes Bundle(const std::vector<std::pair<std::string, Bytes>>& entries) {
    // The process id keeps test programs that run side by side from writing the same file. The zip
    // exists on disk only until its bytes are returned.
    fs::path tmp = fs::temp_directory_path() / ("plonkit-bundle-" + std::to_string(::getpid()));
    Bytes zip = engine::testing::WriteZip(tmp, entries);
    fs::remove(tmp);
    return zip;
}

// A bundle of one template whose root is `name` with a single child `child`.
Bytes TemplateBundle(const std::string& name, const std::string& child) {
    // The names are spliced into the JSON without escaping, so they must hold no quotes or
    // backslashes.
    return Bundle({{"manifest.json", BytesOf(R"({"assets": [{"name": ")" + name +
                                             R"(", "kind": "template", "file": "t.json"}]})")},
                   {"t.json", BytesOf(R"({"name": ")" + name + R"(", "children": [{"name": ")" +
                                      child + R"("}]})")}});
}

bool AfterEnd() {
    return AssetBundleManager::IsAfterLoadingEnd;
}

// Captures the log around each test. The game itself is booted in the test bodies, because several
// need a changed data folder; being a local there, the harness is gone before TearDown ends the
// capture.
class AssetLoading : public ::testing::Test {
  protected:
    void SetUp() override {
        // Log output stays off the console unless the environment variable is set; the capture
        // that the tests search works either way.
        engine::Log::SetEcho(std::getenv("PLONKIT_TEST_LOG") != nullptr);
        engine::Log::StartCapture();
    }
    void TearDown() override {
        engine::Log::StopCapture();
        engine::Log::SetEcho(true);
    }
    static AssetBundleManager& Abm() { return AssetBundleManager::GetInstance(); }
};

TEST_F(AssetLoading, ABundleIsReadFromItsLowerCaseNameInData) {
    {
        // The scope ends this game before the cases below boot their own.
        GameHarness h;
        EXPECT_EQ(AssetBundleManager::BundlePath("HomeUI"), kStreaming + "/Data/homeui");
        EXPECT_TRUE(fs::is_regular_file(kStreaming + "/Data/homeui")) << "the build ships it";
    }
    struct Case {
        const char* file;
        bool found;
    };
    for (Case c : {Case{"Data/homeui", true}, Case{"Data/HomeUI", false}}) {
        SCOPED_TRACE(c.file);
        StreamingCopy copy(kStreaming, {});
        // Removed first, so that the shipped bundle cannot answer for the one put in under either
        // name.
        copy.Remove("Data/homeui");
        // The second case puts the same bundle under its mixed-case name, which must not be found.
        // That relies on a file system that tells upper from lower case.
        copy.Replace(c.file, TemplateBundle("HomeUI", "Play"));
        HarnessConfig cfg;
        cfg.streamingDir = copy.Path();
        GameHarness h(cfg);
        // Loading must reach its end even when the bundle is missing, which is why this is
        // asserted for both cases.
        ASSERT_TRUE(h.StepUntil(AfterEnd, 60 * 20));
        auto tpl = h.Facade()->LoadAsset<engine::Template>("HomeUI");
        EXPECT_EQ(tpl != nullptr, c.found);
        if (tpl) {
            EXPECT_NE(tpl->prototype->Find("Play"), nullptr) << "the template of that file";
        } else {
            EXPECT_TRUE(engine::Log::CapturedContains("AssetBundle HomeUI:"))
                << "the missing file is logged";
        }
    }
}

TEST_F(AssetLoading, ASecondPhaseNameIsMissingUntilThatPhaseHasEnded) {
    GameHarness h;
    h.Step();  // the first logo
    ASSERT_FALSE(AssetBundleManager::IsAfterLoadingEnd);
    // One asset of each kind: a template, a sprite, a clip and a material.
    const char* second[] = {"GameArea", "Block_1", "audio_bubble", "MaterialGray"};
    for (const char* name : second) {
        EXPECT_EQ(Abm().GetAsset(name), nullptr) << name;
    }
    EXPECT_EQ(h.Facade()->LoadAsset<engine::Template>("GameArea"), nullptr);

    // The end of the first phase, with the second still to come: first-phase names now answer
    // while GameArea is still missing.
    ASSERT_TRUE(h.StepUntil([] { return AssetBundleManager::IsBeforeLoadingEnd; }, 600));
    EXPECT_NE(h.Facade()->LoadAsset<engine::Template>("Loading"), nullptr)
        << "the first phase is in";
    EXPECT_NE(h.Facade()->LoadAsset<engine::Material>("RainbowScroll"), nullptr);
    EXPECT_EQ(h.Facade()->LoadAsset<engine::Template>("GameArea"), nullptr);

    ASSERT_TRUE(h.StepUntil(AfterEnd, 60 * 20));
    auto tpl = h.Facade()->LoadAsset<engine::Template>("GameArea");
    ASSERT_NE(tpl, nullptr);
    // Compares pointers: the facade hands out the very asset that the manager's table holds, not a
    // copy.
    EXPECT_EQ(tpl, Abm().GetAsset("GameArea")) << "the one asset of the table";
    // Shows that the names were right all along, and that a lookup made too early does not leave a
    // lasting miss behind.
    for (const char* name : second) {
        EXPECT_NE(Abm().GetAsset(name), nullptr) << name;
    }
}

TEST_F(AssetLoading, ALookupOfAnotherKindYieldsNone) {
    GameHarness h;
    ASSERT_TRUE(h.StepUntil(AfterEnd, 60 * 20));
    GameFacade* f = h.Facade();
    using Probe = std::function<bool(const std::string&)>;
    // LoadAsset takes its kind as a template argument, fixed at compile time. Wrapping each call
    // in a function lets the loop below go through the kinds at run time.
    struct Kind {
        const char* name;
        Probe found;
    };
    const Kind kinds[] = {
        {"template",
         [f](const std::string& n) { return f->LoadAsset<engine::Template>(n) != nullptr; }},
        {"sprite",
         [f](const std::string& n) { return f->LoadAsset<engine::Sprite>(n) != nullptr; }},
        {"material",
         [f](const std::string& n) { return f->LoadAsset<engine::Material>(n) != nullptr; }},
        {"clip",
         [f](const std::string& n) { return f->LoadAsset<engine::AudioClip>(n) != nullptr; }},
        {"texture",
         [f](const std::string& n) { return f->LoadAsset<engine::Texture2D>(n) != nullptr; }},
    };
    struct Case {
        const char* asset;
        const char* kind;  // the one kind that finds it; "" for none (a texture)
    };
    const Case cases[] = {{"GameArea", "template"}, {"Block_1", "sprite"},
                          {"img_hand", "sprite"},   {"MaterialGray", "material"},
                          {"audio_bubble", "clip"}, {"tex_rainbow", ""}};
    // Each asset is asked for as each of the five kinds, 30 lookups in all. Only the pair whose
    // kind names agree may find something, so tex_rainbow misses even as a texture.
    for (const Case& c : cases) {
        for (const Kind& k : kinds) {
            EXPECT_EQ(k.found(c.asset), std::string(k.name) == c.kind)
                << c.asset << " as a " << k.name;
        }
    }
}

TEST_F(AssetLoading, ANameThatTwoBundlesHoldKeepsTheFirstAndIsLogged) {
    StreamingCopy copy(kStreaming, {});
    // The last bundle of the second phase brings names that earlier bundles hold (a template
    // of each phase and a sprite) beside one of its own.
    Bytes tiny = engine::testing::MakePng(3, 5);
    // Both the root and the child of the template are called Impostor, so finding that name under
    // a real asset gives the replacement away.
    copy.Replace(
        "Data/dailychallengeinfo",
        Bundle({{"manifest.json", BytesOf(R"({"assets": [
                    {"name": "GameArea", "kind": "template", "file": "a.json"},
                    {"name": "Loading", "kind": "template", "file": "a.json"},
                    {"name": "Block_1", "kind": "sprite", "file": "b.png"},
                    {"name": "OnlyHere", "kind": "template", "file": "a.json"}]})")},
                {"a.json", BytesOf(R"({"name": "Impostor", "children": [{"name": "Impostor"}]})")},
                {"b.png", tiny}}));
    HarnessConfig cfg;
    cfg.streamingDir = copy.Path();
    GameHarness h(cfg);
    // Repeated names must not stop the loading: the game still has to come up with this bundle in
    // place.
    ASSERT_TRUE(h.BootToGame()) << "the phase ends and the game starts";

    auto area = h.Facade()->LoadAsset<engine::Template>("GameArea");
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(area->prototype->Find("Impostor"), nullptr) << "the first GameArea stays";
    // The template is not merely free of the intruder; it still has a child of the real one.
    EXPECT_NE(area->prototype->Find("Bg"), nullptr);
    auto loading = h.Facade()->LoadAsset<engine::Template>("Loading");
    ASSERT_NE(loading, nullptr);
    EXPECT_EQ(loading->prototype->Find("Impostor"), nullptr) << "a first-phase name is kept too";
    auto block = h.Facade()->LoadAsset<engine::Sprite>("Block_1");
    ASSERT_NE(block, nullptr);
    EXPECT_NE(block->texture->width, 3);
    EXPECT_NE(h.Facade()->LoadAsset<engine::Template>("OnlyHere"), nullptr)
        << "the bundle's own name is in";
    // Each skipped name gets its own log line, which names the bundle that came too late.
    for (const char* name : {"GameArea", "Loading", "Block_1"}) {
        EXPECT_TRUE(engine::Log::CapturedContains(
            std::string("AssetBundle DailyChallengeInfo: duplicate asset name ") + name))
            << name;
    }
}

// Points the engine's data path at a private temporary folder, so these tests need no running game
// and decide themselves which resource files exist.
class ResourcesFactory : public ::testing::Test {
  protected:
    void SetUp() override {
        // The data path is global state, so it is saved before it changes and put back in TearDown
        // for the tests that follow.
        mSaved = engine::Paths::DataPath();
        mDir = fs::temp_directory_path() / ("plonkit-resources-" + std::to_string(::getpid()));
        // Clears what an earlier run with the same process id may have left; a stale file would
        // spoil the tests for missing names.
        fs::remove_all(mDir);
        fs::create_directories(mDir / "Resources");
        engine::Paths::SetDataPath(mDir.string());
    }
    void TearDown() override {
        engine::Paths::SetDataPath(mSaved);
        fs::remove_all(mDir);
    }
    // The path is relative to the data folder, not to Resources, so a test can also place a file
    // outside the folder the factory may read.
    void Put(const fs::path& rel, const std::string& name) {
        Bytes b = TemplateBundle(name, "Child");
        fs::create_directories((mDir / rel).parent_path());
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before a factory opens it. Binary mode keeps the zip bytes unchanged.
        std::ofstream(mDir / rel, std::ios::binary)
            .write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
    }
    std::string mSaved;
    fs::path mDir;
};

TEST_F(ResourcesFactory, CachesEveryAnswerAMissingOneToo) {
    ResourcesAssetFactory factory;
    EXPECT_EQ(factory.LoadAsset<engine::Template>("Panel"), nullptr);
    // The file appears only after the first lookup has failed, so a second miss can only come from
    // the remembered answer.
    Put("Resources/Panel", "Panel");
    EXPECT_EQ(factory.LoadAsset<engine::Template>("Panel"), nullptr)
        << "the missing answer was kept";

    // The cache belongs to the factory object: a new one knows nothing of the earlier miss and
    // finds the file.
    ResourcesAssetFactory fresh;
    auto panel = fresh.LoadAsset<engine::Template>("Panel");
    ASSERT_NE(panel, nullptr);
    // With the file gone, only the cache can still answer, and the equal pointers show that it
    // returns the same asset.
    fs::remove(mDir / "Resources/Panel");
    EXPECT_EQ(fresh.LoadAsset<engine::Template>("Panel"), panel)
        << "read once, then from the cache";
    // The cached template must not be handed out as a sprite; the kind is checked on cached
    // answers as well.
    EXPECT_EQ(fresh.LoadAsset<engine::Sprite>("Panel"), nullptr)
        << "a cached asset of another kind";
}

TEST_F(ResourcesFactory, ANameNeverReachesOutsideTheResourcesFolder) {
    // Real bundles lie where "../Panel" and "Sub/Panel" would lead, so a null answer means the
    // name was refused and not that the file was absent.
    Put("Panel", "Panel");
    Put("Resources/Sub/Panel", "Panel");
    ResourcesAssetFactory factory;
    for (const char* name : {"../Panel", "Sub/Panel", ""}) {
        EXPECT_EQ(factory.LoadAsset<engine::Template>(name), nullptr) << '"' << name << '"';
    }
}

}  // namespace
