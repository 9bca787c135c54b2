/*
 * Fetches, fills in and capitalises the texts of the daily screens. ToUpper decodes UTF-8 one
 * character at a time, passes it through Upper and encodes it again with Append, while bytes that
 * do not decode are copied unchanged.
 */
#include "DailyText.h"

#include <vector>

#include "assets/LocalLanguage.h"

namespace daily_text {

std::string Get(int id) {
    return LocalLanguage::GetStringById(id);
}

// Scans the pattern once, so braces inside an inserted argument are not expanded. Only a single
// digit counts as a number, and one without an argument stays as text: with two arguments "{2}" is
// kept. "{0} {1} x {2}" with "Make", "20" and "4" gives "Make 20 x 4".
std::string Format(std::string_view pattern, std::initializer_list<std::string_view> args) {
    const std::vector<std::string_view> list(args);
    std::string out;
    out.reserve(pattern.size() + 16);
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{' && i + 2 < pattern.size() && pattern[i + 2] == '}' &&
            pattern[i + 1] >= '0' && pattern[i + 1] <= '9') {
            const auto k = static_cast<size_t>(pattern[i + 1] - '0');
            if (k < list.size()) {
                out += list[k];
                // Together with the loop's own step this passes the three characters of the
                // placeholder.
                i += 2;
                continue;
            }
        }
        out += pattern[i];
    }
    return out;
}

namespace {

// Maps one code point to its capital, or returns it unchanged. ß (0xDF) lies below the accented
// range and stays as it is.
char32_t Upper(char32_t c) {
    if (c >= U'a' && c <= U'z') {
        return c - 0x20;
    }
    if ((c >= 0xE0 && c <= 0xFE && c != 0xF7)) {  // à … þ, not ÷
        return c - 0x20;
    }
    if (c == 0xFF) {
        return 0x178;  // ÿ
    }
    // The dotless i (0x131) must be left out: it is odd inside an odd-small stretch and would
    // become 0x130, the dotted capital.
    if (c >= 0x100 && c <= 0x17F && c != 0x131 && c != 0x138 && c != 0x149 && c != 0x17F) {
        // Latin Extended-A: capitals and small letters in pairs (odd after even, except the
        // stretches where the small letter comes at the even place).
        const bool oddSmall = (c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177);
        // 0x101 becomes 0x100 here, while 0x13A becomes 0x139 through the even test below.
        if (oddSmall && (c & 1) == 1) {
            return c - 1;
        }
        const bool evenSmall = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if (evenSmall && (c & 1) == 0) {
            return c - 1;
        }
        return c;
    }
    if (c >= 0x430 && c <= 0x44F) {  // а … я
        return c - 0x20;
    }
    if (c >= 0x450 && c <= 0x45F) {  // ѐ … џ
        return c - 0x50;
    }
    return c;
}

// Encodes one code point in the shortest form that holds it. 0x416 takes two bytes: 0xC0 | 0x10 =
// 0xD0, then 0x80 | 0x16 = 0x96.
void Append(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::string ToUpper(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        // The lead byte gives the length. A stray continuation byte (0x80 to 0xBF) matches no form
        // and yields 0.
        size_t len = b < 0x80           ? 1
                     : (b >> 5) == 0x6  ? 2
                     : (b >> 4) == 0xE  ? 3
                     : (b >> 3) == 0x1E ? 4
                                        : 0;
        if (len == 0 || i + len > s.size()) {
            out += s[i];  // not UTF-8: kept as it is
            ++i;
            continue;
        }
        // Keeps only the payload bits of the lead byte; each following byte adds six more. C3 A9
        // gives 3 * 64 + 0x29 = 0xE9, which is written back as 0xC9, or C3 89.
        char32_t c = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
        bool ok = true;
        for (size_t k = 1; k < len; ++k) {
            const auto cb = static_cast<unsigned char>(s[i + k]);
            if ((cb & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            c = (c << 6) | (cb & 0x3F);
        }
        if (!ok) {
            out += s[i];
            // Moves on by one byte, not by len, so a valid character right after a broken lead
            // byte is still read.
            ++i;
            continue;
        }
        Append(out, Upper(c));
        i += len;
    }
    return out;
}

}  // namespace daily_text
