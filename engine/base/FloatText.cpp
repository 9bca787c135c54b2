#include "FloatText.h"

#include <fmt/format.h>

#include <cctype>
#include <cmath>
#include <locale>
#include <sstream>

namespace engine {

std::string ShortestFloatText(float f) {
    if (std::isnan(f)) {
        return std::signbit(f) ? "-nan" : "nan";
    }
    if (std::isinf(f)) {
        return f < 0 ? "-inf" : "inf";
    }
    const std::string sign = std::signbit(f) ? "-" : "";
    // fmt gives the shortest digits that read back as f, but chooses between fixed and
    // exponent form by a rule of its own: take the digits and the place of the decimal
    // point from its text, then lay them out as to_chars does.
    const std::string text = fmt::format("{}", std::fabs(f));
    const size_t e = text.find('e');
    std::string digits = text.substr(0, e);
    int point = static_cast<int>(digits.size());  // digits before the decimal point
    if (const size_t dot = digits.find('.'); dot != std::string::npos) {
        digits.erase(dot, 1);
        point = static_cast<int>(dot);
    }
    if (e != std::string::npos) {
        point += std::stoi(text.substr(e + 1));
    }
    const size_t first = digits.find_first_not_of('0');
    if (first == std::string::npos) {
        return sign + "0";
    }
    digits.erase(0, first);
    point -= static_cast<int>(first);
    digits.erase(digits.find_last_not_of('0') + 1);
    const int n = static_cast<int>(digits.size());

    const int exponent = point - 1;
    std::string scientific = digits.substr(0, 1);
    if (n > 1) {
        scientific += "." + digits.substr(1);
    }
    scientific += fmt::format("e{}{:02d}", exponent < 0 ? '-' : '+', std::abs(exponent));

    std::string fixed;
    if (point > n) {
        // Only a whole number has fewer shortest digits than places before the point;
        // to_chars then writes its exact value rather than padding with zeros.
        fixed = fmt::format("{:.0f}", std::fabs(f));
    } else if (point == n) {
        fixed = digits;
    } else if (point > 0) {
        fixed = digits.substr(0, static_cast<size_t>(point)) + "." +
                digits.substr(static_cast<size_t>(point));
    } else {
        fixed = "0." + std::string(static_cast<size_t>(-point), '0') + digits;
    }
    return sign + (fixed.size() <= scientific.size() ? fixed : scientific);
}

std::optional<double> ParseDouble(std::string_view text) {
    // The stream reads the sign, digits, point and exponent itself; refuse up front what
    // it would skip or read differently (blanks, a leading plus, hexadecimal, inf/nan).
    if (text.empty()) {
        return std::nullopt;
    }
    for (char c : text) {
        const bool ok = std::isdigit(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '+' ||
                        c == '.' || c == 'e' || c == 'E';
        if (!ok) {
            return std::nullopt;
        }
    }
    if (text.front() == '+') {
        return std::nullopt;
    }
    std::istringstream in{std::string(text)};
    in.imbue(std::locale::classic());
    double value = 0.0;
    in >> value;
    if (in.fail() || in.peek() != std::char_traits<char>::eof()) {
        return std::nullopt;
    }
    return value;
}

}  // namespace engine
