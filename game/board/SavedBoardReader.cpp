#include "board/SavedBoardReader.h"

#include <algorithm>
#include <charconv>

namespace board {
namespace {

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

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

}  // namespace

std::optional<int> ParseSavedInt(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
            return std::nullopt;
        }
    }
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return value;
}

std::vector<std::pair<int, int>> ParseSavedPieces(std::string_view text) {
    std::vector<std::pair<int, int>> out;
    for (std::string_view entry : Split(text, '|')) {
        auto parts = Split(entry, '_');
        if (parts.size() < 2) {
            continue;
        }
        auto index = ParseSavedInt(parts[0]);
        auto number = ParseSavedInt(parts[1]);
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
    for (std::string_view entry : Split(text, '|')) {
        auto parts = Split(entry, '_');
        if (parts.size() != 2) {
            continue;
        }
        auto a = ParseSavedInt(parts[0]);
        auto b = ParseSavedInt(parts[1]);
        if (!a || !b || *a < 0 || *a > 47 || *b < 0 || *b > 47 || *a == *b) {
            continue;
        }
        out.emplace_back(*a, *b);
    }
    return out;
}

}  // namespace board
