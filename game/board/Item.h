#pragma once
// One piece of the board: a number (1 and up, 100 a bubble, -10 a power-up star), its
// cell, its links to orthogonal neighbours, its group, and its state machine. A piece
// owns one scene object made from the piece template; pieces are pooled, never deleted
// during play.
#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "board/ItemStateType.h"
#include "engine/base/Math.h"

namespace engine {
class Node;
class Image;
class Template;
}  // namespace engine
class ItemController;
class ItemStateControl;

// Drag limits in board units: the lines the piece's edges may reach (the board's outer
// edges until a neighbour is nearer).
struct DragBorder {
    float top = 0.0f;
    float bottom = 0.0f;
    float left = 0.0f;
    float right = 0.0f;
};

class Item {
  public:
    static constexpr int PropStarNumber = -10;
    static constexpr int BubbileID = 100;
    // The highest ordinary number: the last piece sprite, far beyond what play reaches.
    static constexpr int HighestNumber = 60;
    // A number a piece can hold: 1 to HighestNumber, a bubble or a star.
    static constexpr bool CanHoldNumber(int num) {
        return (num >= 1 && num <= HighestNumber) || num == BubbileID || num == PropStarNumber;
    }

    Item(ItemController* controller, engine::Node* parent, std::shared_ptr<engine::Template> tpl,
         int posIndex, int num, std::vector<Item*>* items);
    ~Item();
    Item(const Item&) = delete;
    Item& operator=(const Item&) = delete;

    void Init(int posIndex, int num, bool isBubble);
    // Cell by index: index, row and column, the scene position and Position.
    void SetPosition(int posIndex);
    void SetToBubble(bool isBubble);
    void SetConnect(Item* other);
    void RefreshNeighbors();
    // Per-frame step (the controller calls it): the state machine, then the bubble pulse.
    void Update();
    void SetItemState(ItemStateType type);
    bool FallDown();
    // This piece moves down into `other` (FalldownMerge), which waits for it (Merging).
    void SetFalldownMerge(Item* other);
    void DragToPosition(engine::Vec3 pos);
    bool SelectItem(engine::Vec3 worldPoint);
    void UseProp1Event(float delay);
    void SetToPropStar();
    void SetGameOverEffect(float delay, std::function<void()> callback);

    // ---- properties
    engine::Node* transform() const { return mTransform; }
    engine::Image* Img() const { return mImg; }
    std::vector<Item*>& Items() const { return *mItems; }
    DragBorder& MoveBorder() { return mMoveBorder; }
    // The board's outer limits (the drag limits before any neighbour is considered).
    void ResetMoveBorder();
    std::vector<Item*>& Neighbors() { return mNeighbors; }
    ItemStateType NowState() const;
    // The state machine (the states reach each other's hand-offs through it).
    ItemStateControl* StateControl() const { return mItemStateControl.get(); }
    int Number() const { return mNumber; }
    bool IsBubble() const { return mIsBubble; }
    bool IsPropStar() const { return mNumber == PropStarNumber; }
    int NeighborCount() const { return static_cast<int>(mNeighbors.size()); }
    engine::Vec3 Position() const { return mPosition; }
    void SetPosition(engine::Vec3 p) { mPosition = p; }
    int PosIndex() const { return mPosIndex; }
    void SetPosIndex(int v) { mPosIndex = v; }
    int Row() const { return mRow; }
    void SetRow(int v) { mRow = v; }
    int Col() const { return mCol; }
    void SetCol(int v) { mCol = v; }
    bool IsVisit() const { return mIsVisit; }
    void SetIsVisit(bool v) { mIsVisit = v; }
    void SetIsShow(bool show);  // ignored while the piece is in Delete

    // ---- merge hand-offs: who a piece in Merging or FalldownMerge is waiting for
    // The new-number pop holds the piece (now in Merging) until it hands it back.
    void HoldForPop();
    bool IsHeldByPop() const;
    // In Merging: the piece moving down to merge into this one, or none.
    Item* MergeMover() const;
    // In FalldownMerge: the piece this one moves down to merge into, or none.
    Item* MergePartner() const;

    // Counts the piece's lives: +1 at every Init (a pop must not hand back a piece that
    // has been merged again or recycled since it started).
    unsigned InitCount() const { return mInitCount; }

    // Links to the linked neighbour in each direction (symmetric).
    Item* ItemUp = nullptr;
    Item* ItemDown = nullptr;
    Item* ItemLeft = nullptr;
    Item* ItemRight = nullptr;

  private:
    void SetNumber(int num);
    void RefreshConnectLineSize();

    ItemController* mItemController = nullptr;
    engine::Node* mTransform = nullptr;
    engine::Image* mImg = nullptr;
    std::array<engine::Node*, 2> mConnectLines{};  // "ConnectLineUp", "ConnectLineLeft"
    std::vector<Item*>* mItems = nullptr;
    DragBorder mMoveBorder;
    engine::Vec3 mPosition;
    int mNumber = 0;
    int mPosIndex = 0;
    int mRow = 0;
    int mCol = 0;
    bool mIsVisit = false;
    std::vector<Item*> mNeighbors;
    bool mIsBubble = false;
    engine::Node* mBubbleImg = nullptr;
    bool mBubbleActionToBig = true;
    float mBubbleBigScale = 1.07f;
    float mBubbleIdleSpeed = 0.0025f;
    std::unique_ptr<ItemStateControl> mItemStateControl;
    // The piece's lives: +1 at every Init (a delayed action on a piece that has been
    // recycled since must not touch the new piece).
    unsigned mInitCount = 0;
    std::shared_ptr<int> mAlive = std::make_shared<int>(0);  // delayed actions watch it
    std::unique_ptr<engine::Node> mOwnedNode;                // only when no parent was given
};
