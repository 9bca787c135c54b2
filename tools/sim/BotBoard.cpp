#include "BotBoard.h"

#include <algorithm>
#include <bit>

namespace bot {
namespace {

constexpr Mask Bit(int cell) {
    return Mask{1} << cell;
}

// Cells of a mask, lowest first.
template <class F>
void ForEach(Mask m, F&& f) {
    while (m != 0) {
        int cell = std::countr_zero(m);
        m &= m - 1;
        f(cell);
    }
}

}  // namespace

// ---- the board

void BotBoard::Clear() {
    mNum.fill(kEmpty);
    mOcc = 0;
    mRight = 0;
    mUp = 0;
}

void BotBoard::Put(int cell, int number) {
    if (cell >= 0 && cell < kCells) {
        Set(cell, number);
    }
}

bool BotBoard::Adjacent(int a, int b) {
    if (a < 0 || b < 0 || a >= kCells || b >= kCells) {
        return false;
    }
    return (RowOf(a) == RowOf(b) && std::abs(a - b) == 1) || std::abs(a - b) == kCols;
}

void BotBoard::Link(int a, int b) {
    if (!Adjacent(a, b)) {
        return;
    }
    int lo = std::min(a, b);
    (std::abs(a - b) == 1 ? mRight : mUp) |= Bit(lo);
}

bool BotBoard::Linked(int a, int b) const {
    if (!Adjacent(a, b)) {
        return false;
    }
    int lo = std::min(a, b);
    return ((std::abs(a - b) == 1 ? mRight : mUp) & Bit(lo)) != 0;
}

Mask BotBoard::Group(int cell) const {
    if (cell < 0 || cell >= kCells || At(cell) == kEmpty) {
        return 0;
    }
    return Spread(Bit(cell));
}

Mask BotBoard::Spread(Mask seed) const {
    for (Mask g = seed;;) {
        const Mask next = g | ((g & mRight) << 1) | ((g >> 1) & mRight) | ((g & mUp) << kCols) |
                          ((g >> kCols) & mUp);
        if (next == g) {
            return g;
        }
        g = next;
    }
}

void BotBoard::Set(int cell, int number) {
    mNum[static_cast<size_t>(cell)] = number;
    if (number == kEmpty) {
        mOcc &= ~Bit(cell);
    } else {
        mOcc |= Bit(cell);
    }
}

int BotBoard::Count() const {
    return std::popcount(Occupied());
}

int BotBoard::ColumnHeight(int col) const {
    for (int row = kRows - 1; row >= 0; --row) {
        if (At(row * kCols + col) != kEmpty) {
            return row + 1;
        }
    }
    return 0;
}

int BotBoard::MaxHeight() const {
    int h = 0;
    for (int col = 0; col < kCols; ++col) {
        h = std::max(h, ColumnHeight(col));
    }
    return h;
}

int BotBoard::Shift(int cell, Dir dir) {
    switch (dir) {
        case Dir::Up:
            return cell + kCols < kCells ? cell + kCols : -1;
        case Dir::Down:
            return cell - kCols >= 0 ? cell - kCols : -1;
        case Dir::Left:
            return ColOf(cell) > 0 ? cell - 1 : -1;
        case Dir::Right:
            return ColOf(cell) < kCols - 1 ? cell + 1 : -1;
    }
    return -1;
}

void BotBoard::Unlink(int cell) {
    if (cell < 0 || cell >= kCells) {
        return;
    }
    Mask right = Bit(cell);
    Mask up = Bit(cell);
    if (ColOf(cell) > 0) {
        right |= Bit(cell - 1);
    }
    if (cell - kCols >= 0) {
        up |= Bit(cell - kCols);
    }
    mRight &= ~right;
    mUp &= ~up;
}

void BotBoard::Remove(int cell) {
    if (cell < 0 || cell >= kCells) {
        return;
    }
    Unlink(cell);
    Set(cell, kEmpty);
}

void BotBoard::MergeInto(int fromNumber, int into, Outcome* out) {
    // Both merging pieces leave their groups; a star pair charges the power-up and
    // leaves nothing behind.
    Unlink(into);
    if (fromNumber == kStar) {
        Remove(into);
        ++out->starPairs;
        return;
    }
    const int n = fromNumber + 1;
    if (into < 0 || into >= kCells) {
        return;
    }
    Set(into, n);
    ++out->merges;
    out->mergeValue += static_cast<int64_t>(n) * n;
    out->highest = std::max(out->highest, n);
}

// ---- moves

bool BotBoard::Step(int* held, Dir dir, Outcome* out) {
    const Mask group = Group(*held);
    if (group == 0) {
        return false;
    }
    Mask merging = 0;
    bool blocked = false;
    ForEach(group, [&](int m) {
        const int t = Shift(m, dir);
        if (t < 0) {
            blocked = true;
        } else if ((group & Bit(t)) == 0 && At(t) != kEmpty) {
            if (Mergeable(At(m), At(t))) {
                merging |= Bit(m);
            } else {
                blocked = true;
            }
        }
    });
    if (blocked) {
        return false;
    }
    // Lift the group off the board, then put down the members that do not merge, with
    // the links they keep among themselves.
    const Mask kept = group & ~merging;
    const Mask keptRight = mRight & kept & (kept >> 1);
    const Mask keptUp = mUp & kept & (kept >> kCols);
    std::array<int, kCells> num{};
    ForEach(group, [&](int m) { num[static_cast<size_t>(m)] = At(m); });
    ForEach(group, [&](int m) { Remove(m); });
    ForEach(kept, [&](int m) { Set(Shift(m, dir), num[static_cast<size_t>(m)]); });
    auto moved = [dir](Mask m) {
        switch (dir) {
            case Dir::Up:
                return m << kCols;
            case Dir::Down:
                return m >> kCols;
            case Dir::Left:
                return m >> 1;
            case Dir::Right:
                return m << 1;
        }
        return Mask{0};
    };
    mRight |= moved(keptRight);
    mUp |= moved(keptUp);
    ForEach(merging, [&](int m) { MergeInto(num[static_cast<size_t>(m)], Shift(m, dir), out); });
    if ((merging & Bit(*held)) != 0) {
        out->pressedGone = true;
        *held = Shift(*held, dir);
    } else {
        *held = Shift(*held, dir);
    }
    if (merging != 0) {
        FreeBubbles();
    }
    // What the finger still holds stays up; everything else drops at once.
    Gravity(out->pressedGone ? 0 : Group(*held));
    return true;
}

void BotBoard::Gravity(Mask held) {
    // Nothing falls unless some piece outside the finger's group has a gap under it.
    constexpr Mask kBottomRow = (Mask{1} << kCols) - 1;
    if ((mOcc & ~held & ~kBottomRow & ~(mOcc << kCols)) == 0) {
        return;
    }
    if ((mRight | mUp) == 0) {
        // Single pieces only: each column closes up, resting on the held pieces.
        for (int col = 0; col < kCols; ++col) {
            int floor = 0;
            for (int row = 0; row < kRows; ++row) {
                const int cell = row * kCols + col;
                if ((held & Bit(cell)) != 0) {
                    floor = row + 1;
                } else if (At(cell) != kEmpty) {
                    const int to = floor * kCols + col;
                    if (to != cell) {
                        Set(to, At(cell));
                        Set(cell, kEmpty);
                    }
                    ++floor;
                }
            }
        }
        return;
    }
    for (bool moved = true; moved;) {
        moved = false;
        Mask seen = held;
        // The groups in the order of their lowest cell, one bit search each.
        for (Mask after = ~Mask{0};;) {
            const Mask todo = mOcc & ~seen & after;
            if (todo == 0) {
                break;
            }
            const int cell = std::countr_zero(todo);
            after = ~Mask{0} << (cell + 1);  // cell is at most 47: the shift stays defined
            const Mask g = Spread(Bit(cell));
            seen |= g;
            // The group drops while no member is on the bottom row or above another piece.
            const Mask others = mOcc & ~g;
            int drop = 0;
            for (Mask at = g; (at & kBottomRow) == 0 && ((at >> kCols) & others) == 0;
                 at >>= kCols) {
                ++drop;
            }
            if (drop == 0) {
                continue;
            }
            const int shift = kCols * drop;
            // Lowest first: a member's new cell is below it, so never a member not yet moved.
            ForEach(g, [&](int m) {
                Set(m - shift, At(m));
                Set(m, kEmpty);
            });
            mRight = (mRight & ~g) | ((mRight & g) >> shift);
            mUp = (mUp & ~g) | ((mUp & g) >> shift);
            seen |= g >> shift;
            moved = true;
        }
    }
}

bool BotBoard::LandingMerges(Outcome* out) {
    if ((mRight | mUp) == 0) {
        // Single pieces only: the lowest piece resting on an equal one merges into it.
        for (int cell = kCols; cell < kCells; ++cell) {
            const int n = At(cell);
            if (n != kEmpty && Mergeable(n, At(cell - kCols))) {
                Remove(cell);
                MergeInto(n, cell - kCols, out);
                return true;
            }
        }
        return false;
    }
    Mask seen = 0;
    for (int cell = 0; cell < kCells; ++cell) {
        if (At(cell) == kEmpty || (seen & Bit(cell)) != 0) {
            continue;
        }
        const Mask g = Spread(Bit(cell));
        seen |= g;
        // The members resting on a piece of another group must all rest on equal numbers.
        Mask resting = 0;
        bool all = true;
        ForEach(g, [&](int m) {
            const int below = m - kCols;
            if (below >= 0 && At(below) != kEmpty && (g & Bit(below)) == 0) {
                resting |= Bit(m);
                all = all && Mergeable(At(m), At(below));
            }
        });
        if (resting == 0 || !all) {
            continue;
        }
        ForEach(resting, [&](int m) {
            const int n = At(m);
            Remove(m);
            MergeInto(n, m - kCols, out);
        });
        return true;
    }
    return false;
}

bool BotBoard::FreeBubbles() {
    if (std::find(mNum.begin(), mNum.end(), kBubble) == mNum.end()) {
        return false;  // most boards the planner tries have none
    }
    bool any = false;
    Mask seen = 0;
    for (int cell = 0; cell < kCells; ++cell) {
        if (At(cell) == kEmpty || (seen & Bit(cell)) != 0) {
            continue;
        }
        const Mask g = Spread(Bit(cell));
        seen |= g;
        bool onlyBubbles = true;
        ForEach(g, [&](int m) { onlyBubbles = onlyBubbles && At(m) == kBubble; });
        if (onlyBubbles) {
            ForEach(g, [&](int m) { Remove(m); });
            any = true;
        }
    }
    return any;
}

bool BotBoard::RemoveTwenties(Outcome* out) {
    bool any = false;
    for (int cell = 0; cell < kCells; ++cell) {
        if (At(cell) == kTwenty) {
            Remove(cell);
            ++out->twenties;
            any = true;
        }
    }
    return any;
}

void BotBoard::Settle(Outcome* out) {
    // Each round removes at least one piece, so 48 rounds always suffice.
    for (int round = 0; round <= kCells; ++round) {
        Gravity(0);
        bool changed = LandingMerges(out);
        changed = FreeBubbles() || changed;
        changed = RemoveTwenties(out) || changed;
        if (!changed) {
            return;
        }
    }
}

void BotBoard::Blast(int cell) {
    for (int c = 0; c < kCells; ++c) {
        if (RowOf(c) == RowOf(cell) || ColOf(c) == ColOf(cell)) {
            Remove(c);
        }
    }
}

// ---- the greedy policy

int64_t Evaluate(const BotBoard& b) {
    // One pass over the cells: heights, piece count, numbers and equal neighbours.
    int64_t v = 0;
    std::array<int, kCols> height{};
    std::array<int, 64> count{};
    int pieces = 0;
    int stars = 0;
    for (int c = 0; c < kCells; ++c) {
        const int n = b.At(c);
        if (n == kEmpty) {
            continue;
        }
        ++pieces;
        height[static_cast<size_t>(ColOf(c))] = RowOf(c) + 1;
        if (n > 0 && n < 64 && n != kBubble) {
            ++count[static_cast<size_t>(n)];
        } else if (n == kStar) {
            ++stars;
        }
        if (n == kBubble) {
            continue;
        }
        // Equal neighbours merge with a one-cell drag.
        const int64_t near = 200 + static_cast<int64_t>(std::max(n, 1)) * 60;
        if (ColOf(c) < kCols - 1 && b.At(c + 1) == n && !b.LinkedRight(c)) {
            v += near;
        }
        if (c + kCols < kCells && b.At(c + kCols) == n && !b.LinkedUp(c)) {
            v += near;
        }
    }
    int maxHeight = 0;
    for (int h : height) {
        maxHeight = std::max(maxHeight, h);
        v -= static_cast<int64_t>(h) * h * 8;
    }
    v -= static_cast<int64_t>(pieces) * 30;
    if (maxHeight >= kRows) {
        v -= 1'000'000;  // the next row ends the game
    } else if (maxHeight == kRows - 1) {
        v -= 20'000;
    } else if (maxHeight == kRows - 2) {
        v -= 3'000;
    }
    // Equal pieces still on the board are merges to come; none at all brings a new row.
    int pairs = stars / 2;
    for (int n = 1; n < 64; ++n) {
        const int p = count[static_cast<size_t>(n)] / 2;
        pairs += p;
        v += static_cast<int64_t>(p) * 4 * (n + 1);
    }
    if (pairs == 0) {
        v -= 600;
    }
    // Equal column tops merge with a lift over.
    std::array<int, kCols> tops{};
    for (int col = 0; col < kCols; ++col) {
        const int h = height[static_cast<size_t>(col)];
        tops[static_cast<size_t>(col)] = h > 0 ? b.At((h - 1) * kCols + col) : kEmpty;
    }
    for (int a = 0; a < kCols; ++a) {
        for (int c = a + 2; c < kCols; ++c) {
            const int n = tops[static_cast<size_t>(a)];
            if (n != kEmpty && n != kBubble && n == tops[static_cast<size_t>(c)]) {
                v += static_cast<int64_t>(std::max(n, 1)) * 40;
            }
        }
    }
    return v;
}

namespace {

int64_t OutcomeValue(const Outcome& o) {
    return o.mergeValue * 10 + static_cast<int64_t>(o.twenties) * 50'000 +
           static_cast<int64_t>(o.starPairs) * 300;
}

// A finger's path: the pressed cell and at most two turns (no allocation per move).
struct Path {
    std::array<int, 3> cells{};
    int size = 0;
    std::vector<int> ToVector() const { return {cells.begin(), cells.begin() + size}; }
};

struct Candidate {
    Path path;
    BotBoard after;
    int64_t value = 0;
    Outcome outcome;
};

// Every move the model knows, each once: slides along the row, lifts that merge upward,
// and lifts over the neighbours followed by a slide (the piece then falls into the new
// column).
// visit(const Path&, const BotBoard& after, const Outcome&) is called for each.
template <class Visit>
void EnumerateMoves(const BotBoard& board, Visit&& visit) {
    Mask seen = 0;
    for (int cell = 0; cell < kCells; ++cell) {
        if (board.At(cell) == kEmpty || (seen & Bit(cell)) != 0) {
            continue;
        }
        const Mask g = board.Group(cell);
        seen |= g;
        int press = -1;
        ForEach(g, [&](int m) {
            if (press < 0 && board.At(m) != kBubble) {
                press = m;
            }
        });
        if (press < 0) {
            continue;
        }
        auto release = [&](const Path& path, BotBoard b, Outcome o) {
            b.Settle(&o);
            visit(path, b, o);
        };
        std::array<bool, kCols> reached{};
        for (Dir d : {Dir::Left, Dir::Right}) {
            BotBoard b = board;
            Outcome o;
            int held = press;
            while (b.Step(&held, d, &o)) {
                release(Path{{press, held, 0}, 2}, b, o);
                if (o.merges > 0 || o.starPairs > 0 || o.pressedGone) {
                    break;
                }
                reached[static_cast<size_t>(ColOf(held))] = true;
            }
        }
        BotBoard lifted = board;
        Outcome liftOutcome;
        int held = press;
        for (int up = 1; lifted.Step(&held, Dir::Up, &liftOutcome); ++up) {
            if (liftOutcome.merges > 0 || liftOutcome.starPairs > 0 || liftOutcome.pressedGone) {
                release(Path{{press, held, 0}, 2}, lifted, liftOutcome);
                break;
            }
            for (Dir d : {Dir::Left, Dir::Right}) {
                BotBoard b = lifted;
                Outcome o = liftOutcome;
                int h = held;
                while (b.Step(&h, d, &o)) {
                    const bool merged = o.merges > 0 || o.starPairs > 0 || o.pressedGone;
                    if (merged || !reached[static_cast<size_t>(ColOf(h))]) {
                        release(Path{{press, held, h}, 3}, b, o);
                    }
                    if (merged) {
                        break;
                    }
                    reached[static_cast<size_t>(ColOf(h))] = true;
                }
            }
        }
    }
}

}  // namespace

bool PlanGreedy(const BotBoard& board, const GreedyConfig& cfg, PlannedMove* out) {
    const int64_t now = Evaluate(board);
    std::vector<Candidate> first;
    EnumerateMoves(board, [&](const Path& path, const BotBoard& after, const Outcome& o) {
        first.push_back({path, after, OutcomeValue(o) + Evaluate(after), o});
    });
    PlannedMove best;
    bool found = false;
    if (!first.empty()) {
        // The best few first moves are judged by the best move that can follow them.
        std::vector<size_t> order(first.size());
        for (size_t i = 0; i < order.size(); ++i) {
            order[i] = i;
        }
        std::stable_sort(order.begin(), order.end(),
                         [&](size_t a, size_t b) { return first[a].value > first[b].value; });
        // With no merge in reach, the move that opens one is searched among many more.
        const Outcome& top = first[order.front()].outcome;
        const bool merges = top.merges > 0 || top.starPairs > 0 || top.twenties > 0;
        const size_t width = std::min(
            order.size(), static_cast<size_t>(merges ? cfg.lookAheadWidth : cfg.openingWidth));
        for (size_t k = 0; k < width; ++k) {
            Candidate& c = first[order[k]];
            const int64_t rest = Evaluate(c.after);
            int64_t follow = rest;
            EnumerateMoves(c.after, [&](const Path&, const BotBoard& after, const Outcome& o) {
                follow = std::max(follow, OutcomeValue(o) + Evaluate(after));
            });
            // Counted in full: a move that only sets up a merge is often worth more than a
            // smaller merge at once (measured: twice the games reach 20 than at half).
            const int64_t total = c.value + (follow - rest);
            const bool merged =
                c.outcome.merges > 0 || c.outcome.starPairs > 0 || c.outcome.twenties > 0;
            // A move that merges nothing must lead somewhere better than the board as it is;
            // else the bot waits for the next row instead of shuffling.
            if (!merged && total <= now + cfg.shuffleMargin) {
                continue;
            }
            if (!found || total > best.value) {
                best.path = c.path.ToVector();
                best.prop = false;
                best.value = total;
                best.predicted = c.outcome;
                found = true;
            }
        }
    }
    if (cfg.propReady && board.MaxHeight() >= kRows - 2) {
        // The power-up is kept for a board about to overflow.
        for (int cell = 0; cell < kCells; ++cell) {
            if (board.At(cell) == kEmpty) {
                continue;
            }
            BotBoard b = board;
            Outcome o;
            b.Blast(cell);
            b.Settle(&o);
            const int64_t v = OutcomeValue(o) + Evaluate(b);
            if (!found || v > best.value) {
                best = PlannedMove{true, {}, cell, v, o};
                found = true;
            }
        }
    }
    if (found) {
        *out = best;
    }
    return found;
}

}  // namespace bot
