#pragma once
// One row of a recycled list (ScrollContent): the data index it shows, -1 while free.
#include "engine/scene/Component.h"

class ScrollContent;

class ScrollItem : public engine::ComponentOf<ScrollItem> {
  public:
    ScrollItem() = default;
    // A copy for a new instance belongs to no list yet.
    ScrollItem(const ScrollItem& o) : engine::ComponentOf<ScrollItem>(o) {}

    int Index() const { return _index; }
    // Moves the row to the place of `index` in its list, names it by the index, and for an
    // index of 0 or more has the list's row callback fill it. A freed row (-1) keeps its
    // content and goes to the place of -1 (one line before the first).
    void SetIndex(int index);

    ScrollContent* _scrollContent = nullptr;

  private:
    int _index = -1;
};
