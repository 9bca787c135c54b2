/*
 * Turns a scene's name into live roots in the world: a bundle is read, then Install clones the
 * children of its template and binds their images. LoadScene does both at once, while
 * LoadSceneAsync hands the read to the background and leaves the install to Poll. The background
 * task touches only the shared contents and the atomic flag, so the queue and the active name need
 * no lock.
 */
#include "SceneManager.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Paths.h"
#include "engine/bundle/BundleReader.h"
#include "engine/input/Input.h"
#include "engine/scene/Graphic.h"
#include "engine/scene/ParticleBurst.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

// The task holds contents and read too, so dropping an entry cannot free them under it. Look into
// contents only once read is true.
struct Pending {
    std::shared_ptr<SceneLoad> op;
    std::shared_ptr<BundleContents> contents;
    std::shared_ptr<std::atomic<bool>> read;
};

struct SceneState {
    std::string active;
    std::vector<Pending> pending;
};

SceneState& S() {
    static SceneState s;
    return s;
}

std::string FileOf(const std::string& name) {
    std::string lower = name;
    // Takes unsigned char because std::tolower is undefined for negative values other than EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return Paths::StreamingAssetsPath() + "/Scenes/" + lower;
}

// Points the scene's images at the scene's own sprites before the scene goes live.
void Bind(Node* node, const std::map<std::string, std::shared_ptr<Asset>>& assets) {
    std::vector<Node*> all{node};
    node->Descendants(all);
    for (Node* n : all) {
        if (auto* img = n->GetComponent<Image>(); img != nullptr && !img->SpriteName().empty()) {
            // A name missing from the bundle, or one that is not a sprite, leaves the image as it
            // was cloned.
            auto it = assets.find(img->SpriteName());
            if (it != assets.end()) {
                if (auto sp = std::dynamic_pointer_cast<Sprite>(it->second)) {
                    img->SetSprite(sp);
                }
            }
        }
    }
}

// Read errors are logged but do not stop the install; only a missing template does. That check
// comes before the unload, so a failed load keeps the old scene.
bool Install(const std::string& name, BundleContents& contents) {
    for (const auto& e : contents.errors) {
        Log::Error("Scene " + name + ": " + e);
    }
    std::map<std::string, std::shared_ptr<Asset>> assets;
    std::shared_ptr<Template> scene;
    for (auto& a : contents.assets) {
        // Kept out of the map, so a texture cannot displace a sprite of the same name.
        if (std::dynamic_pointer_cast<Texture2D>(a)) {
            continue;
        }
        if (auto t = std::dynamic_pointer_cast<Template>(a); t && t->Name() == name) {
            scene = t;
        } else {
            assets[a->Name()] = a;
        }
    }
    if (!scene || !scene->prototype) {
        Log::Error("Scene " + name + " cannot be loaded");
        return false;
    }
    World& w = World::Get();
    if (!S().active.empty()) {
        w.UnloadScene(S().active);
        // Flushed now rather than at the frame's end, so the old roots are gone before new ones
        // join.
        w.ProcessDestroyQueue();
    }
    // Set before the roots join, so their Awake already sees the new name.
    S().active = name;
    Node* proto = scene->prototype.get();
    for (size_t i = 0; i < proto->ChildCount(); ++i) {
        auto root = proto->Child(i)->CloneTree();
        Bind(root.get(), assets);
        if (root->GetComponent<Canvas>() != nullptr) {
            // Sized before it joins the world, so that Awake sees the screen's shape.
            float k = 1.0f / Input::kUnitsPerWorld;
            root->SetSize(Input::CanvasSize());
            root->SetLocalScale({k, k, 1.0f});
        }
        w.AddRoot(std::move(root), name);
    }
    return true;
}

}  // namespace

std::shared_ptr<SceneLoad> SceneManager::LoadSceneAsync(const std::string& name) {
    auto op = std::make_shared<SceneLoad>();
    op->name = name;
    auto contents = std::make_shared<BundleContents>();
    auto read = std::make_shared<std::atomic<bool>>(false);
    std::string path = FileOf(name);
    Background::Run([contents, read, path] {
        *contents = BundleReader::ReadFile(path);
        // Must follow the write: this release pairs with the acquire in Poll and makes the
        // finished contents visible there.
        read->store(true, std::memory_order_release);
    });
    S().pending.push_back({op, contents, read});
    return op;
}

// Leaves the queue alone: an earlier asynchronous load still installs later and replaces this
// scene.
bool SceneManager::LoadScene(const std::string& name) {
    BundleContents contents = BundleReader::ReadFile(FileOf(name));
    return Install(name, contents);
}

void SceneManager::Poll() {
    auto& pending = S().pending;
    // Only the front is tested, so scenes install in the order asked for, even when a later read
    // finishes first.
    while (!pending.empty() && pending.front().read->load(std::memory_order_acquire)) {
        // Moved out before Install, since scene code run there may queue another load and shift
        // the vector.
        Pending p = std::move(pending.front());
        pending.erase(pending.begin());
        // The result is stored before MarkDone, so it is there once the operation counts as done.
        p.op->ok = Install(p.op->name, *p.contents);
        p.op->MarkDone();
    }
}

const std::string& SceneManager::ActiveScene() {
    return S().active;
}

void SceneManager::Reset() {
    // Drained before the queue is cleared, so that reads still running are finished.
    Background::Drain();
    S().pending.clear();
    S().active.clear();
}

}  // namespace engine
