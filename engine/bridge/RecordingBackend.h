#pragma once
// A bridge backend for tests: keeps every call with its class, method code and boxed
// arguments, answers from a script of results per method code, can fail chosen methods
// and lets a test push answers as the native side would. It makes an object of any class
// (recorded as the method kNew, numbered from 1); calls of its instance methods are
// recorded with the object's class and number, scripted and failed by method like the rest.
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "engine/bridge/NativeBridge.h"

namespace engine {

class RecordingBackend : public NativeBridgeBackend {
  public:
    // The method under which making an object is recorded (and can be failed).
    static constexpr const char* kNew = "<init>";

    struct Record {
        std::string className;
        std::string method;
        BridgeArgs args;
        BridgeObjectId object = 0;  // an instance call's (or a new object's) number
        // The arguments as Describe() writes them.
        std::vector<std::string> Described() const;
    };

    BridgeResult Call(const std::string& className, const std::string& method,
                      const BridgeArgs& args) override;
    BridgeObjectId NewObject(const std::string& className, const BridgeArgs& args) override;
    BridgeResult CallObject(BridgeObjectId object, const std::string& method,
                            const BridgeArgs& args) override;
    void ReleaseObject(BridgeObjectId object) override;
    // Objects made and not released yet.
    size_t LiveObjects() const;

    // Every later call of `method` returns `result`.
    void Script(const std::string& method, BridgeResult result);
    // Results for a method by its arguments (for calls such as "gFiTV1" with an index).
    void Script(const std::string& method, std::function<BridgeResult(const BridgeArgs&)> f);
    // Every later call of `method` throws std::runtime_error(message).
    void Fail(const std::string& method, const std::string& message);
    // Runs after each call is recorded (e.g. to answer as the SDK would).
    void OnCall(std::function<void(const Record&)> f);

    std::vector<Record> Calls() const;
    std::vector<Record> CallsOf(const std::string& method) const;
    size_t CountOf(const std::string& method) const;
    // Method codes in call order.
    std::vector<std::string> Methods() const;
    void Clear();

    // Queues an answer as the native side would (any thread).
    static void PushCallback(const std::string& receiver, const std::string& method,
                             std::optional<std::string> arg = std::nullopt);

  private:
    BridgeResult Run(Record rec);

    mutable std::mutex mMutex;
    std::map<BridgeObjectId, std::string> mObjects;  // live objects and their classes
    BridgeObjectId mNextObject = 1;
    std::vector<Record> mCalls;
    std::map<std::string, std::function<BridgeResult(const BridgeArgs&)>> mScripts;
    std::map<std::string, std::string> mFailures;
    std::function<void(const Record&)> mOnCall;
};

}  // namespace engine
