/*
 * Splits text without copying it and parses integers without exceptions. Both functions work on
 * views and keep no state.
 */
#include "TextParse.h"

#include <charconv>

namespace textutil {

// The parts point into text, so its storage must outlive them. Empty text gives one empty part,
// and "a|" gives "a" and an empty one.
std::vector<std::string_view> Split(std::string_view text, char sep) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        size_t at = text.find(sep, start);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

std::optional<int32_t> ParseInt(std::string_view t) {
    auto blank = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!t.empty() && blank(t.front())) {
        t.remove_prefix(1);
    }
    while (!t.empty() && blank(t.back())) {
        t.remove_suffix(1);
    }
    // from_chars takes a minus but not a plus.
    if (!t.empty() && t.front() == '+') {
        t.remove_prefix(1);
        // Without this check "+-5" would parse as -5.
        if (!t.empty() && (t.front() == '-' || t.front() == '+')) {
            return std::nullopt;
        }
    }
    int32_t v = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // Requiring end to reach the last character rejects "12x", where from_chars stops successfully
    // after 12.
    if (t.empty() || ec != std::errc() || end != t.data() + t.size()) {
        return std::nullopt;
    }
    return v;
}

}  // namespace textutil
