#pragma once
// The board's invariants, checked from outside (the simulator's bot runs it after every
// frame, tests after every step): links symmetric and between adjacent cells, groups of
// at most 4, one piece per cell (except a piece moving down into the equal piece it is
// merging with), each piece's row, column and index consistent, nothing off the board
// but the entering row, no equal ordinary numbers inside one group, and every piece in
// Merging held by its new-number pop or by a piece still moving down into it.
#include <string>
#include <vector>

class Item;

namespace board {

// One line per violation; empty when the board is sound.
std::string CheckBoardInvariants(const std::vector<Item*>& items);

// The board as text, top row first, for failure reports: each cell shows its number
// (B a bubble, * a star, . empty), followed by one line per piece with its state and links.
std::string DescribeBoard(const std::vector<Item*>& items);

}  // namespace board
