#pragma once
// The small text rules that the saved files share: splitting at a separator and reading
// a decimal integer the tolerant way (blanks around it and one sign allowed).
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace textutil {

// Every part between separators, empty ones included ("a||b" gives three parts).
std::vector<std::string_view> Split(std::string_view text, char sep);

// A whole decimal 32-bit integer, or none (out of range, a stray character, empty).
std::optional<int32_t> ParseInt(std::string_view text);

inline int32_t ParseIntOrZero(std::string_view text) {
    return ParseInt(text).value_or(0);
}

}  // namespace textutil
