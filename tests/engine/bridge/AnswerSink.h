#pragma once
// A scene component that records every native answer it receives, with the thread that
// delivered it.
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/bridge/NativeBridge.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"

namespace engine::testing {

struct Received {
    std::string method;
    std::optional<std::string> arg;
    std::thread::id thread;
};

class AnswerSink : public ComponentOf<AnswerSink>, public NativeMessageHandler {
  public:
    AnswerSink() = default;
    explicit AnswerSink(std::set<std::string> known) : mKnown(std::move(known)) {}
    AnswerSink(const AnswerSink& o) : ComponentOf<AnswerSink>(o), mKnown(o.mKnown) {}

    bool OnNativeMessage(const std::string& method,
                         const std::optional<std::string>& arg) override {
        if (method == "Throw") {
            throw std::runtime_error("handler failed");
        }
        if (!mKnown.empty() && mKnown.count(method) == 0) {
            return false;
        }
        received.push_back({method, arg, std::this_thread::get_id()});
        if (!echoMethod.empty()) {
            NativeBridge::SendAnswer(GetNode()->Name(), echoMethod);
            echoMethod.clear();
        }
        return true;
    }

    std::vector<Received> received;
    std::string echoMethod;  // answered once to its own node while handling an answer

  private:
    std::set<std::string> mKnown;  // empty: every method is known
};

}  // namespace engine::testing
