#pragma once
// Base of every layer: one scene object made from a template under the UI canvas on
// the first show, then only shown and hidden. One click gate (mCanClick) and one
// pop-in animation for all layers.
#include <vector>

#include "engine/tween/Tween.h"

namespace engine {
class Node;
}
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
    bool CanBackToClose() const { return mIsBackToClose && mIsShow; }
    void SetIsBackToClose(bool v) { mIsBackToClose = v; }
    void SetIsCreateObject(bool v) { mIsCreateObject = v; }
    engine::Node* Root() const { return mRoot; }

  protected:
    // The children of mActionTransforms grow in one after another, 0.1 s apart.
    void PopIn();

    GameFacade* mGameFacade = nullptr;
    ILayers* mUiManager = nullptr;
    engine::Node* mRoot = nullptr;
    bool mCanClick = false;
    std::vector<engine::Tween> mActions;
    std::vector<engine::Node*> mActionTransforms;
    bool mIsBackToClose = false;
    bool mIsCreateObject = false;
    bool mIsShow = false;
};
