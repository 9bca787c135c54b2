/*
 * Offers the two choices, hides itself on either one and then shows an ad if one is ready. Only
 * NewGame changes the flow's state; Continue leaves the game as it stands.
 */
#include "NewGameUI.h"

#include "core/AdTypes.h"
#include "core/GameStateType.h"
#include "core/ILayers.h"
#include "core/Seams.h"
#include "ui/LayerText.h"

void NewGameUI::CreateObject() {
    if (!CreateRoot("NewGameUI")) {
        return;
    }
    WireButton("ContinueBtn", [this] { Continue(); });
    WireButton("NewGameBtn", [this] { NewGame(); });
    for (const char* p : {"Bg", "ContinueBtn", "NewGameBtn"}) {
        mActionTransforms.push_back(Need(p));
    }
    SetText("ContinueBtn/Txt", layer_text::Get(2));
    SetText("NewGameBtn/Txt", layer_text::Get(18));
    layer_text::CentreIconAndLabel(mRoot, "ContinueBtn/Image2", "ContinueBtn/Txt");
    layer_text::CentreIconAndLabel(mRoot, "NewGameBtn/Image", "NewGameBtn/Txt");
    FinishCreate();
}

void NewGameUI::AfterShow() {
    IUiBase::AfterShow();
    PopIn();
}

// The home screen may still be open when this one goes. Hiding it here covers both buttons and any
// other way this layer is hidden.
void NewGameUI::AfterHide() {
    IUiBase::AfterHide();
    if (seams::Layers().IsLayerShow(UIType::HomeUI)) {
        seams::Layers().HideLayer(UIType::HomeUI);
    }
}

void NewGameUI::Continue() {
    if (!mCanClick) {
        return;
    }
    HideLayer();
    ShowAd();
}

void NewGameUI::NewGame() {
    if (!mCanClick) {
        return;
    }
    HideLayer();
    seams::Flow().SetState(GameStateType::Replay);
    ShowAd();
}

void NewGameUI::ShowAd() {
    IShell& shell = seams::Shell();
    AdType placement = AdType::Resume;
    if (shell.IsFirstFetchOpenAd()) {
        // Cleared whether or not an ad is ready, so "Open" is asked for once and later choices use
        // "Resume".
        shell.SetIsFirstFetchOpenAd(false);
        placement = AdType::Open;
    }
    if (seams::Ads().IsFetchBigAd(placement)) {
        seams::Layers().ShowLayer(UIType::SoftPauseUI);
        seams::Ads().ShowBigAd(placement);
    }
}
