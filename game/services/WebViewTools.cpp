/*
 * Runs registered actions in answer to messages from the native side, and sends open and close
 * requests the other way through the platform tools. OnNativeMessage picks a handler by method
 * name; OnJsCall takes the action's name from the message text, while the other three use a fixed
 * name. All components share one action table, whose life follows the count of live components.
 * Start must run before the open and close calls have any effect.
 */
#include "WebViewTools.h"

#include <exception>
#include <vector>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace {

struct Actions {
    std::map<std::string, WebViewTools::Action> byName;
    int instances = 0;
};
// Never destroyed: a component still in the scene when the program ends (the world goes
// after the statics made later than it) must find its table.
Actions& Table() {
    static Actions* a = new Actions;
    return *a;
}

std::string Shown(const std::optional<std::string>& msg) {
    return msg ? engine::NativeBridge::Printable(*msg) : std::string();
}

// The fixed line for a page message that runs nothing (the colon is U+FF1A).
void WrongMessage(const std::optional<std::string>& msg) {
    engine::Log::Error("WebViewTools\xEF\xBC\x9AWrong JS Msg [" + Shown(msg) + "]");
}

}  // namespace

void WebViewTools::RegistJsInterfaceAction(const std::string& name, Action action) {
    Table().byName[name] = std::move(action);
}

bool WebViewTools::HasAction(const std::string& name) {
    return Table().byName.count(name) != 0;
}

WebViewTools::WebViewTools() {
    ++Table().instances;
}

// Without this count a copy would still lower it when destroyed, and the table could be emptied
// while another component needs it. The copy takes neither the tools nor the path; its own Start
// sets them.
WebViewTools::WebViewTools(const WebViewTools& o) : engine::BehaviourOf<WebViewTools>(o) {
    ++Table().instances;
}

WebViewTools::~WebViewTools() {
    if (--Table().instances == 0) {
        Table().byName.clear();
    }
}

std::string WebViewTools::PathOf(const engine::Node* node) {
    std::vector<const engine::Node*> chain;
    for (const engine::Node* n = node; n != nullptr; n = n->Parent()) {
        chain.push_back(n);
    }
    std::string path;
    // The chain runs from the node up, so it is read backwards: for C under B under A it holds C,
    // B, A and the path grows as "A", "A/B", "A/B/C". A null node gives an empty path.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        path += (path.empty() ? "" : "/") + (*it)->Name();
    }
    return path;
}

void WebViewTools::Start() {
    mPath = PathOf(GetNode());
    // A failure here is only logged. viewTools then stays null, and OpenPrivacyWeb and CloseHtml
    // do nothing.
    try {
        auto tools = std::make_unique<AndroidViewTools>(mPath);
        if (tools->Valid()) {
            viewTools = std::move(tools);
        } else {
            engine::Log::Info("WebViewTools: no privacy web view on this platform");
        }
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("WebViewTools: the privacy web view failed: ") + e.what());
    }
}

bool WebViewTools::OnNativeMessage(const std::string& method,
                                   const std::optional<std::string>& arg) {
    if (method == "OnJsCall") {
        OnJsCall(arg);
    } else if (method == OPEN_WEB_STATE) {
        OpenWebSate(arg);
    } else if (method == DELETE_PLAYER_DATA) {
        DeletePlayerData(arg);
    } else if (method == OPEN_EMAIL) {
        OpenEmail(arg);
    } else {
        // False means that the method name is unknown here. True says only that a handler took the
        // call, even if no action was registered for it.
        return false;
    }
    return true;
}

void WebViewTools::OpenPrivacyWeb(const std::string& path, const std::string& isGdpr,
                                  const std::string& language, const std::string& privacyUrl) {
    if (viewTools) {
        viewTools->OpenPrivacyWeb(path, isGdpr, language, privacyUrl);
    }
}

void WebViewTools::CloseHtml() {
    if (viewTools) {
        viewTools->CloseHtml();
    }
}

void WebViewTools::OnJsCall(const std::optional<std::string>& msg) {
    engine::Log::Info("WebViewTools:OnJsCall:" + Shown(msg));
    const std::string text = msg.value_or(std::string());
    // Only the first question mark splits: "Go?a?b" gives the name "Go" and the argument "a?b".
    // "Go?" gives an empty argument, while "Go" gives none.
    const size_t cut = text.find('?');
    const std::string name = text.substr(0, cut);
    std::optional<std::string> argument;
    if (cut != std::string::npos) {
        argument = text.substr(cut + 1);
    }
    auto it = Table().byName.find(name);
    // An empty name, as in "?x" or an absent message, is refused before the table's answer counts.
    if (name.empty() || it == Table().byName.end()) {
        WrongMessage(msg);
        return;
    }
    try {
        // A copy: the action may register actions (or quit and tear the screen down).
        Action action = it->second;
        action(argument);
    } catch (const std::exception&) {
        WrongMessage(msg);
    }
}

namespace {
void RunNamed(const char* name, const std::optional<std::string>& msg) {
    // No entry is not an error here: the handler simply goes on to its log line.
    auto it = Table().byName.find(name);
    if (it == Table().byName.end()) {
        return;
    }
    // Copied as in OnJsCall, so an action that replaces its own entry does not destroy the
    // function it is running in.
    WebViewTools::Action action = it->second;
    action(msg);
}
}  // namespace

void WebViewTools::OpenWebSate(const std::optional<std::string>& msg) {
    RunNamed(OPEN_WEB_STATE, msg);
    engine::Log::Info("WebViewTools:open web state:" + Shown(msg));
}

void WebViewTools::DeletePlayerData(const std::optional<std::string>& msg) {
    RunNamed(DELETE_PLAYER_DATA, msg);
    engine::Log::Info("WebViewTools:Delete Player Data:" + Shown(msg));
}

void WebViewTools::OpenEmail(const std::optional<std::string>& msg) {
    RunNamed(OPEN_EMAIL, msg);
    engine::Log::Info("WebViewTools:openEmail:" + Shown(msg));
}
