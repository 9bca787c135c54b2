#pragma once
// Text encodings for addresses handed to the system's URL opener.
#include <string>
#include <string_view>

namespace engine {

// The text with every invalid UTF-8 sequence replaced by U+FFFD.
std::string ToValidUtf8(std::string_view text);

// Form-style encoding of UTF-8 text: letters, digits and "-_.*" stay, a blank becomes "+",
// every other byte becomes %XX (invalid UTF-8 is first replaced by U+FFFD).
std::string UrlEncodeForm(std::string_view text);

// A mail address for a "mailto:" URL: letters, digits, "-._~@+" stay, every other byte
// becomes %XX, so that an address can never add query fields of its own.
std::string UrlEncodeAddress(std::string_view address);

}  // namespace engine
