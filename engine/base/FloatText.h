#pragma once
// Float text that is the same on every platform. The desktop writes floats as
// std::to_chars does; the web build's C++ library has no floating-point to_chars or
// from_chars, so both builds go through these instead.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The shortest decimal that reads back as `f`, laid out exactly as std::to_chars(first,
// last, f) lays it out: fixed or scientific ("1e+10"), whichever is shorter, fixed on a
// tie; a whole number in fixed form is written exactly ("33554472", not "33554470").
// Not finite: "inf", "-inf", "nan", "-nan".
std::string ShortestFloatText(float f);

// The double nearest to `text`, which must be a whole decimal number in the "C" locale's
// form ("-0.1", "1e+10"; no blanks, no hexadecimal); none otherwise. Locale-independent.
std::optional<double> ParseDouble(std::string_view text);

}  // namespace engine
