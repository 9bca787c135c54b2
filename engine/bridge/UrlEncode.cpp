/*
 * Text is turned into bytes that can stand in a URL, with each byte outside a small kept set
 * written as a percent sign and two hex digits. The form encoding first passes through
 * ToValidUtf8, which relies on SequenceLength to check one sequence at a time; the address
 * encoding works on the raw bytes.
 */
#include "UrlEncode.h"

#include <cstdint>

namespace engine {
namespace {

constexpr char kHex[] = "0123456789ABCDEF";

void Percent(std::string& out, unsigned char c) {
    out += '%';
    // High half first: 0xE9 gives 14 and 9, so "%E9".
    out += kHex[c >> 4];
    out += kHex[c & 15];
}

bool IsAlnum(unsigned char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// Length of the valid UTF-8 sequence at `i`, or 0 when it is not one.
size_t SequenceLength(std::string_view s, size_t i) {
    auto b = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    unsigned char c = b(i);
    if (c < 0x80) {
        return 1;
    }
    size_t len = 0;
    uint32_t cp = 0;
    // The leads C0 and C1 could only begin overlong forms, and those above F4 only values past
    // U+10FFFF.
    if (c >= 0xC2 && c <= 0xDF) {
        len = 2;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        len = 3;
        cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        len = 4;
        cp = c & 0x07;
    } else {
        return 0;
    }
    if (i + len > s.size()) {
        return 0;
    }
    for (size_t k = 1; k < len; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) {
            return 0;
        }
        // Each following byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        cp = (cp << 6) | (b(i + k) & 0x3F);
    }
    // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
    if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) ||
        (cp >= 0xD800 && cp <= 0xDFFF)) {
        return 0;
    }
    return len;
}

}  // namespace

std::string ToValidUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        size_t len = SequenceLength(text, i);
        if (len == 0) {
            out += "\xEF\xBF\xBD";
            // Only one byte is skipped, so valid text after a broken sequence is kept: E2 82 41
            // gives two replacements and then "A".
            ++i;
        } else {
            out.append(text.substr(i, len));
            i += len;
        }
    }
    return out;
}

std::string UrlEncodeForm(std::string_view text) {
    std::string valid = ToValidUtf8(text);
    std::string out;
    // The worst case is three characters for one byte.
    out.reserve(valid.size() * 3);
    for (char ch : valid) {
        auto c = static_cast<unsigned char>(ch);
        if (IsAlnum(c) || c == '-' || c == '_' || c == '.' || c == '*') {
            out += static_cast<char>(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            Percent(out, c);
        }
    }
    return out;
}

std::string UrlEncodeAddress(std::string_view address) {
    std::string out;
    for (char ch : address) {
        auto c = static_cast<unsigned char>(ch);
        if (IsAlnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '@' || c == '+') {
            out += static_cast<char>(c);
        } else {
            // For example "?" becomes "%3F" and "&" becomes "%26".
            Percent(out, c);
        }
    }
    return out;
}

}  // namespace engine
