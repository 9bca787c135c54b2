#pragma once
// The settings dialog of the home screen: the sound and vibration switches and the
// privacy page (in the privacy web view, where the platform has one). The web view's page
// asks, through the web-view component on this dialog's root, for a privacy e-mail or for
// all the player's data to be deleted.
#include <optional>
#include <string>

#include "core/IUiBase.h"
#include "ui/SoundSwitches.h"

class WebViewTools;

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

    // The web-view component on the root (none before the dialog is first made). Without
    // the platform's view tools the privacy button does nothing visible.
    WebViewTools* WebView() const { return webViewTools; }
    bool WebBtnState() const { return webBtnState; }
    const SoundSwitches& Switches() const { return mSwitches; }

  private:
    SoundSwitches mSwitches;
    WebViewTools* webViewTools = nullptr;
    bool webBtnState = false;
};
