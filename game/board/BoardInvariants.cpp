/*
 * Examines a list of pieces from outside and reports in text what breaks the board's rules,
 * without changing any piece. CheckBoardInvariants first tests each piece alone with its links,
 * counting pieces per cell on the way, then looks into crowded cells, and last walks the links to
 * form groups. Faults are gathered rather than stopping at the first, so one report can show how
 * they relate. DescribeBoard draws the same list for reading beside that report.
 */
#include "board/BoardInvariants.h"

#include <algorithm>
#include <array>
#include <memory>
#include <sstream>

#include "board/Item.h"
#include "record/UserData.h"

namespace board {
namespace {

std::string Name(const Item* it) {
    std::ostringstream s;
    s << "piece " << it->Number() << "@" << it->PosIndex() << " (row " << it->Row() << ", col "
      << it->Col() << ", " << ItemStateTypeName(it->NowState()) << ")";
    return s.str();
}

// Bubbles and numbers below 1 are left out of the equal-number rule, so a group may hold several
// of them.
bool IsOrdinary(const Item* it) {
    return !it->IsBubble() && it->Number() >= 1 && it->Number() != Item::BubbileID;
}

// The report is built only when something is wrong: the bot checks every frame.
class Report {
  public:
    // The stream is made on the first call, so a sound board costs no stream and Text gives the
    // empty string that means no violation. Callers end each line themselves.
    std::ostringstream& Line() {
        if (!mOut) {
            mOut = std::make_unique<std::ostringstream>();
        }
        return *mOut;
    }
    std::string Text() const { return mOut ? mOut->str() : std::string(); }

