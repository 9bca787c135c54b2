#pragma once
// The board's manager: the piece list and pool, set-up and new rows, the frame update
// with its settled-frame cycle, merges, scoring, bubbles, milestones, game over and
// the revive clean-up, and the touch selection.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/IBoard.h"
#include "core/IManager.h"
#include "engine/base/Math.h"

namespace engine {
class Node;
class Template;
}  // namespace engine
class Item;
class IItemView;
class IItemEffect;
class IGameTutorial;
class ILayers;

class ItemController : public IManager, public IBoard {
  public:
    ItemController();
    ~ItemController() override;

    void Init() override;
    void Update() override;

    // ---- the board store
    static std::vector<Item*>& Items() { return mItems; }
    Item* GetItemByPosIndex(int index) const;
    void DeleteItem(Item* item);
    void DeleteAllItems() override;
    void ClearVisit();
    void GetItemNeighbors(Item* item, std::vector<Item*>& list);
    void RefreshAllNeighbors();
    void UnlockTwoItem(Item* a, Item* b);
    void ItemNeighborMove(Item* item, engine::Vec3 pos);

    // ---- set-up and rows
    void CreateItemsByReplay() override;
    void CreateItemsByLastGame() override;
    void CreateItemsByTutorial() override;
    void HideTutorial() override;
    void EnterEffects(std::function<void()> callback) override;
    void CheckCanCreateRowItems();
    void CreateRowItems() override;

    // ---- play
    bool IsItemAllIdle() const override;
    bool MergeItem(Item* item1, Item* item2);
    void AfterAllFalldown() { mAfterFalldown = true; }
    void SetAfterCheckMergeTo20() { mAfterCheckMergeTo20 = true; }
    bool ItemsFalldown(std::vector<Item*>& list);
    void CheckRemoveBubble();
    void GameOver();
    void GameOverEffect(std::function<void()> callback) override;
    void AfterContinue();

    // ---- touch
    Item* SelectItem(engine::Vec3 worldPoint);
    void DragToPosition(engine::Vec3 worldPoint);
    void MoveEnd();
    Item* selectItem() const { return mSelectItem; }

    // ---- power-up
    engine::Vec3 GetItemPosByPropTutorial() const override;

    // ---- parts and flags (the effects, the simulator's dump and tests read them)
    IItemEffect* itemEffect() const { return mItemEffect.get(); }
    IItemView* itemView() const { return mItemView.get(); }
    IGameTutorial* gameTutorial() const { return mGameTutorial.get(); }
    bool AfterFalldownFlag() const { return mAfterFalldown; }
    bool CanCreateRowItemsFlag() const { return mCanCreateRowItems; }
    bool AfterCheckMergeTo20Flag() const { return mAfterCheckMergeTo20; }
    bool CanShow20UI() const { return mCanShow20UI; }
    bool CanShow15UI() const { return mCanShow15UI; }
    int ComboCount() const { return mComboCount; }
    // Merges made since the controller was created (statistics for the simulator).
    int64_t MergeCount() const { return mMergeCount; }
    // The revive's half-second wait before the board moves down (the board is busy).
    bool IsReviving() const { return mIsReviving; }
    // Expires with the controller (delayed actions on the board watch it).
    std::weak_ptr<int> AliveToken() const { return mAlive; }

  private:
    friend class ItemControllerTestAccess;

    Item* CreateItem(int posIndex, int num);
    void CreateItemByPosAndNum(const std::vector<std::pair<int, int>>& posAndNum);
    void RefreshBestNumber();
    bool ConnectItem(int posIndex1, int posIndex2);
    bool CreateBubble(std::vector<int>& indices);
    void CreateChessBoard();
    void AddConnectLineByNewGame();
    void CreateBubbleByNewGame();
    void RunCreateRowItems();
    void GetCreateRowItemNums(std::vector<int>& nums);
    void AddConnectLineByCreate(const std::vector<Item*>& row);
    void CreateBubbleByNewRow();
    void RandomItemSetToPropStar(const std::vector<Item*>& row);
    void AllFalldown();
    // The milestone check: the normal game's 15 and 20s, or the daily game's targets.
    void CheckMergeTo20();
    // The 15 screen, the first time a 15 is on the board in this game; true if shown.
    bool ShowFifteenOnce();
    // Normal game: the 15 screen once (the 20s wait), else every 20 leaves the board.
    void CheckNormalMilestones();
    // The first 20 unlocks the daily mode.
    void UnlockDailyMode();
    // Daily game: the 15 screen once, and every piece of the day's target leaves.
    void CheckDailyTargets();
    // The board's non-bubble pieces with that number, in list order.
    static std::vector<Item*> PiecesOf(int number);
    // 20s in a normal game, the day's target pieces in a daily one.
    bool HasMilestonePieces() const;
    void AddScore(int n, int combo);
    bool CheckGameOver() const;
    // Takes the pieces off the board (vibrating once) and notes their cells.
    void RemoveItemsToCollect(const std::vector<Item*>& pieces, std::vector<int>& cells);
    // Flies a copy of each cell's piece with `sprite` to the HUD; `arrive` runs per copy,
    // `last` once after the last one.
    void FlyCopies(const std::vector<int>& cells, const std::string& sprite,
                   std::function<void()> arrive, std::function<void()> last);
    void DropSelectedAndClear();
    void AfterContinueMoveDown();

    static inline std::vector<Item*> mItems;
    std::vector<Item*> mDeleteItems;
    std::vector<std::unique_ptr<Item>> mAllItems;  // owns every piece ever made

    ILayers* mUiManager = nullptr;                    // the registered layer manager, or none
    engine::Node* mItemParent = nullptr;              // the view's "Items"
    std::shared_ptr<engine::Template> mItemTemplate;  // the view's piece template
    std::unique_ptr<IItemView> mItemView;
    std::unique_ptr<IItemEffect> mItemEffect;
    std::unique_ptr<IGameTutorial> mGameTutorial;
    bool mAfterFalldown = false;
    bool mCanCreateRowItems = false;
    bool mAfterCheckMergeTo20 = false;
    bool mCanShow20UI = true;
    bool mCanShow15UI = true;
    Item* mSelectItem = nullptr;
    int mComboCount = 0;
    int64_t mMergeCount = 0;
    bool mIsReviving = false;
    std::shared_ptr<int> mAlive = std::make_shared<int>(0);  // delayed actions watch it
};
