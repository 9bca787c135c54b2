#pragma once
// The privacy web view's component on the settings dialog's root. At start it registers
// the root's object path with the platform view tools, so that the page's messages come
// back here (shown or hidden) as named calls:
//   OnJsCall(msg)          "NAME?ARGUMENT" (or "NAME" alone): the action registered
//                          under NAME, if any, with ARGUMENT (none for a bare name)
//   OpenWebSate(msg), DeletePlayerData(msg), OpenEmail(msg)
//                          the action of that name, if any, with msg; then a log line
// Nothing else runs for a message: only registered actions, and only by their names.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/bridge/NativeBridge.h"
#include "engine/scene/Component.h"
#include "services/ViewTools.h"

class WebViewTools : public engine::BehaviourOf<WebViewTools>, public engine::NativeMessageHandler {
  public:
    static constexpr const char* OPEN_WEB_STATE = "OpenWebSate";
    static constexpr const char* DELETE_PLAYER_DATA = "DeletePlayerData";
    static constexpr const char* OPEN_EMAIL = "OpenEmail";

    using Action = std::function<void(const std::optional<std::string>& argument)>;

    // Shared by every instance; registering a name again replaces its action. The table
    // empties when the last component goes (its actions reach the screen it was on).
    static void RegistJsInterfaceAction(const std::string& name, Action action);
    static bool HasAction(const std::string& name);

    WebViewTools();
    WebViewTools(const WebViewTools& o);
    ~WebViewTools() override;

    void Start() override;
    bool OnNativeMessage(const std::string& method, const std::optional<std::string>& arg) override;

    void OpenPrivacyWeb(const std::string& path, const std::string& isGdpr,
                        const std::string& language, const std::string& privacyUrl);
    void CloseHtml();

    void OnJsCall(const std::optional<std::string>& msg);
    void OpenWebSate(const std::optional<std::string>& msg);
    void DeletePlayerData(const std::optional<std::string>& msg);
    void OpenEmail(const std::optional<std::string>& msg);

    // "A/B/Node": the names of the node's ancestors from the outermost down, then its own.
    static std::string PathOf(const engine::Node* node);
    const std::string& ReceiverPath() const { return mPath; }

    // The platform tools, once started (none when the native side has no web view).
    std::unique_ptr<ViewTools> viewTools;

  private:
    std::string mPath;
};
