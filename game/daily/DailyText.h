#pragma once
// Texts of the daily screens: the table's texts by number, "{0} {1}" patterns, and
// capitals for the scripts of the six languages.
#include <initializer_list>
#include <string>
#include <string_view>

namespace daily_text {

// Text `id` in the player's language; empty for an empty or missing line.
std::string Get(int id);
// `pattern` with every "{k}" replaced by args[k]; other braces stay.
std::string Format(std::string_view pattern, std::initializer_list<std::string_view> args);
// Upper case of Latin (with its accented letters) and Cyrillic; other characters (CJK)
// stay as they are.
std::string ToUpper(std::string_view utf8);

}  // namespace daily_text
