#pragma once
// The settings dialog of the home screen: the sound and vibration switches and the
// privacy page (in the privacy web view, where the platform has one).
#include <functional>
#include <string>

#include "core/IUiBase.h"
#include "ui/SoundSwitches.h"

class SettingUI : public IUiBase {
  public:
    explicit SettingUI(ILayers* manager) : IUiBase(manager) {}

    void CreateObject() override;
    void BeforeShow() override;
    void AfterShow() override;

    void Close();
    void Sound();
    void Shake();
    // Not gated; a second press within 1 s does nothing.
    void OpenGDPRWebView();
    // The web view's messages "OpenEmail" and "DeletePlayerData".
    void PrivacyEmailTo(const std::string& message);
    void DeletGameData(const std::string& message);

    // The privacy web view, once the platform has one: it takes the page's two actions
    // and opens the page. Without it the privacy button does nothing visible.
    struct WebView {
        std::function<void(const std::string& name, std::function<void(const std::string&)>)>
            RegistJsInterfaceAction;
        std::function<void(const std::string&, const std::string&, const std::string&,
                           const std::string&)>
            OpenPrivacyWeb;
    };
    static void SetWebViewFactory(std::function<WebView()> factory);

    bool WebBtnState() const { return webBtnState; }
    const SoundSwitches& Switches() const { return mSwitches; }

  private:
    SoundSwitches mSwitches;
    bool mHasWebView = false;
    WebView webViewTools;
    bool webBtnState = false;
};
