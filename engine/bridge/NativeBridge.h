#pragma once
// The engine's door to a platform's native services SDK.
//
// Calls: static methods of named Java classes with boxed arguments, made on the main
// thread through the installed backend. Without a backend every call does nothing and
// returns none.
//
// Answers: the native side calls back a named method (with at most one text argument)
// on a named scene object. Backends may answer from any thread; answers are queued and
// delivered only on the main thread by DispatchAnswers(), which the game calls
// once per frame. An answer reaches the first active node of that name (roots first,
// then depth-first) that has a NativeMessageHandler component; anything else is dropped.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/bridge/BridgeValue.h"

namespace engine {

class NativeBridgeBackend {
  public:
    virtual ~NativeBridgeBackend() = default;
    // A static method of a Java class; always called on the main thread. May throw to
    // report a failed call (the caller decides whether to catch).
    virtual BridgeResult Call(const std::string& className, const std::string& method,
                              const BridgeArgs& args) = 0;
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

}  // namespace engine
