/*
 * Loads scenes from real zip bundles in a temporary directory and checks when a load takes effect
 * and which root nodes survive it. The set-up writes two scene bundles and points the streaming
 * path at them. A case then requests a load and steps frames until the operation reports that it
 * is done. Background reads are drained before each counted frame, so the number of frames does
 * not depend on disk speed. Recorders inside the scene files show which behaviours ran or were
 * destroyed.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/SceneManager.h"
#include "engine/base/Paths.h"
#include "engine/base/Time.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Graphic.h"
#include "engine/scene/World.h"
#include "tests/engine/BundleWriter.h"
#include "tests/engine/EngineTest.h"
#include "tests/engine/Recorder.h"

namespace engine {
namespace {

using testing::BytesOf;
using testing::Comp;
using testing::EngineTest;
using testing::Events;
using testing::EventsOf;
using testing::MakePng;
using testing::Must;
using testing::Recorder;
using testing::WriteZip;
using Strings = std::vector<std::string>;
namespace fs = std::filesystem;

class SceneManagerTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        ComponentRegistry::RegisterEngineComponents();
        // Scene files name components by type, so the recorder must be registered before any load.
        // The ones in the scenes are noted under "r", the default tag.
        ComponentRegistry::Register<Recorder>("Recorder");
        mOldStreaming = Paths::StreamingAssetsPath();
        // The process id and the case name keep test processes running side by side out of each
        // other's files; remove_all clears leftovers from an earlier process with the same id.
        mDir = fs::temp_directory_path() /
               ("plonkit_scenes_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(mDir);
        Paths::SetStreamingAssetsPath(mDir.string());
        // Two scenes; file names are the lower-case scene names.
        WriteScene("Logo", R"({"name": "Logo", "children": [
            {"name": "LogoCanvas", "components": [{"type": "Canvas"}, {"type": "Recorder"}]}]})");
        WriteScene("Main", R"({"name": "Main", "children": [
            {"name": "GameCanvas", "components": [{"type": "Canvas"}, {"type": "Recorder"}],
             "children": [{"name": "Bg", "components": [{"type": "Image", "sprite": "Bg"}]}]},
            {"name": "UICanvas", "components": [{"type": "Canvas", "sortingOrder": 1}]}]})");
        Events().clear();
    }
    void TearDown() override {
        // The base tear-down resets the application, which drops pending loads, before the path
        // changes back and the files are deleted.
        EngineTest::TearDown();
        Paths::SetStreamingAssetsPath(mOldStreaming);
        fs::remove_all(mDir);
    }
    // Only the bundle's file name is lower-cased; the template inside keeps the scene's own
    // spelling. "Logo" becomes the file "logo" with a template named "Logo".
    void WriteScene(const std::string& name, const std::string& tree) {
        std::string lower = name;
        for (char& c : lower) {
            // std::tolower is undefined for negative values, which a plain char can hold, hence
            // the cast to unsigned char.
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        std::string manifest = R"({"assets": [{"name": ")" + name +
                               R"(", "kind": "template", "file": "scene.json"},
                               {"name": "Bg", "kind": "sprite", "file": "bg.png"}]})";
        // WriteZip returns no bytes on failure. A failed ASSERT leaves only this function, so the
        // set-up would go on, with the case already marked as failed.
        ASSERT_FALSE(WriteZip(mDir / "Scenes" / lower, {{"manifest.json", BytesOf(manifest)},
                                                        {"scene.json", BytesOf(tree)},
                                                        {"bg.png", MakePng(8, 4)}})
                         .empty());
    }
    // Frames until the load is done; the count of frames it took.
    static int FramesUntilDone(const std::shared_ptr<SceneLoad>& op) {
        int n = 0;
        // The limit turns a load that never ends into a failed check instead of a hang, so callers
        // still have to check the operation.
        while (!op->IsDone() && n < 1000) {
            Background::Drain();  // the read is quick; keeps the frame count exact
            Application::Frame();
            ++n;
        }
        return n;
    }
    static Strings RootNames() {
        Strings out;
        for (Node* r : World::Get().Roots()) {
            out.push_back(r->Name());
        }
        return out;
    }

    std::string mOldStreaming;
    fs::path mDir;
};

TEST_F(SceneManagerTest, LoadIsPolledAcrossFramesAndReplacesThePreviousScene) {
    ASSERT_TRUE(SceneManager::LoadScene("Logo"));
    EXPECT_EQ(SceneManager::ActiveScene(), "Logo");
    Node* keep = World::Get().CreateRoot("Managers");  // no scene: kept
    // This root is tagged as part of "Logo" and would go away with that scene; the next line,
    // called on its child, takes the whole root out of it.
    Node* kept = World::Get().AddRoot(std::make_unique<Node>("Sdk"), "Logo");
    World::Get().DontDestroyOnLoad(kept->CreateChild("deep"));  // keeps its root
    EXPECT_EQ(RootNames(), (Strings{"LogoCanvas", "Managers", "Sdk"}));

    std::shared_ptr<SceneLoad> op;
    int askedIn = -1;
    auto* asker = keep->AddComponent<Recorder>("asker");
    asker->onUpdate = [&] {
        // Update runs in every frame, and the recorder's node outlives the scene change; the test
        // on `op` keeps it to a single request.
        if (!op) {
            op = SceneManager::LoadSceneAsync("Main");
            askedIn = Time::FrameCount();
        }
    };
    Application::Frame();
    ASSERT_TRUE(op);
    // With the read finished, only the installation is left, so the check below shows that it
    // waits for the next frame and not for the disk.
    Background::Drain();
    EXPECT_FALSE(op->IsDone()) << "asked in frame " << askedIn << ": not done in that frame";
    EXPECT_EQ(SceneManager::ActiveScene(), "Logo");
    int frames = FramesUntilDone(op);
    EXPECT_EQ(frames, 1) << "installed at the start of the next frame once read";
    EXPECT_TRUE(op->ok);
    EXPECT_EQ(SceneManager::ActiveScene(), "Main");
    // Kept roots stay in front in their old order; the new scene's roots are appended in file
    // order.
    EXPECT_EQ(RootNames(), (Strings{"Managers", "Sdk", "GameCanvas", "UICanvas"}));
    // The asking recorder has the tag "asker", so "r" covers only recorders made from scene files.
    // A last note of "Update" must come from the new scene, as the old one ends with OnDestroy.
    EXPECT_EQ(EventsOf("r").back(), "Update") << "the new scene's behaviours run in that frame";
    EXPECT_NE(std::find(Events().begin(), Events().end(), "r:OnDestroy"), Events().end())
        << "the logo scene's behaviour was destroyed";
    // An empty scene name marks a root that belongs to no scene.
    EXPECT_EQ(World::Get().SceneOf(World::Get().Find("Sdk")), "");

    auto* bg = &Comp<Image>(World::Get().Find("GameCanvas/Bg"));
    // An ASSERT, since the next line dereferences the sprite. The width of 8 comes from the 8x4
    // image that WriteScene packs as "Bg".
    ASSERT_NE(bg->GetSprite(), nullptr) << "scene images use the scene bundle's sprites";
    EXPECT_EQ(bg->GetSprite()->texture->width, 8);
}

TEST_F(SceneManagerTest, LoadingTheSameSceneAgainReplacesItsRoots) {
    ASSERT_TRUE(SceneManager::LoadScene("Main"));
    Node* before = World::Get().Find("GameCanvas");
    auto alive = before->AliveToken();
    // "main" and "Main" lead to the same lower-case file, so the bundle opens; the load fails only
    // at the template lookup, which respects case.
    auto op = SceneManager::LoadSceneAsync("main");  // a name is not a file: case matters
    FramesUntilDone(op);
    EXPECT_FALSE(op->ok) << "the bundle holds no template called 'main'";
    EXPECT_FALSE(alive.expired()) << "a failed load leaves the scene alone";
    op = SceneManager::LoadSceneAsync("Main");
    FramesUntilDone(op);
    EXPECT_TRUE(op->ok);
    // The new roots have the same names as the old ones, so only the token can show that the
    // earlier GameCanvas was really replaced.
    EXPECT_TRUE(alive.expired());
    EXPECT_EQ(RootNames(), (Strings{"GameCanvas", "UICanvas"}));
}

TEST_F(SceneManagerTest, MissingOrBrokenSceneIsLoggedAndKeepsTheCurrentOne) {
    ASSERT_TRUE(SceneManager::LoadScene("Logo"));
    auto missing = SceneManager::LoadSceneAsync("Nowhere");
    fs::create_directories(mDir / "Scenes");
    { std::ofstream(mDir / "Scenes" / "broken") << "not a zip at all"; }
    auto broken = SceneManager::LoadSceneAsync("Broken");
    // Only the second load is waited for. The first must be done by then too, which checks the
    // order of the queue.
    FramesUntilDone(broken);
    EXPECT_TRUE(missing->IsDone()) << "loads finish in the order they were asked";
    EXPECT_FALSE(missing->ok);
    EXPECT_FALSE(broken->ok);
    EXPECT_TRUE(Log::CapturedContains("Scene Nowhere cannot be loaded"));
    EXPECT_TRUE(Log::CapturedContains("Scene Broken"));
    EXPECT_EQ(SceneManager::ActiveScene(), "Logo");
    EXPECT_EQ(RootNames(), (Strings{"LogoCanvas"}));
}

TEST_F(SceneManagerTest, ResetWithALoadInFlight) {
    auto op = SceneManager::LoadSceneAsync("Main");
    // There is no drain before the reset, so the background read may be either running or finished
    // at this point; the load must be dropped in both cases.
    Application::ResetForTests();
    Application::Frame();
    // An installation happens at the start of a frame, so two frames give a load that slipped
    // through the chance to show its roots.
    Application::Frame();
    EXPECT_TRUE(World::Get().Roots().empty()) << "a reset drops pending loads";
    EXPECT_EQ(SceneManager::ActiveScene(), "");
}

}  // namespace
}  // namespace engine
