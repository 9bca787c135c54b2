#pragma once
// Tolerant readers for template fields: a missing or mistyped member keeps the default.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/base/Math.h"

namespace engine::json_read {

inline void Float(const nlohmann::json& j, const char* key, float& out) {
    auto it = j.find(key);
    if (it != j.end() && it->is_number()) {
        out = it->get<float>();
    }
}
inline void Int(const nlohmann::json& j, const char* key, int& out) {
    auto it = j.find(key);
    if (it != j.end() && it->is_number()) {
        out = static_cast<int>(it->get<double>());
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
    if (v.is_array() && v.size() >= 2 && v[0].is_number() && v[1].is_number()) {
        out = {v[0].get<float>(), v[1].get<float>()};
        return true;
    }
    if (v.is_number()) {
        out = {v.get<float>(), v.get<float>()};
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
        for (char c : s) {
            if (!std::isxdigit(static_cast<unsigned char>(c))) {
                return false;
            }
        }
        auto byte = [&](size_t i) { return std::stoi(s.substr(i, 2), nullptr, 16); };
        out = Color::FromBytes(byte(0), byte(2), byte(4), s.size() == 8 ? byte(6) : 255);
        return true;
    }
    if (v.is_array() && v.size() >= 3) {
        for (size_t i = 0; i < v.size() && i < 4; ++i) {
            if (!v[i].is_number()) {
                return false;
            }
        }
        out = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(),
               v.size() > 3 ? v[3].get<float>() : 1.0f};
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
