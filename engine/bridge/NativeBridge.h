#pragma once
// The engine's door to a platform's native services SDK.
//
// Calls: static methods of named Java classes with boxed arguments, and objects of named
// classes (made with their constructor's arguments) whose instance methods are called,
// all on the main thread through the installed backend. Without a backend every call
// does nothing and returns none, and no object is made.
//
// Answers: the native side calls back a named method (with at most one text argument)
// on a scene object. Backends may answer from any thread; answers are queued and
// delivered only on the main thread by DispatchAnswers(), which the game calls
// once per frame. A receiver is either a name or a path:
//   name  "MySdkTool": the first active node of that name (roots first, then depth-first)
//         that has a NativeMessageHandler component;
//   path  "UICanvas/SettingUI": the names from a root down to the node, '/' between them
//         (no leading '/'); it reaches exactly that node, shown or hidden, as long as it
//         exists and its handler is enabled.
// Anything else is logged and dropped.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/bridge/BridgeValue.h"

namespace engine {

// An object made on the native side; 0 is no object.
using BridgeObjectId = int64_t;

class NativeBridgeBackend {
  public:
    virtual ~NativeBridgeBackend() = default;
    // A static method of a Java class; always called on the main thread. May throw to
    // report a failed call (the caller decides whether to catch).
    virtual BridgeResult Call(const std::string& className, const std::string& method,
                              const BridgeArgs& args) = 0;
    // A new object of a Java class, made with its constructor's arguments; 0 when the
    // backend has no such class. Main thread. May throw.
    virtual BridgeObjectId NewObject(const std::string& /*className*/, const BridgeArgs& /*args*/) {
        return 0;
    }
    // An instance method of an object this backend made (an unknown object answers none).
    // Main thread. May throw.
    virtual BridgeResult CallObject(BridgeObjectId /*object*/, const std::string& /*method*/,
                                    const BridgeArgs& /*args*/) {
        return {};
    }
    // The game no longer holds the object.
    virtual void ReleaseObject(BridgeObjectId /*object*/) {}
    // Main thread, just before the bridge delivers the answers queued so far: a backend
    // that holds answers back until their frame (AnswerSchedule) hands them over here.
    virtual void HandOverAnswers() {}
};

// Implemented by a component that receives answers by method name.
class NativeMessageHandler {
  public:
    virtual ~NativeMessageHandler() = default;
    // Returns false for a method it does not know (the answer is then logged and dropped).
    virtual bool OnNativeMessage(const std::string& method,
                                 const std::optional<std::string>& arg) = 0;
};

struct NativeAnswer {
    std::string receiver;
    std::string method;
    std::optional<std::string> arg;
};

class NativeBridge {
  public:
    // Answers beyond these limits are dropped (and logged): a misbehaving native side
    // must not exhaust memory or the frame.
    static constexpr size_t kMaxPending = 1024;
    static constexpr size_t kMaxNameBytes = 128;
    static constexpr size_t kMaxArgBytes = 1 << 20;

    // Installs (or, with none, removes) the backend; the old one is destroyed here.
    // The calling thread becomes the main thread of the bridge.
    static void SetBackend(std::unique_ptr<NativeBridgeBackend> backend);
    static NativeBridgeBackend* Backend();

    // Calls the backend (none without one). Failures of the backend propagate.
    static BridgeResult Call(const std::string& className, const std::string& method,
                             const BridgeArgs& args = {});
    // Objects (none without a backend). Failures of the backend propagate. An object
    // belongs to the backend that made it: `generation` says which (it changes with every
    // SetBackend), and calls for an object of an earlier backend do nothing.
    static BridgeObjectId NewObject(const std::string& className, const BridgeArgs& args = {});
    static BridgeResult CallObject(uint64_t generation, BridgeObjectId object,
                                   const std::string& method, const BridgeArgs& args = {});
    static void ReleaseObject(uint64_t generation, BridgeObjectId object);
    static uint64_t Generation();

    // Queues an answer; any thread.
    static void SendAnswer(std::string receiver, std::string method,
                           std::optional<std::string> arg = std::nullopt);
    // Delivers the answers queued so far, in order (main thread only; answers sent while
    // delivering wait for the next call). Returns how many reached a handler.
    static size_t DispatchAnswers();
    static size_t PendingAnswers();

    // The text cut to `maxBytes` with control characters escaped, for log lines that
    // quote what the native side sent.
    static std::string Printable(std::string_view text, size_t maxBytes = 200);

    // Tests: runs on the sending thread for every answer that is queued.
    static void SetAnswerObserver(std::function<void(const NativeAnswer&)> observer);

    // Tests: no backend, no pending answers, no observer, the calling thread as the main thread.
    static void ResetForTests();
};

// A native object held by the game: made with its class and constructor arguments, its
// instance methods called by name, released when this goes. Move-only. Without a backend
// (or when the backend has no such class) it holds nothing and its calls answer none.
class NativeObject {
  public:
    NativeObject() = default;
    // Failures of the backend propagate (the caller decides whether to catch).
    NativeObject(const std::string& className, const BridgeArgs& args = {});
    ~NativeObject();
    NativeObject(NativeObject&& o) noexcept;
    NativeObject& operator=(NativeObject&& o) noexcept;
    NativeObject(const NativeObject&) = delete;
    NativeObject& operator=(const NativeObject&) = delete;

    bool Valid() const { return mId != 0; }
    BridgeObjectId Id() const { return mId; }
    const std::string& ClassName() const { return mClass; }
    // Failures of the backend propagate.
    BridgeResult Call(const std::string& method, const BridgeArgs& args = {}) const;

  private:
    void Release();

    std::string mClass;
    BridgeObjectId mId = 0;
    uint64_t mGeneration = 0;
};

}  // namespace engine
