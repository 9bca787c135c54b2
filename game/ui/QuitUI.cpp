/*
 * Asks whether to leave the program: CreateObject binds the two answers, AfterShow plays the entry
 * animation, and either answer is ignored while mCanClick is false.
 */
#include "QuitUI.h"

#include "engine/app/Application.h"
#include "ui/LayerText.h"

void QuitUI::CreateObject() {
    if (!CreateRoot("QuitUI")) {
        return;
    }
    WireButton("ContinueBtn", [this] { Close(); });
    WireButton("QuitBtn", [this] { Quit(); });
    for (const char* p : {"Bg", "Text", "ContinueBtn", "QuitBtn"}) {
        mActionTransforms.push_back(Need(p));
    }
    SetText("Bg/Text", layer_text::Get(15));
    SetText("Text", layer_text::Get(13));
    SetText("ContinueBtn/Text", layer_text::Get(3));
    SetText("QuitBtn/Text", layer_text::Get(14));
    FinishCreate();
}

void QuitUI::AfterShow() {
    IUiBase::AfterShow();
    PopIn();
}

void QuitUI::Close() {
    if (!mCanClick) {
        return;
    }
    HideLayer();
}

void QuitUI::Quit() {
    if (!mCanClick) {
        return;
    }
    // The layer isn't hidden first; the request goes straight to the application.
    engine::Application::Quit();
}
