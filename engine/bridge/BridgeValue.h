#pragma once
// Boxed values of a native-bridge call: the arguments of a static Java method and its
// result, typed as the Java side sees them.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace engine {

using BridgeTexts = std::vector<std::string>;
// int (32-bit), long (64-bit), float (32-bit), text, text array.
using BridgeArg = std::variant<int32_t, int64_t, float, std::string, BridgeTexts>;
using BridgeArgs = std::vector<BridgeArg>;
// none, int, long, text.
using BridgeResult = std::variant<std::monostate, int32_t, int64_t, std::string>;

// "int:5", "long:6", "float:1.5", "text:abc", "texts:[a,b]" (tests and logs).
std::string Describe(const BridgeArg& arg);
// "none", "int:5", "long:6", "text:abc".
std::string Describe(const BridgeResult& result);

// A result read as the caller's type. A result of another kind reads as 0 or the empty
// text; a long outside the int range reads as 0.
int32_t ResultInt(const BridgeResult& result);
int64_t ResultLong(const BridgeResult& result);
std::string ResultText(const BridgeResult& result);

}  // namespace engine
