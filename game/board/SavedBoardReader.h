#pragma once
// Reading the saved board's two texts back: "index_number|index_number|..." for the
// pieces and "index_index|..." for the links. Unusable entries are skipped.
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace board {

// A decimal 32-bit integer with an optional sign and surrounding blanks; none otherwise.
std::optional<int> ParseSavedInt(std::string_view text);

// index -> number in the order first seen; the first entry for an index wins. Entries
// with fewer than two parts, a part that is not a number, or an index off the board
// (0 to 47) are skipped.
std::vector<std::pair<int, int>> ParseSavedPieces(std::string_view text);

// Pairs of exactly two numbers, both 0 to 47 and different.
std::vector<std::pair<int, int>> ParseSavedLinks(std::string_view text);

}  // namespace board
