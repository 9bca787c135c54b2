/*
 * Shows a notice whose words and picture are chosen at each call to ShowLayer; the OK button
 * closes it.
 */
#include "InfoUI.h"

#include "engine/scene/Graphic.h"
#include "engine/scene/Node.h"
#include "ui/LayerText.h"

void InfoUI::CreateObject() {
    if (!CreateRoot("InfoUI")) {
        return;
    }
    WireButton("OKBtn", [this] { Close(); });
    for (const char* p : {"Bg", "title", "content", "Img", "OKBtn"}) {
        mActionTransforms.push_back(Need(p));
    }
    mImg = Need("Img");
    mTitle = NeedComponent<engine::Text>("title");
    mContent = NeedComponent<engine::Text>("content");
    if (mContent != nullptr) {
        // Remembered once, because ShowLayer moves the text and needs the original height to put
        // it back.
        mContentY = mContent->GetNode()->LocalPosition().y;
    }
    SetText("OKBtn/Text", layer_text::Get(39));
    FinishCreate();
}

void InfoUI::ShowLayer(const std::string& title, const std::string& content, bool isShowImg) {
    IUiBase::ShowLayer();
    // Creation can fail, and the pointers used below would then be null.
    if (!IsCreateObject()) {
        return;
    }
    mTitle->text = title;
    mContent->text = content;
    mImg->SetActive(isShowImg);
    // Without the picture the text takes the middle of the panel.
    engine::Node* c = mContent->GetNode();
    const engine::Vec3 p = c->LocalPosition();
    // With the picture at 100 and the text at -50, the text alone goes to 25.
    const float middle = (mImg->LocalPosition().y + mContentY) / 2.0f;
    c->SetLocalPosition({p.x, isShowImg ? mContentY : middle, p.z});
}

void InfoUI::AfterShow() {
    IUiBase::AfterShow();
    PopIn();
}

void InfoUI::Close() {
    if (!mCanClick) {
        return;
    }
    HideLayer();
}
