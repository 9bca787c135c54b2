#pragma once
// Base of every layer: one scene object made from a template under the UI canvas on
// the first show, then only shown and hidden. One click gate (mCanClick) and one
// pop-in animation for all layers.
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"

class GameFacade;
class ILayers;

class IUiBase {
  public:
    // The owning layer manager (UiManager); the facade is taken from it.
    explicit IUiBase(ILayers* manager);
    virtual ~IUiBase() = default;

    // Every frame, shown or not.
    virtual void Update() {}
    // Loads the template, creates it under the UI canvas, finds children, wires buttons,
    // fills mActionTransforms, sets texts, and finally sets mIsCreateObject.
    virtual void CreateObject() = 0;
    // Base: every node of mActionTransforms gets scale 0.
    virtual void BeforeShow();
    // Base: root to the front, clicks allowed, the last show's animations killed.
    virtual void AfterShow();
    // Base: clicks refused.
    virtual void AfterHide();

    void ShowLayer();
    void HideLayer();
    bool IsShow() const { return mIsShow && mIsCreateObject; }
    // The layer's scene object exists (its first show made it from a sound template).
    bool IsCreateObject() const { return mIsCreateObject; }
    bool CanBackToClose() const { return mIsBackToClose && mIsShow; }
    void SetIsBackToClose(bool v) { mIsBackToClose = v; }
    void SetIsCreateObject(bool v) { mIsCreateObject = v; }
    engine::Node* Root() const { return mRoot; }

  protected:
    // The children of mActionTransforms grow in one after another, 0.1 s apart.
    void PopIn();

    // ---- building the scene object in CreateObject
    // Makes the template `name` under the UI canvas and keeps it as mRoot; false (logged)
    // when the template is missing or broken.
    bool CreateRoot(const std::string& name);
    // The node at `path` under mRoot. A missing one is logged and makes FinishCreate fail.
    engine::Node* Need(const std::string& path);
    // The component of the node at `path`; a missing node or component counts as missing.
    template <class T>
    T* NeedComponent(const std::string& path) {
        engine::Node* n = Need(path);
        T* c = n != nullptr ? n->GetComponent<T>() : nullptr;
        if (n != nullptr && c == nullptr) {
            MarkMissing(path);
        }
        return c;
    }
    // Wires the Button at `path` to `handler`; a missing button counts as missing.
    void WireButton(const std::string& path, std::function<void()> handler);
    // Sets the text of the Text at `path` (an empty string for an empty table line).
    void SetText(const std::string& path, const std::string& text);
    // Ends CreateObject: with every needed node found, sets mIsCreateObject; else the
    // half-made root is removed and the layer stays not created.
    bool FinishCreate();
    // Increases at every show: a callback started by an earlier show compares its number
    // with this and does nothing when they differ.
    unsigned ShowNumber() const { return mShowNumber; }

    GameFacade* mGameFacade = nullptr;
    ILayers* mUiManager = nullptr;
    engine::Node* mRoot = nullptr;
    bool mCanClick = false;
    std::vector<engine::Tween> mActions;
    std::vector<engine::Node*> mActionTransforms;
    bool mIsBackToClose = false;
    bool mIsCreateObject = false;
    bool mIsShow = false;

  private:
    void MarkMissing(const std::string& path);

    std::string mTemplateName;
    std::vector<std::string> mMissing;
    unsigned mShowNumber = 0;
};
