/*
 * Static calls, constructions and instance calls each become a Record and pass through Run, which
 * stores the record and then looks up by method name alone whether to throw a set failure or
 * return a scripted result. Live objects sit in a map from number to class, so an instance call
 * can be recorded under its object's class. One mutex guards this state; Run releases it before it
 * calls functions supplied by the test.
 */
#include "RecordingBackend.h"

#include <stdexcept>

namespace engine {

std::vector<std::string> RecordingBackend::Record::Described() const {
    std::vector<std::string> out;
    out.reserve(args.size());
    for (const auto& a : args) {
        out.push_back(Describe(a));
    }
    return out;
}

BridgeResult RecordingBackend::Call(const std::string& className, const std::string& method,
                                    const BridgeArgs& args) {
    return Run({className, method, args, 0});
}

BridgeObjectId RecordingBackend::NewObject(const std::string& className, const BridgeArgs& args) {
    BridgeObjectId id = 0;
    {
        std::lock_guard lock(mMutex);
        // The object is registered before Run, so an observer or script of the construction can
        // already call its methods. The first object gets 1, the next 2.
        id = mNextObject++;
        mObjects[id] = className;
    }
    try {
        // Only a throw matters here: a result scripted for kNew is dropped.
        Run({className, kNew, args, id});
    } catch (...) {
        std::lock_guard lock(mMutex);
        // A failed construction leaves no live object, but its record stays and its number is not
        // used again: if object 1 fails, the next one is 2.
        mObjects.erase(id);
        throw;
    }
    return id;
}

BridgeResult RecordingBackend::CallObject(BridgeObjectId object, const std::string& method,
                                          const BridgeArgs& args) {
    std::string className;
    {
        std::lock_guard lock(mMutex);
        auto it = mObjects.find(object);
        if (it == mObjects.end()) {
            // An unknown or already released number returns before Run, so the call is not
            // recorded and no script or failure applies.
            return {};
        }
        className = it->second;
    }
    return Run({className, method, args, object});
}

void RecordingBackend::ReleaseObject(BridgeObjectId object) {
    std::lock_guard lock(mMutex);
    // Erasing a number that is not in the map does nothing, so a second release is harmless.
    // Releases are not recorded.
    mObjects.erase(object);
}

size_t RecordingBackend::LiveObjects() const {
    std::lock_guard lock(mMutex);
    return mObjects.size();
}

BridgeResult RecordingBackend::Run(Record rec) {
    const std::string method = rec.method;
    const BridgeArgs args = rec.args;
    std::function<BridgeResult(const BridgeArgs&)> script;
    std::function<void(const Record&)> onCall;
    std::optional<std::string> failure;
    {
        // The callbacks are copied under the lock and run after it. The mutex is not recursive, so
        // a callback that used Calls() or Script() with the lock held would deadlock.
        std::lock_guard lock(mMutex);
        mCalls.push_back(rec);
        if (auto it = mScripts.find(method); it != mScripts.end()) {
            script = it->second;
        }
        if (auto it = mFailures.find(method); it != mFailures.end()) {
            failure = it->second;
        }
        onCall = mOnCall;
    }
    if (onCall) {
        // The copies are already taken, so a Script or Fail set from this observer takes effect
        // from the next call on.
        onCall(rec);
    }
    // A failure wins over a script for the same method, and the failed call still counts in
    // Calls().
    if (failure) {
        throw std::runtime_error(*failure);
    }
    return script ? script(args) : BridgeResult{};
}

void RecordingBackend::Script(const std::string& method, BridgeResult result) {
    Script(method, [result](const BridgeArgs&) { return result; });
}

void RecordingBackend::Script(const std::string& method,
                              std::function<BridgeResult(const BridgeArgs&)> f) {
    std::lock_guard lock(mMutex);
    mScripts[method] = std::move(f);
}

void RecordingBackend::Fail(const std::string& method, const std::string& message) {
    std::lock_guard lock(mMutex);
    mFailures[method] = message;
}

void RecordingBackend::OnCall(std::function<void(const Record&)> f) {
    std::lock_guard lock(mMutex);
    mOnCall = std::move(f);
}

std::vector<RecordingBackend::Record> RecordingBackend::Calls() const {
    std::lock_guard lock(mMutex);
    return mCalls;
}

std::vector<RecordingBackend::Record> RecordingBackend::CallsOf(const std::string& method) const {
    std::lock_guard lock(mMutex);
    std::vector<Record> out;
    for (const auto& c : mCalls) {
        if (c.method == method) {
            out.push_back(c);
        }
    }
    return out;
}

size_t RecordingBackend::CountOf(const std::string& method) const {
    return CallsOf(method).size();
}

std::vector<std::string> RecordingBackend::Methods() const {
    std::lock_guard lock(mMutex);
    std::vector<std::string> out;
    for (const auto& c : mCalls) {
        out.push_back(c.method);
    }
    return out;
}

void RecordingBackend::Clear() {
    std::lock_guard lock(mMutex);
    // Scripts, failures, the observer, live objects and the numbering stay as they are.
    mCalls.clear();
}

void RecordingBackend::PushCallback(const std::string& receiver, const std::string& method,
                                    std::optional<std::string> arg) {
    NativeBridge::SendAnswer(receiver, method, std::move(arg));
}

}  // namespace engine
