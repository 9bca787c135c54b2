#pragma once
// The greedy bot's own model of the board: 6 x 8 cells of numbers with links, and the
// moves a finger can make on it (drag a group cell by cell; slide a member onto an equal
// piece to merge; release, so that everything falls and resting groups on equal numbers
// merge downward; bubbles with no ordinary partner pop; 20s leave). It is a simplified
// copy of the rules, good enough to rank moves; the real board decides what happens.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace bot {

inline constexpr int kCols = 6;
inline constexpr int kRows = 8;
inline constexpr int kCells = kCols * kRows;
inline constexpr int kEmpty = 0;
inline constexpr int kBubble = 100;
inline constexpr int kStar = -10;
inline constexpr int kTwenty = 20;

inline constexpr int RowOf(int cell) {
    return cell / kCols;
}
inline constexpr int ColOf(int cell) {
    return cell % kCols;
}

enum class Dir : uint8_t { Up, Down, Left, Right };

// What a move did, summed over its steps and the settling after it.
struct Outcome {
    int merges = 0;
    int64_t mergeValue = 0;  // sum over merges of the square of the number made
    int highest = 0;         // highest number made
    int twenties = 0;        // 20s that left the board
    int starPairs = 0;
    bool pressedGone = false;  // the held piece merged away: the drag is over
};

using Mask = uint64_t;  // one bit per cell

class BotBoard {
  public:
    void Clear();
    void Put(int cell, int number);
    // Links two orthogonally adjacent cells (ignored otherwise).
    void Link(int a, int b);

    int At(int cell) const { return mNum[static_cast<std::size_t>(cell)]; }
    bool operator==(const BotBoard&) const = default;
    bool Linked(int a, int b) const;
    // Linked to the piece to the right of / above `cell` (the planner's hot path: no checks).
    bool LinkedRight(int cell) const { return ((mRight >> cell) & 1) != 0; }
    bool LinkedUp(int cell) const { return ((mUp >> cell) & 1) != 0; }
    // The group of the piece at `cell` (itself and everything reachable over links).
    Mask Group(int cell) const;
    Mask Occupied() const { return mOcc; }
    int Count() const;
    // Height of each column: one more than the row of its highest piece (0 when empty).
    int ColumnHeight(int col) const;
    int MaxHeight() const;

    // Drags the group of the piece at `*held` one cell in `dir`. False (board unchanged)
    // when some member would leave the board or run into a piece it cannot merge with.
    // Members that reach an equal piece merge into it; pieces that lose their support
    // drop at once, as they do under a finger. `*held` follows the held piece.
    bool Step(int* held, Dir dir, Outcome* out);
    // The finger lets go: falls, merges on landing, freed bubbles, 20s leaving, until
    // nothing changes.
    void Settle(Outcome* out);
    // The power-up's blast on `cell`: its row and column are cleared.
    void Blast(int cell);

  private:
    static bool Mergeable(int a, int b) { return a == b && a != kBubble && a != kEmpty; }
    static bool Adjacent(int a, int b);
    static int Shift(int cell, Dir dir);
    // Every write of a cell goes here, so that the occupied mask follows the numbers.
    void Set(int cell, int number);
    void MergeInto(int from, int into, Outcome* out);
    void Unlink(int cell);
    void Remove(int cell);
    // Drops every group outside `held` as far as it goes.
    void Gravity(Mask held);
    bool LandingMerges(Outcome* out);
    // The group around the cells of `seed`, found with whole-board shifts of the links.
    Mask Spread(Mask seed) const;
    bool FreeBubbles();
    bool RemoveTwenties(Outcome* out);

    std::array<int, kCells> mNum{};
    // Links as masks (the planner's hot loops are bit operations on them): a bit at a cell
    // linked to its right neighbour, and at a cell linked to the one above.
    Mask mRight = 0;
    Mask mUp = 0;
    Mask mOcc = 0;  // a bit at each cell with a piece
};

// The greedy policy's choice: a path of cells for the finger (the first is pressed), or
// the power-up on one cell.
struct PlannedMove {
    bool prop = false;
    std::vector<int> path;
    int propCell = -1;
    int64_t value = 0;
    Outcome predicted;  // what the model expects of the move itself
};

struct GreedyConfig {
    int lookAheadWidth = 4;      // best first moves whose follow-ups are searched
    int openingWidth = 24;       // the same when no first move merges anything
    int64_t shuffleMargin = 50;  // gain a move without a merge must promise over waiting
    bool propReady = false;      // the power-up is charged
};

// Scores every legal move of the board (with a second move searched for the best few)
// and returns the best; false when nothing can move, or no move is better than waiting.
bool PlanGreedy(const BotBoard& board, const GreedyConfig& cfg, PlannedMove* out);

// The value of a board at rest (higher is better): low and with equal pairs in reach.
int64_t Evaluate(const BotBoard& board);

}  // namespace bot
