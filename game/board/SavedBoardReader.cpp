/*
 * Splits the saved text at '|' and then at '_', keeps the entries that parse and lie on the board,
 * and drops the others silently, so one damaged entry does not cost the rest.
 */
#include "board/SavedBoardReader.h"

#include "util/TextParse.h"

#include <algorithm>
#include <charconv>

namespace board {
namespace {}  // namespace

std::optional<int> ParseSavedInt(std::string_view text) {
    return textutil::ParseInt(text);
}

std::vector<std::pair<int, int>> ParseSavedPieces(std::string_view text) {
    std::vector<std::pair<int, int>> out;
    for (std::string_view entry : textutil::Split(text, '|')) {
        auto parts = textutil::Split(entry, '_');
        // Further parts are ignored: "5_8_1" puts number 8 on cell 5.
        if (parts.size() < 2) {
            continue;
        }
        auto index = ParseSavedInt(parts[0]);
        auto number = ParseSavedInt(parts[1]);
        // The tests for a missing value must stand before the dereferences. The piece's number is
        // not range-checked here.
        if (!index || !number || *index < 0 || *index > 47) {
            continue;
        }
        bool known =
            std::any_of(out.begin(), out.end(), [&](const auto& p) { return p.first == *index; });
        if (!known) {
            out.emplace_back(*index, *number);
        }
    }
    return out;
}

std::vector<std::pair<int, int>> ParseSavedLinks(std::string_view text) {
    std::vector<std::pair<int, int>> out;
    for (std::string_view entry : textutil::Split(text, '|')) {
        auto parts = textutil::Split(entry, '_');
        if (parts.size() != 2) {
            continue;
        }
        auto a = ParseSavedInt(parts[0]);
        auto b = ParseSavedInt(parts[1]);
        if (!a || !b || *a < 0 || *a > 47 || *b < 0 || *b > 47 || *a == *b) {
            continue;
        }
        // Repeated and mirrored links stay: "3_4|4_3" gives two pairs.
        out.emplace_back(*a, *b);
    }
    return out;
}

}  // namespace board
