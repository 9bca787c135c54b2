/*
 * Builds the notice from its template, pops its parts in and lets either button dismiss it. Both
 * handlers wait for mCanClick, so a tap before then does nothing.
 */
#include "InternetOffUI.h"

#include "services/SDKManager.h"
#include "ui/LayerText.h"

void InternetOffUI::CreateObject() {
    if (!CreateRoot("InternetOffUI")) {
        return;
    }
    WireButton("CloseBtn", [this] { Close(); });
    WireButton("SetBtn", [this] { GotoSet(); });
    for (const char* p : {"Bg", "Text", "SetBtn", "CloseBtn"}) {
        mActionTransforms.push_back(Need(p));
    }
    SetText("Bg/Text (1)", layer_text::Get(29));
    SetText("Text", layer_text::Get(26));
    SetText("SetBtn/Txt", layer_text::Get(27));
    layer_text::CentreIconAndLabel(mRoot, "SetBtn/Image", "SetBtn/Txt");
    FinishCreate();
}

void InternetOffUI::AfterShow() {
    IUiBase::AfterShow();
    PopIn();
}

void InternetOffUI::Close() {
    if (!mCanClick) {
        return;
    }
    HideLayer();
}

void InternetOffUI::GotoSet() {
    if (!mCanClick) {
        return;
    }
    // The notice is dismissed as well, so the player does not find it still open on coming back.
    SDKManager::GotoSet();
    HideLayer();
}
