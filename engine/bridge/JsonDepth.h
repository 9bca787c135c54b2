#pragma once
// A guard for JSON texts that come from outside: writing a parsed value back out is
// recursive, so a text nested thousands deep must be refused before it is parsed.
#include <string_view>

namespace engine {

// True when no object or array in the text nests deeper than `maxDepth` (brackets
// inside strings do not count). Says nothing else about the text's validity.
bool JsonDepthWithin(std::string_view text, int maxDepth);

}  // namespace engine
