#pragma once
// What the rest of the game asks of the facade itself (GameFacade): its canvases, its
// two flags, and the two operations that add steps of their own to the managers'.
namespace engine {
class Node;
}
class GameFacade;
class Item;

class IShell {
  public:
    virtual ~IShell() = default;
    // The facade as the managers' and layers' `mFacade`/`mGameFacade` hold it (opaque
    // below the shell); none without one.
    virtual GameFacade* Facade() = 0;
    virtual engine::Node* UICanvas() const = 0;
    virtual engine::Node* GameCanvas() const = 0;
    virtual bool IsFirstFetchOpenAd() const = 0;
    virtual void SetIsFirstFetchOpenAd(bool v) = 0;
    virtual bool IsAndroidClickHome() const = 0;
    virtual void SetIsAndroidClickHome(bool v) = 0;
    // Hides the power-up mask, blasts around `item`, disarms the power-up; nothing
    // without a piece.
    virtual void UserProp1(Item* item) = 0;
    // Starts the power-up tutorial when the first power-up is fully charged.
    virtual void CheckPropTutorial() = 0;
};
