#pragma once
// The power-up: whether it is armed, and the cross blast that clears the touched
// piece's row and column in a wave spreading outward.
#include <map>
#include <vector>

#include "core/IManager.h"
#include "core/IProps.h"
#include "core/PropType.h"

class Item;
class ItemController;

class PropManager : public IManager, public IProps {
  public:
    void Init() override;

    PropType NowPropType() const override { return mNowPropType; }
    void SetNowPropType(PropType type) override { mNowPropType = type; }
    // Given by the facade after the initialisation pass.
    void SetItems(std::vector<Item*>* items) { mItems = items; }
    void SetItemController(ItemController* controller) { mItemController = controller; }

    // Prop1 with at least 6 charge units; the second argument changes nothing.
    bool CanUseProp(PropType type, bool isShowTxtHint) const override;
    // The power-up's own tutorial runs: the answer of its button's layer, which shows it.
    bool IsTutorial() const override;
    // Nothing but the touched group's release without a full charge.
    void UserProp1(Item* item) override;

  private:
    PropType mNowPropType = PropType::None;
    std::vector<Item*>* mItems = nullptr;
    ItemController* mItemController = nullptr;
    std::map<int, std::vector<Item*>> mDeleteItems;  // distance from the touched piece -> pieces
};
