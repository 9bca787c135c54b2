#pragma once
// Scenes by name. A scene is a bundle file "{streaming}/Scenes/{lower-case name}" that
// holds a template of the scene's name (its children are the scene's roots) and the
// assets that the scene's nodes name. Loading reads the file on the worker thread; the
// frame loop installs it: the previous scene's roots go, persistent roots stay.
#include <memory>
#include <string>

#include "engine/bundle/Background.h"

namespace engine {

class SceneLoad : public AsyncOperation {
  public:
    std::string name;
    bool ok = false;
};

class SceneManager {
  public:
    static std::shared_ptr<SceneLoad> LoadSceneAsync(const std::string& name);
    // Reads and installs at once (the first scene, before the first frame).
    static bool LoadScene(const std::string& name);
    // Installs finished loads (called by the frame).
    static void Poll();
    static const std::string& ActiveScene();
    static void Reset();
};

}  // namespace engine
