/*
 * Splits, parses, adds and replaces without throwing on malformed input or wrapping on overflow;
 * the functions are independent and keep no state.
 */
#include "ServicesText.h"

#include <charconv>
#include <limits>

namespace services_text {

std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> out;
    size_t start = 0;
    while (true) {
        size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            out.emplace_back(text.substr(start));
            return out;
        }
        out.emplace_back(text.substr(start, at - start));
        // After the last separator of "a#b#", start is 4, the text's length; find then gives npos
        // and substr(4) yields the closing empty field. Empty input likewise gives one empty
        // field.
        start = at + 1;
    }
}

int ParseIntOrZero(std::string_view text) {
    auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        // from_chars takes a minus but no plus, so the plus is cut by hand; without this test
        // "+-5" would read as -5.
        if (!text.empty() && text.front() == '-') {
            return 0;
        }
    }
    int value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // ptr must reach the end, or "12x" would pass as 12.
    if (text.empty() || ec != std::errc() || ptr != text.data() + text.size()) {
        return 0;
    }
    return value;
}

int SaturatingAdd(int a, int b) {
    long long sum = static_cast<long long>(a) + b;
    if (sum > std::numeric_limits<int>::max()) {
        return std::numeric_limits<int>::max();
    }
    if (sum < std::numeric_limits<int>::min()) {
        return std::numeric_limits<int>::min();
    }
    return static_cast<int>(sum);
}

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
    if (from.empty()) {
        return text;
    }
    size_t at = 0;
    while ((at = text.find(from, at)) != std::string::npos) {
        text.replace(at, from.size(), to);
        // Skips the inserted text, so replacing "a" with "aa" ends.
        at += to.size();
    }
    return text;
}

}  // namespace services_text
