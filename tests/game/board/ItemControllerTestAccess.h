#pragma once
// The board's private rules, reached by tests that check them one at a time on a real
// board (the linking rules, the row's numbers, bubbles, stars).
#include <vector>

#include "board/ItemController.h"

class ItemControllerTestAccess {
  public:
    static bool ConnectItem(ItemController& c, int a, int b) { return c.ConnectItem(a, b); }
    static bool CreateBubble(ItemController& c, std::vector<int> indices) {
        return c.CreateBubble(indices);
    }
    static std::vector<int> RowNumbers(ItemController& c) {
        std::vector<int> nums;
        c.GetCreateRowItemNums(nums);
        return nums;
    }
    // A game where the 15 screen has not been shown yet (a continued game with a 15 or
    // more never shows it).
    static void SetCanShow15UI(ItemController& c, bool v) { c.mCanShow15UI = v; }
};
