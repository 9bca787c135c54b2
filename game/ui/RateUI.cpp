/*
 * Turns a star press into one of two paths, a feedback mail for a low rating or the rating service
 * for a high one. Both light the stars, play the click and hide the dialog before calling out.
 * BeforeShow sets the texts again and clears the stars left lit by the last show.
 */
#include "RateUI.h"

#include <string>

#include "assets/AudioManager.h"
#include "engine/scene/Node.h"
#include "record/RuntimeParam.h"
#include "services/SDKManager.h"
#include "ui/LayerText.h"

namespace {
void PlayClick() {
    if (AudioManager* audio = AudioManager::Instance()) {
        audio->PlaySound(3);
    }
}
}  // namespace

void RateUI::CreateObject() {
    if (!CreateRoot("RateUI")) {
        return;
    }
    WireButton("Star1", [this] { Star1(); });
    WireButton("Star2", [this] { Star2(); });
    WireButton("Star3", [this] { Star3(); });
    WireButton("Star4", [this] { Star4(); });
    WireButton("Star5", [this] { Star5(); });
    WireButton("Next", [this] { Close(); });
    for (const char* p :
         {"Bg", "Title", "Text", "Star1", "Star2", "Star3", "Star4", "Star5", "Next"}) {
        mActionTransforms.push_back(Need(p));
    }
    for (int i = 0; i < 5; ++i) {
        mStarImages[i] = Need("Star" + std::to_string(i + 1) + "/Image");
    }
    SetTexts();
    FinishCreate();
}

void RateUI::SetTexts() {
    SetText("Title", layer_text::Get(10));
    std::string body = layer_text::Get(11);
    // A line break can stand in the text as a backslash and an n; each such pair becomes one
    // newline. The search resumes just past it, so two pairs in a row are both found.
    for (size_t at = body.find("\\n"); at != std::string::npos; at = body.find("\\n", at + 1)) {
        body.replace(at, 2, "\n");
    }
    SetText("Text", body);
    SetText("Next/Text", layer_text::Get(12));
}

void RateUI::BeforeShow() {
    IUiBase::BeforeShow();
    SetTexts();
    LightStars(0);
}

void RateUI::AfterShow() {
    IUiBase::AfterShow();
    PopIn();
}

void RateUI::LightStars(int n) {
    for (int i = 0; i < 5; ++i) {
        if (mStarImages[i] != nullptr) {
            // With n = 3, indexes 0 to 2 light up and 3 and 4 go dark; n = 0 clears the row.
            mStarImages[i]->SetActive(i < n);
        }
    }
}

int RateUI::LitStars() const {
    int n = 0;
    for (engine::Node* s : mStarImages) {
        n += s != nullptr && s->ActiveSelf() ? 1 : 0;
    }
    return n;
}

void RateUI::LowStars(int n) {
    if (!mCanClick) {
        return;
    }
    LightStars(n);
    RuntimeParam::GetInstance().SetRateOff(true);
    PlayClick();
    HideLayer();
    SDKManager::Email("");
}

void RateUI::HighStars(int n) {
    if (!mCanClick) {
        return;
    }
    LightStars(n);
    PlayClick();
    HideLayer();
    SDKManager::Rate();
}

void RateUI::Close() {
    if (!mCanClick) {
        return;
    }
    // The rate-off flag is left as it was, unlike after a low rating.
    PlayClick();
    HideLayer();
}