  private:
    std::unique_ptr<std::ostringstream> mOut;
};

}  // namespace

std::string CheckBoardInvariants(const std::vector<Item*>& items) {
    Report out;
    // Membership by binary search in a sorted copy (the bot runs this after every frame).
    std::vector<const Item*> sorted(items.begin(), items.end());
    std::sort(sorted.begin(), sorted.end());
    // Gives the piece's place in the sorted copy, or -1 when it is not listed. Only pointers are
    // compared, so the piece itself is not read. A piece listed twice gets the same slot both
    // times, which the group walk's marks rely on.
    auto slotOf = [&sorted](const Item* x) {
        auto at = std::lower_bound(sorted.begin(), sorted.end(), x);
        return at != sorted.end() && *at == x ? static_cast<long>(at - sorted.begin()) : -1L;
    };
    auto onBoard = [&slotOf](const Item* x) { return slotOf(x) >= 0; };
    // Sorting puts equal pointers side by side, so comparing neighbours finds every repeat.
    for (size_t i = 0; i + 1 < sorted.size(); ++i) {
        if (sorted[i] == sorted[i + 1]) {
            out.Line() << Name(sorted[i]) << ": listed twice\n";
        }
    }
    // Pieces by cell, for cells -6 to 47; anything else is reported as off the board.
    constexpr int kCells = UserData::CellCount + UserData::MaxCol;
    std::array<int, kCells> count{};

    for (size_t i = 0; i < items.size(); ++i) {
        const Item* it = items[i];
        if (it->NowState() == ItemStateType::Delete) {
            out.Line() << Name(it) << ": on the board but in Delete\n";
        }
        if (it->NowState() == ItemStateType::Merging && !it->IsHeldByPop()) {
            // Waiting for a mover: it must still be on its way to this piece.
            const Item* mover = it->MergeMover();
            // The list test comes before the mover's state is read, so nothing is read from a
            // mover that has left the board. The mover must also name this piece as its partner;
            // falling towards another one does not count.
            if (mover == nullptr || !onBoard(mover) ||
                mover->NowState() != ItemStateType::FalldownMerge || mover->MergePartner() != it) {
                out.Line() << Name(it) << ": in Merging with nothing left to wait for\n";
            }
        }
        const int idx = it->PosIndex();
        if (it->Col() < 0 || it->Col() >= UserData::MaxCol) {
            out.Line() << Name(it) << ": column outside 0..5\n";
        }
        if (it->Row() < -1 || it->Row() > UserData::TopRow) {
            out.Line() << Name(it) << ": off the board\n";
        }
        // Row, column and index are held separately and can drift apart. Row 2, column 3 must have
        // index 15, and the entering row -1 has indexes -6 to -1.
        if (idx != UserData::IndexOf(it->Row(), it->Col())) {
            out.Line() << Name(it) << ": index is not row * 6 + column\n";
        }
        // The shift by one row makes the entering cells valid array places: cell -6 counts in slot
        // 0 and cell 47 in slot 53. The range test keeps a wrong index from writing outside the
        // array.
        if (idx >= -UserData::MaxCol && idx < UserData::CellCount) {
            ++count[static_cast<size_t>(idx + UserData::MaxCol)];
        }
        // Links: symmetric, between adjacent cells, to pieces on the board.
        struct Link {
            const Item* other;
            const Item* back;
            int dRow, dCol;
            const char* dir;
        };
        // Each entry pairs a neighbour with that neighbour's opposite link, which should lead back
        // here, and with the expected step in row and column. Rows grow upwards, so up is +1.
        const Link links[4] = {
            {it->ItemUp, it->ItemUp ? it->ItemUp->ItemDown : nullptr, 1, 0, "up"},
            {it->ItemDown, it->ItemDown ? it->ItemDown->ItemUp : nullptr, -1, 0, "down"},
            {it->ItemLeft, it->ItemLeft ? it->ItemLeft->ItemRight : nullptr, 0, -1, "left"},
            {it->ItemRight, it->ItemRight ? it->ItemRight->ItemLeft : nullptr, 0, 1, "right"}};
        for (const Link& l : links) {
            if (l.other == nullptr) {
                continue;
            }
            if (!onBoard(l.other)) {
                out.Line() << Name(it) << ": " << l.dir << " link to a piece not on the board\n";
                continue;
            }
            if (l.back != it) {
                out.Line() << Name(it) << ": " << l.dir << " link to " << Name(l.other)
                           << " is not returned\n";
            }
            if (l.other->Row() != it->Row() + l.dRow || l.other->Col() != it->Col() + l.dCol) {
                out.Line() << Name(it) << ": " << l.dir << " link to " << Name(l.other)
                           << " is not adjacent\n";
            }
        }
    }

    // One piece per cell, except a piece moving down into its equal merge partner.
    for (int slot = 0; slot < kCells; ++slot) {
        if (count[slot] < 2) {
            continue;
        }
        // The counts say only how many pieces share a cell, so the pieces are gathered again here,
        // for crowded cells alone. Slot 6 turns back into cell 0.
        std::vector<const Item*> here;
        for (const Item* it : items) {
            if (it->PosIndex() == slot - UserData::MaxCol) {
                here.push_back(it);
            }
        }
        // Exactly two pieces with equal numbers are allowed, one in FalldownMerge and the other in
        // Merging, in either list order. A third piece in the cell makes it a violation again.
        const bool mergePair = here.size() == 2 && here[0]->Number() == here[1]->Number() &&
                               ((here[0]->NowState() == ItemStateType::FalldownMerge &&
                                 here[1]->NowState() == ItemStateType::Merging) ||
                                (here[1]->NowState() == ItemStateType::FalldownMerge &&
                                 here[0]->NowState() == ItemStateType::Merging));
        if (!mergePair) {
            auto& line = out.Line();
            line << "cell " << slot - UserData::MaxCol << " holds " << here.size() << " pieces:";
            for (const Item* it : here) {
                line << " " << Name(it) << ";";
            }
            line << "\n";
        }
    }

    // Groups by the links themselves (the pieces' group lists may lag behind a removal
    // until the next refresh).
    std::vector<char> seen(sorted.size(), 0);
    std::vector<const Item*> group;
    for (const Item* start : items) {
        // A piece reached from an earlier start already had its group checked, so each group is
        // reported once when links are symmetric.
        if (seen[static_cast<size_t>(slotOf(start))] != 0) {
            continue;
        }
        group.assign(1, start);
        // The list grows while it is walked, so the loop goes by index and reads the size anew
        // each time; an iterator could be invalidated by push_back. Links to pieces not on the
        // board are not followed, as they were reported above.
        for (size_t k = 0; k < group.size(); ++k) {
            const Item* g = group[k];
            for (const Item* n : {g->ItemUp, g->ItemDown, g->ItemLeft, g->ItemRight}) {
                if (n != nullptr && onBoard(n) &&
                    std::find(group.begin(), group.end(), n) == group.end()) {
                    group.push_back(n);
                }
            }
        }
        for (const Item* g : group) {
            seen[static_cast<size_t>(slotOf(g))] = 1;
        }
        if (group.size() > 4) {
            out.Line() << "group of " << group.size() << " pieces from " << Name(start) << "\n";
        }
        // Starting b after a compares each pair once and no piece with itself. Three equal numbers
        // give three lines.
        for (size_t a = 0; a < group.size(); ++a) {
            for (size_t b = a + 1; b < group.size(); ++b) {
                if (IsOrdinary(group[a]) && IsOrdinary(group[b]) &&
                    group[a]->Number() == group[b]->Number()) {
                    out.Line() << "group holds two equal numbers: " << Name(group[a]) << " and "
                               << Name(group[b]) << "\n";
                }
            }
        }
    }
    return out.Text();
}

// Pieces outside the drawn rows and columns are missing from the grid but still appear in the list
// below it.
std::string DescribeBoard(const std::vector<Item*>& items) {
    std::ostringstream out;
    for (int row = UserData::TopRow; row >= -1; --row) {
        out << (row < 0 ? "in" : std::to_string(row)) << " |";
        for (int col = 0; col < UserData::MaxCol; ++col) {
            std::string cell = ".";
            for (const Item* it : items) {
                if (it->Row() == row && it->Col() == col) {
                    // When pieces share a cell, the later one in the list is the one drawn.
                    cell = it->IsBubble()     ? "B"
                           : it->IsPropStar() ? "*"
                                              : std::to_string(it->Number());
                }
            }
            // Pads to two characters so that columns line up: 7 gets a space in front and 12 gets
            // none.
            out << " " << std::string(cell.size() < 2 ? 2 - cell.size() : 0, ' ') << cell;
        }
        out << "\n";
    }
    for (const Item* it : items) {
        out << Name(it);
        // A link prints as its direction and the neighbour's index, such as U@14 for a piece above
        // in cell 14.
        for (const auto& [l, d] : {std::pair{it->ItemUp, "U"}, std::pair{it->ItemDown, "D"},
                                   std::pair{it->ItemLeft, "L"}, std::pair{it->ItemRight, "R"}}) {
            if (l != nullptr) {
                out << " " << d << "@" << l->PosIndex();
            }
        }
        out << "\n";
    }
    return out.str();
}

}  // namespace board
