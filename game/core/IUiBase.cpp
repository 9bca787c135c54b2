#include "core/IUiBase.h"

#include "core/ILayers.h"
#include "engine/scene/Node.h"

IUiBase::IUiBase(ILayers* manager)
    : mGameFacade(manager != nullptr ? manager->gameFacade() : nullptr), mUiManager(manager) {}

void IUiBase::BeforeShow() {
    for (engine::Node* n : mActionTransforms) {
        if (n != nullptr) {
            n->SetLocalScale({0.0f, 0.0f, 0.0f});
        }
    }
}

void IUiBase::AfterShow() {
    if (mRoot != nullptr) {
        mRoot->SetAsLastSibling();
    }
    mCanClick = true;
    for (auto& t : mActions) {
        t.Kill(false);
    }
    mActions.clear();
}

void IUiBase::AfterHide() {
    mCanClick = false;
}

void IUiBase::ShowLayer() {
    mIsShow = true;
    if (mRoot == nullptr) {
        CreateObject();
    }
    BeforeShow();
    if (mRoot != nullptr && !mRoot->ActiveSelf()) {
        mRoot->SetActive(true);
    }
    AfterShow();
}

void IUiBase::HideLayer() {
    if (!mIsShow) {
        return;
    }
    mIsShow = false;
    if (mRoot == nullptr) {
        CreateObject();
    }
    if (mRoot != nullptr && mRoot->ActiveSelf()) {
        mRoot->SetActive(false);
    }
    AfterHide();
}

void IUiBase::PopIn() {
    for (size_t i = 0; i < mActionTransforms.size(); ++i) {
        engine::Node* n = mActionTransforms[i];
        if (n == nullptr) {
            continue;
        }
        engine::Tween seq = engine::tween::Sequence();
        seq.AppendInterval(0.1f * static_cast<float>(i))
            .Append(
                engine::tween::Scale(n, engine::Vec3::One(), 0.6f).SetEase(engine::Ease::OutBack))
            .SetLink(n);
        mActions.push_back(seq);
    }
}
