#pragma once
// What the rest of the game asks of the power-up (PropManager).
#include "core/PropType.h"

class Item;

class IProps {
  public:
    virtual ~IProps() = default;
    virtual PropType NowPropType() const = 0;
    virtual void SetNowPropType(PropType type) = 0;
    virtual bool CanUseProp(PropType type, bool isShowTxtHint) const = 0;
    // The power-up's own tutorial runs.
    virtual bool IsTutorial() const = 0;
    // The cross blast around `item` (a board piece; nothing for none).
    virtual void UserProp1(Item* item) = 0;
};
