/*
 * Runs the life of a layer: its scene object is built on the first show, then switched on and off.
 * A derived CreateObject is expected to call CreateRoot, look up its nodes, and end with
 * FinishCreate; lookups that fail are collected on the way, so one log line names them all.
 * Showing runs BeforeShow, activation and AfterShow in that order.
 */
#include "core/IUiBase.h"

#include "core/ILayers.h"
#include "core/Seams.h"
#include "engine/base/Log.h"
#include "engine/scene/Graphic.h"
#include "engine/scene/TemplateReader.h"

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
    // Without the kill, a pop-in left from an earlier show would go on scaling the same nodes.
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
    ++mShowNumber;
    if (mRoot == nullptr) {
        CreateObject();
    }
    // The show is undone here, but mShowNumber stays raised. A null root makes the next show try
    // to build again.
    if (!mIsCreateObject || mRoot == nullptr) {
        // A missing or broken template: the layer stays away and play goes on.
        engine::Log::Error("ShowLayer: layer " + mTemplateName + " could not be created");
        mIsShow = false;
        return;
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
    // Hiding raises the number too, so callbacks started before the hide no longer match.
    ++mShowNumber;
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
        // The delay follows the index, so node 3 starts at 0.3 s and ends at 0.9 s; a null entry
        // leaves its slot empty instead of moving later nodes forward.
        seq.AppendInterval(0.1f * static_cast<float>(i))
            .Append(
                engine::tween::Scale(n, engine::Vec3::One(), 0.6f).SetEase(engine::Ease::OutBack))
            .SetLink(n);
        mActions.push_back(seq);
    }
}

bool IUiBase::CreateRoot(const std::string& name) {
    mTemplateName = name;
    // Drops paths recorded by an earlier failed attempt, which would otherwise make this one fail
    // too.
    mMissing.clear();
    engine::Node* canvas = seams::Shell().UICanvas();
    auto tpl = seams::Assets().LoadAsset<engine::Template>(name);
    if (tpl == nullptr || canvas == nullptr) {
        engine::Log::Error("CreateObject: no template " + name);
        return false;
    }
    mRoot = engine::Instantiate(tpl.get(), canvas);
    if (mRoot == nullptr) {
        engine::Log::Error("CreateObject: template " + name + " could not be made");
        return false;
    }
    return true;
}

void IUiBase::MarkMissing(const std::string& path) {
    mMissing.push_back(path);
}

engine::Node* IUiBase::Need(const std::string& path) {
    engine::Node* n = mRoot != nullptr ? mRoot->Find(path) : nullptr;
    if (n == nullptr) {
        MarkMissing(path);
    }
    return n;
}

void IUiBase::WireButton(const std::string& path, std::function<void()> handler) {
    if (auto* b = NeedComponent<engine::Button>(path)) {
        b->AddListener(std::move(handler));
    }
}

void IUiBase::SetText(const std::string& path, const std::string& text) {
    if (auto* t = NeedComponent<engine::Text>(path)) {
        t->text = text;
    }
}

bool IUiBase::FinishCreate() {
    if (mRoot == nullptr) {
        return false;
    }
    if (!mMissing.empty()) {
        std::string list;
        for (const std::string& m : mMissing) {
            list += (list.empty() ? "" : ", ") + m;
        }
        engine::Log::Error("CreateObject: template " + mTemplateName + " lacks " + list);
        // These pointers lead into the tree about to be destroyed, and BeforeShow would otherwise
        // touch them.
        mActionTransforms.clear();
        mRoot->SetActive(false);
        engine::Node::Destroy(mRoot);
        mRoot = nullptr;
        return false;
    }
    mIsCreateObject = true;
    return true;
}
