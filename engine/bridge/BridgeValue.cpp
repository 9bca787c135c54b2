/*
 * Turns boxed bridge values into text and unboxes results. Describe visits the held alternative
 * and prefixes its kind, so an int 5 and a long 5 read differently. The Result readers probe the
 * variant with get_if, so a wrong kind gives a default instead of an exception.
 */
#include "BridgeValue.h"

#include <limits>

#include "engine/base/FloatText.h"

namespace engine {
namespace {

// Merges several lambdas into one visitor, each supplying the operator() for one alternative.
template <class... Fs>
struct Overload : Fs... {
    using Fs::operator()...;
};
// Lets Overload{...} deduce its base types from the lambdas given.
template <class... Fs>
Overload(Fs...) -> Overload<Fs...>;

}  // namespace

std::string Describe(const BridgeArg& arg) {
    return std::visit(Overload{
                          [](int32_t v) { return "int:" + std::to_string(v); },
                          [](int64_t v) { return "long:" + std::to_string(v); },
                          [](float v) { return "float:" + ShortestFloatText(v); },
                          [](const std::string& v) { return "text:" + v; },
                          [](const BridgeTexts& v) {
                              std::string s = "texts:[";
                              for (size_t i = 0; i < v.size(); ++i) {
                                  s += (i > 0 ? "," : "") + v[i];
                              }
                              return s + "]";
                          },
                      },
                      arg);
}

std::string Describe(const BridgeResult& result) {
    return std::visit(Overload{
                          [](std::monostate) { return std::string("none"); },
                          [](int32_t v) { return "int:" + std::to_string(v); },
                          [](int64_t v) { return "long:" + std::to_string(v); },
                          [](const std::string& v) { return "text:" + v; },
                      },
                      result);
}

int32_t ResultInt(const BridgeResult& result) {
    if (const auto* i = std::get_if<int32_t>(&result)) {
        return *i;
    }
    if (const auto* l = std::get_if<int64_t>(&result)) {
        // The range is checked before narrowing: 2147483647 passes, while 2147483648 falls through
        // to 0 and is not wrapped.
        if (*l >= std::numeric_limits<int32_t>::min() &&
            *l <= std::numeric_limits<int32_t>::max()) {
            return static_cast<int32_t>(*l);
        }
    }
    return 0;
}

int64_t ResultLong(const BridgeResult& result) {
    if (const auto* l = std::get_if<int64_t>(&result)) {
        return *l;
    }
    // Widening an int to a long loses nothing, so no range check is needed.
    if (const auto* i = std::get_if<int32_t>(&result)) {
        return *i;
    }
    return 0;
}

std::string ResultText(const BridgeResult& result) {
    if (const auto* s = std::get_if<std::string>(&result)) {
        return *s;
    }
    return {};
}

}  // namespace engine
