#include "board/BoardInvariants.h"

#include <algorithm>
#include <map>
#include <sstream>

#include "board/Item.h"

namespace board {
namespace {

std::string Name(const Item* it) {
    std::ostringstream s;
    s << "piece " << it->Number() << "@" << it->PosIndex() << " (row " << it->Row() << ", col "
      << it->Col() << ", " << ItemStateTypeName(it->NowState()) << ")";
    return s.str();
}

bool IsOrdinary(const Item* it) {
    return !it->IsBubble() && it->Number() >= 1 && it->Number() != Item::BubbileID;
}

}  // namespace

std::string CheckBoardInvariants(const std::vector<Item*>& items) {
    std::ostringstream out;
    auto onBoard = [&items](const Item* x) {
        return std::find(items.begin(), items.end(), x) != items.end();
    };

    for (size_t i = 0; i < items.size(); ++i) {
        const Item* it = items[i];
        if (std::find(items.begin() + static_cast<long>(i) + 1, items.end(), it) != items.end()) {
            out << Name(it) << ": listed twice\n";
        }
        if (it->NowState() == ItemStateType::Delete) {
            out << Name(it) << ": on the board but in Delete\n";
        }
        // Cell consistency.
        const int idx = it->PosIndex();
        if (it->Col() < 0 || it->Col() > 5) {
            out << Name(it) << ": column outside 0..5\n";
        }
        if (it->Row() < -1 || it->Row() > 7) {
            out << Name(it) << ": off the board\n";
        }
        if (idx != it->Row() * 6 + it->Col()) {
            out << Name(it) << ": index is not row * 6 + column\n";
        }
        // Links: symmetric, between adjacent cells, to pieces on the board.
        struct Link {
            const Item* other;
            const Item* back;
            int dRow, dCol;
            const char* dir;
        };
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
                out << Name(it) << ": " << l.dir << " link to a piece not on the board\n";
                continue;
            }
            if (l.back != it) {
                out << Name(it) << ": " << l.dir << " link to " << Name(l.other)
                    << " is not returned\n";
            }
            if (l.other->Row() != it->Row() + l.dRow || l.other->Col() != it->Col() + l.dCol) {
                out << Name(it) << ": " << l.dir << " link to " << Name(l.other)
                    << " is not adjacent\n";
            }
        }
    }

    // One piece per cell, except a piece moving down into its equal merge partner.
    std::map<int, std::vector<const Item*>> byCell;
    for (const Item* it : items) {
        byCell[it->PosIndex()].push_back(it);
    }
    for (const auto& [cell, here] : byCell) {
        if (here.size() < 2) {
            continue;
        }
        const bool mergePair = here.size() == 2 && here[0]->Number() == here[1]->Number() &&
                               ((here[0]->NowState() == ItemStateType::FalldownMerge &&
                                 here[1]->NowState() == ItemStateType::Merging) ||
                                (here[1]->NowState() == ItemStateType::FalldownMerge &&
                                 here[0]->NowState() == ItemStateType::Merging));
        if (!mergePair) {
            out << "cell " << cell << " holds " << here.size() << " pieces:";
            for (const Item* it : here) {
                out << " " << Name(it) << ";";
            }
            out << "\n";
        }
    }

    // Groups by the links themselves (the pieces' group lists may lag behind a removal
    // until the next refresh).
    std::vector<const Item*> seen;
    for (const Item* start : items) {
        if (std::find(seen.begin(), seen.end(), start) != seen.end()) {
            continue;
        }
        std::vector<const Item*> group{start};
        for (size_t k = 0; k < group.size(); ++k) {
            const Item* g = group[k];
            for (const Item* n : {g->ItemUp, g->ItemDown, g->ItemLeft, g->ItemRight}) {
                if (n != nullptr && onBoard(n) &&
                    std::find(group.begin(), group.end(), n) == group.end()) {
                    group.push_back(n);
                }
            }
        }
        seen.insert(seen.end(), group.begin(), group.end());
        if (group.size() > 4) {
            out << "group of " << group.size() << " pieces from " << Name(start) << "\n";
        }
        for (size_t a = 0; a < group.size(); ++a) {
            for (size_t b = a + 1; b < group.size(); ++b) {
                if (IsOrdinary(group[a]) && IsOrdinary(group[b]) &&
                    group[a]->Number() == group[b]->Number()) {
                    out << "group holds two equal numbers: " << Name(group[a]) << " and "
                        << Name(group[b]) << "\n";
                }
            }
        }
    }
    return out.str();
}

std::string DescribeBoard(const std::vector<Item*>& items) {
    std::ostringstream out;
    for (int row = 7; row >= -1; --row) {
        out << (row < 0 ? "in" : std::to_string(row)) << " |";
        for (int col = 0; col < 6; ++col) {
            std::string cell = ".";
            for (const Item* it : items) {
                if (it->Row() == row && it->Col() == col) {
                    cell = it->IsBubble()     ? "B"
                           : it->IsPropStar() ? "*"
                                              : std::to_string(it->Number());
                }
            }
            out << " " << std::string(cell.size() < 2 ? 2 - cell.size() : 0, ' ') << cell;
        }
        out << "\n";
    }
    for (const Item* it : items) {
        out << Name(it);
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
