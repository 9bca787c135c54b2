#pragma once
// A behaviour that writes every callback it gets into a shared list, e.g. "a:Start".
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace engine::testing {

inline std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}

class Recorder : public BehaviourOf<Recorder> {
  public:
    explicit Recorder(std::string tag = "r") : mTag(std::move(tag)) {}
    Recorder(const Recorder&) = default;

    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void OnDisable() override { Note("OnDisable"); }
    void Start() override { Note("Start"); }
    void Update() override {
        Note("Update");
        if (onUpdate) {
            onUpdate();
        }
    }
    void OnDestroy() override { Note("OnDestroy"); }
    void OnApplicationPause(bool pause) override { Note(pause ? "Pause" : "Resume"); }

    std::function<void()> onUpdate;  // runs inside Update, after the note

  private:
    void Note(const char* what) { Events().push_back(mTag + ":" + what); }
    std::string mTag;
};

// Events of one tag, without the tag.
inline std::vector<std::string> EventsOf(const std::string& tag) {
    std::vector<std::string> out;
    for (const auto& e : Events()) {
        if (e.rfind(tag + ":", 0) == 0) {
            out.push_back(e.substr(tag.size() + 1));
        }
    }
    return out;
}

}  // namespace engine::testing
