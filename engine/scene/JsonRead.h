/*
 * Reads single template fields into variables that already hold their defaults. The functions
 * ending in "Of" convert one JSON value and report whether it fitted, writing the output only on
 * success. The keyed readers look a member up, and those for numbers, vectors and colours pass it
 * to these converters and drop the result, so a bad value passes without an error.
 */
#pragma once
// Tolerant readers for template fields: a missing or mistyped member keeps the default.
#include <cctype>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/base/Math.h"

namespace engine::json_read {

// A number that the type cannot hold counts as mistyped (casting it would be undefined).
inline bool FloatOf(const nlohmann::json& v, float& out) {
    if (!v.is_number()) {
        return false;
    }
    double d = v.get<double>();
    // A value such as 1e40 is a valid double but too large for a float, and is refused.
    if (!std::isfinite(d) ||
        std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max())) {
        return false;
    }
    out = static_cast<float>(d);
    return true;
}
inline bool IntOf(const nlohmann::json& v, int& out) {
    constexpr int64_t kMin = std::numeric_limits<int>::min();
    constexpr int64_t kMax = std::numeric_limits<int>::max();
    // Has to come first: the library counts unsigned numbers as integers too, and one above the
    // int64 range would wrap in the signed branch below.
    if (v.is_number_unsigned()) {
        uint64_t u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(kMax)) {
            return false;
        }
        out = static_cast<int>(u);
        return true;
    }
    if (v.is_number_integer()) {
        int64_t i = v.get<int64_t>();
        if (i < kMin || i > kMax) {
            return false;
        }
        out = static_cast<int>(i);
        return true;
    }
    if (v.is_number_float()) {
        double d = v.get<double>();
        // The cast drops the fraction, so the limits are one wider and exclusive: 2147483647.5
        // passes and gives 2147483647, while 2147483648.0 is refused. Written as a negated range
        // so that NaN fails as well.
        if (!(d > static_cast<double>(kMin) - 1.0 && d < static_cast<double>(kMax) + 1.0)) {
            return false;
        }
        out = static_cast<int>(d);
        return true;
    }
    return false;
}
inline void Float(const nlohmann::json& j, const char* key, float& out) {
    // On a value that is not an object, find gives end(), so the default stays in that case too.
    auto it = j.find(key);
    if (it != j.end()) {
        FloatOf(*it, out);
    }
}
inline void Int(const nlohmann::json& j, const char* key, int& out) {
    auto it = j.find(key);
    if (it != j.end()) {
        IntOf(*it, out);
    }
}
inline void Bool(const nlohmann::json& j, const char* key, bool& out) {
    auto it = j.find(key);
    if (it != j.end() && it->is_boolean()) {
        out = it->get<bool>();
    }
}
inline void String(const nlohmann::json& j, const char* key, std::string& out) {
    auto it = j.find(key);
    if (it != j.end() && it->is_string()) {
        out = it->get<std::string>();
    }
}
inline bool Vec2Of(const nlohmann::json& v, Vec2& out) {
    // Filled first, so that a pair with a bad second number does not leave `out` half changed.
    Vec2 r;
    if (v.is_array() && v.size() >= 2 && FloatOf(v[0], r.x) && FloatOf(v[1], r.y)) {
        out = r;
        return true;
    }
    // A single number stands for both axes: 0.5 gives (0.5, 0.5).
    if (FloatOf(v, r.x)) {
        out = {r.x, r.x};
        return true;
    }
    return false;
}
inline void Vec2Field(const nlohmann::json& j, const char* key, Vec2& out) {
    auto it = j.find(key);
    if (it != j.end()) {
        Vec2Of(*it, out);
    }
}
// "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] with components 0..1.
inline bool ColorOf(const nlohmann::json& v, Color& out) {
    if (v.is_string()) {
        std::string s = v.get<std::string>();
        if (!s.empty() && s[0] == '#') {
            s.erase(0, 1);
        }
        if (s.size() != 6 && s.size() != 8) {
            return false;
        }
        // Checked before the conversion because std::stoi throws when it finds no digits, and
        // would accept a sign or a leading space.
        for (char c : s) {
            if (!std::isxdigit(static_cast<unsigned char>(c))) {
                return false;
            }
        }
        auto byte = [&](size_t i) { return std::stoi(s.substr(i, 2), nullptr, 16); };
        // "#FF8000" gives the bytes 255, 128, 0 and, having no fourth pair, an alpha of 255.
        out = Color::FromBytes(byte(0), byte(2), byte(4), s.size() == 8 ? byte(6) : 255);
        return true;
    }
    if (v.is_array() && v.size() >= 3) {
        Color c;
        // One bad component refuses the whole colour. With three numbers the alpha stays as Color
        // sets it, and values outside 0..1 are not clamped here.
        if (!FloatOf(v[0], c.r) || !FloatOf(v[1], c.g) || !FloatOf(v[2], c.b) ||
            (v.size() > 3 && !FloatOf(v[3], c.a))) {
            return false;
        }
        out = c;
        return true;
    }
    return false;
}
inline void ColorField(const nlohmann::json& j, const char* key, Color& out) {
    auto it = j.find(key);
    if (it != j.end()) {
        ColorOf(*it, out);
    }
}

}  // namespace engine::json_read
