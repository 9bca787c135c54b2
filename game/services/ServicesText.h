#pragma once
// Small text helpers of the services: what the SDK sends is outside input and is read
// defensively (a text that is not a number reads as 0, never as a failure).
#include <string>
#include <string_view>
#include <vector>

namespace services_text {

// Fields between separators ("a#b#" gives "a", "b", "").
std::vector<std::string> Split(std::string_view text, char separator);
// A decimal 32-bit integer with optional blanks around it and an optional sign; 0 for
// anything else (also when out of range).
int ParseIntOrZero(std::string_view text);
// a + b, held at the limits of int instead of overflowing.
int SaturatingAdd(int a, int b);
// Every occurrence of `from` replaced by `to`, left to right.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to);

}  // namespace services_text
