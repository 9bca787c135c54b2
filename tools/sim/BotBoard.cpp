#include "BotBoard.h"

#include <algorithm>
#include <bit>
#include <functional>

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
    mLink.fill(0);
}

void BotBoard::Put(int cell, int number) {
    if (cell >= 0 && cell < kCells) {
        mNum[static_cast<size_t>(cell)] = number;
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
    mLink[static_cast<size_t>(lo)] |= std::abs(a - b) == 1 ? 1 : 2;
}

bool BotBoard::Linked(int a, int b) const {
    if (!Adjacent(a, b)) {
        return false;
    }
    int lo = std::min(a, b);
    return (mLink[static_cast<size_t>(lo)] & (std::abs(a - b) == 1 ? 1 : 2)) != 0;
}

Mask BotBoard::Group(int cell) const {
    if (cell < 0 || cell >= kCells || At(cell) == kEmpty) {
        return 0;
    }
    // Most pieces have no links: no search (the planner asks for groups millions of times).
    const size_t at = static_cast<size_t>(cell);
    const bool linked = mLink[at] != 0 || (ColOf(cell) > 0 && (mLink[at - 1] & 1) != 0) ||
                        (cell >= kCols && (mLink[at - kCols] & 2) != 0);
    if (!linked) {
        return Bit(cell);
    }
    Mask group = Bit(cell);
    Mask frontier = group;
    while (frontier != 0) {
        Mask next = 0;
        ForEach(frontier, [&](int c) {
            const size_t i = static_cast<size_t>(c);
            Mask links = 0;
            if (ColOf(c) < kCols - 1 && (mLink[i] & 1) != 0) {
                links |= Bit(c + 1);
            }
            if (ColOf(c) > 0 && (mLink[i - 1] & 1) != 0) {
                links |= Bit(c - 1);
            }
            if (c + kCols < kCells && (mLink[i] & 2) != 0) {
                links |= Bit(c + kCols);
            }
            if (c >= kCols && (mLink[i - kCols] & 2) != 0) {
                links |= Bit(c - kCols);
            }
            next |= links & ~group;
        });
        group |= next;
        frontier = next;
    }
    return group;
}

Mask BotBoard::Occupied() const {
    Mask m = 0;
    for (int c = 0; c < kCells; ++c) {
        if (At(c) != kEmpty) {
            m |= Bit(c);
        }
    }
    return m;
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
    mLink[static_cast<size_t>(cell)] = 0;
    if (ColOf(cell) > 0) {
        mLink[static_cast<size_t>(cell - 1)] &= static_cast<uint8_t>(~1u);
    }
    if (cell - kCols >= 0) {
        mLink[static_cast<size_t>(cell - kCols)] &= static_cast<uint8_t>(~2u);
    }
}

void BotBoard::Remove(int cell) {
    if (cell < 0 || cell >= kCells) {
        return;
    }
    Unlink(cell);
    mNum[static_cast<size_t>(cell)] = kEmpty;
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
    mNum[static_cast<size_t>(into)] = n;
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
    std::array<int, kCells> num{};
    std::array<uint8_t, kCells> link{};
    ForEach(group, [&](int m) {
        num[static_cast<size_t>(m)] = At(m);
        link[static_cast<size_t>(m)] = mLink[static_cast<size_t>(m)];
    });
    ForEach(group, [&](int m) { Remove(m); });
    ForEach(group & ~merging, [&](int m) {
        const int t = Shift(m, dir);
        mNum[static_cast<size_t>(t)] = num[static_cast<size_t>(m)];
        const uint8_t l = link[static_cast<size_t>(m)];
        const Mask kept = group & ~merging;
        if ((l & 1) != 0 && (kept & Bit(m + 1)) != 0) {
            mLink[static_cast<size_t>(t)] |= 1;
        }
        if ((l & 2) != 0 && m + kCols < kCells && (kept & Bit(m + kCols)) != 0) {
            mLink[static_cast<size_t>(t)] |= 2;
        }
    });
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
    if (std::all_of(mLink.begin(), mLink.end(), [](uint8_t l) { return l == 0; })) {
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
                        mNum[static_cast<size_t>(to)] = At(cell);
                        mNum[static_cast<size_t>(cell)] = kEmpty;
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
        for (int cell = 0; cell < kCells; ++cell) {
            if (At(cell) == kEmpty || (seen & Bit(cell)) != 0) {
                continue;
            }
            const Mask g = Group(cell);
            seen |= g;
            int drop = 0;
            for (bool can = true; can;) {
                ForEach(g, [&](int m) {
                    const int t = m - kCols * (drop + 1);
                    can = can && t >= 0 && (At(t) == kEmpty || (g & Bit(t)) != 0);
                });
                drop += can ? 1 : 0;
            }
            if (drop == 0) {
                continue;
            }
            std::array<int, kCells> num{};
            std::array<uint8_t, kCells> link{};
            ForEach(g, [&](int m) {
                num[static_cast<size_t>(m)] = At(m);
                link[static_cast<size_t>(m)] = mLink[static_cast<size_t>(m)];
                mNum[static_cast<size_t>(m)] = kEmpty;
                mLink[static_cast<size_t>(m)] = 0;
            });
            ForEach(g, [&](int m) {
                const int t = m - kCols * drop;
                mNum[static_cast<size_t>(t)] = num[static_cast<size_t>(m)];
                mLink[static_cast<size_t>(t)] = link[static_cast<size_t>(m)];
            });
            seen |= g >> (kCols * drop);
            moved = true;
        }
    }
}

bool BotBoard::LandingMerges(Outcome* out) {
    Mask seen = 0;
    for (int cell = 0; cell < kCells; ++cell) {
        if (At(cell) == kEmpty || (seen & Bit(cell)) != 0) {
            continue;
        }
        const Mask g = Group(cell);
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
    bool any = false;
    Mask seen = 0;
    for (int cell = 0; cell < kCells; ++cell) {
        if (At(cell) == kEmpty || (seen & Bit(cell)) != 0) {
            continue;
        }
        const Mask g = Group(cell);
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
    int64_t v = 0;
    int maxHeight = 0;
    for (int col = 0; col < kCols; ++col) {
        const int h = b.ColumnHeight(col);
        maxHeight = std::max(maxHeight, h);
        v -= static_cast<int64_t>(h) * h * 8;
    }
    v -= static_cast<int64_t>(b.Count()) * 30;
    if (maxHeight >= kRows) {
        v -= 1'000'000;  // the next row ends the game
    } else if (maxHeight == kRows - 1) {
        v -= 20'000;
    } else if (maxHeight == kRows - 2) {
        v -= 3'000;
    }
    // Equal pieces still on the board are merges to come; none at all brings a new row.
    std::array<int, 64> count{};
    int stars = 0;
    for (int c = 0; c < kCells; ++c) {
        const int n = b.At(c);
        if (n > 0 && n < 64 && n != kBubble) {
            ++count[static_cast<size_t>(n)];
        } else if (n == kStar) {
            ++stars;
        }
    }
    int pairs = stars / 2;
    for (int n = 1; n < 64; ++n) {
        const int p = count[static_cast<size_t>(n)] / 2;
        pairs += p;
        v += static_cast<int64_t>(p) * 4 * (n + 1);
    }
    if (pairs == 0) {
        v -= 600;
    }
    // Equal neighbours merge with a one-cell drag; equal column tops with a lift over.
    for (int c = 0; c < kCells; ++c) {
        const int n = b.At(c);
        if (n == kEmpty || n == kBubble) {
            continue;
        }
        for (int other : {ColOf(c) < kCols - 1 ? c + 1 : -1, c + kCols < kCells ? c + kCols : -1}) {
            if (other >= 0 && b.At(other) == n && !b.Linked(c, other)) {
                v += 200 + static_cast<int64_t>(std::max(n, 1)) * 60;
            }
        }
    }
    std::array<int, kCols> tops{};
    for (int col = 0; col < kCols; ++col) {
        const int h = b.ColumnHeight(col);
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

struct Candidate {
    std::vector<int> path;
    BotBoard after;
    int64_t value = 0;
    Outcome outcome;
};

using Visit = std::function<void(const std::vector<int>& path, const BotBoard& after,
                                 const Outcome& outcome)>;

// Every move the model knows, each once: slides along the row, lifts that merge upward,
// and lifts over the neighbours followed by a slide (the piece then falls into the new
// column).
void EnumerateMoves(const BotBoard& board, const Visit& visit) {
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
        auto release = [&](const std::vector<int>& path, BotBoard b, Outcome o) {
            b.Settle(&o);
            visit(path, b, o);
        };
        std::array<bool, kCols> reached{};
        for (Dir d : {Dir::Left, Dir::Right}) {
            BotBoard b = board;
            Outcome o;
            int held = press;
            while (b.Step(&held, d, &o)) {
                release({press, held}, b, o);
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
                release({press, held}, lifted, liftOutcome);
                break;
            }
            for (Dir d : {Dir::Left, Dir::Right}) {
                BotBoard b = lifted;
                Outcome o = liftOutcome;
                int h = held;
                while (b.Step(&h, d, &o)) {
                    const bool merged = o.merges > 0 || o.starPairs > 0 || o.pressedGone;
                    if (merged || !reached[static_cast<size_t>(ColOf(h))]) {
                        release({press, held, h}, b, o);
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
    EnumerateMoves(board,
                   [&](const std::vector<int>& path, const BotBoard& after, const Outcome& o) {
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
            EnumerateMoves(c.after,
                           [&](const std::vector<int>&, const BotBoard& after, const Outcome& o) {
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
                best.path = c.path;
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
