// Fuzz target: the privacy page's messages, with any names and arguments, delivered by
// the native side to the settings dialog's root (or elsewhere) as the frame loop does.
// Only a registered action runs, only for its exact name, with exactly the text after
// the first '?' (none for a bare name); a message makes no native call and nothing
// crashes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/app/Application.h"
#include "engine/base/Log.h"
#include "engine/bridge/NativeBridge.h"
#include "engine/bridge/RecordingBackend.h"
#include "engine/scene/Node.h"
#include "engine/scene/World.h"
#include "services/WebViewTools.h"

namespace {

constexpr const char* kPath = "UICanvas/SettingUI";

// What the settings dialog registers.
const char* const kActions[] = {WebViewTools::DELETE_PLAYER_DATA, WebViewTools::OPEN_EMAIL};

const char* const kMethods[] = {"OnJsCall", WebViewTools::OPEN_WEB_STATE,
                                WebViewTools::DELETE_PLAYER_DATA, WebViewTools::OPEN_EMAIL};
const char* const kReceivers[] = {kPath, kPath, "UICanvas", "UICanvas/Other"};

using Ran = std::pair<std::string, std::optional<std::string>>;
std::vector<Ran> gRan;

void Check(bool ok) {
    if (!ok) {
        __builtin_trap();
    }
}

engine::RecordingBackend* Setup() {
    engine::Log::SetEcho(false);
    auto rec = std::make_unique<engine::RecordingBackend>();
    engine::RecordingBackend* r = rec.get();
    engine::NativeBridge::SetBackend(std::move(rec));
    engine::Node* canvas = engine::World::Get().CreateRoot("UICanvas");
    canvas->CreateChild("SettingUI")->AddComponent<WebViewTools>();
    canvas->CreateChild("Other");
    for (const char* name : kActions) {
        WebViewTools::RegistJsInterfaceAction(
            name, [name](const std::optional<std::string>& arg) { gRan.emplace_back(name, arg); });
    }
    engine::Application::Frame();  // the component starts and registers its path
    return r;
}

bool Registered(const std::string& name) {
    for (const char* a : kActions) {
        if (name == a) {
            return true;
        }
    }
    return false;
}

// What one message must run, worked out apart from the component.
std::optional<Ran> Expected(const std::string& receiver, const std::string& method,
                            const std::optional<std::string>& arg) {
    if (receiver != kPath) {
        return std::nullopt;
    }
    if (method == "OnJsCall") {
        const std::string text = arg.value_or("");
        const size_t cut = text.find('?');
        const std::string name = text.substr(0, cut);
        if (!Registered(name)) {
            return std::nullopt;
        }
        return Ran{name, cut == std::string::npos
                             ? std::nullopt
                             : std::optional<std::string>(text.substr(cut + 1))};
    }
    if (Registered(method)) {
        return Ran{method, arg};
    }
    return std::nullopt;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static engine::RecordingBackend* rec = Setup();
    rec->Clear();
    // Records: [selector][length][bytes...] repeated. The selector's low two bits pick
    // the method, bit 2 whether there is an argument, bits 3-4 the receiver; from 0xF0 the
    // bytes (at most 64) are the method's own name and there is no argument.
    size_t i = 0;
    while (i + 2 <= size) {
        const uint8_t selector = data[i];
        const size_t len = data[i + 1];
        i += 2;
        std::string bytes(reinterpret_cast<const char*>(data + i), std::min(len, size - i));
        i += bytes.size();
        std::string receiver = kReceivers[(selector >> 3) & 3];
        std::string method = kMethods[selector & 3];
        std::optional<std::string> arg;
        if (selector >= 0xF0) {
            method = bytes.substr(0, 64);
        } else if ((selector & 4) != 0) {
            arg = bytes;
        }
        const std::optional<Ran> want = Expected(receiver, method, arg);
        gRan.clear();
        engine::NativeBridge::SendAnswer(receiver, method, arg);
        engine::NativeBridge::DispatchAnswers();
        Check(gRan.size() == (want ? 1u : 0u));
        Check(!want || gRan[0] == *want);
    }
    Check(rec->Calls().empty());  // a message makes no native call of its own
    Check(!engine::Application::QuitRequested());
    engine::Log::ClearRecent();
    return 0;
}
