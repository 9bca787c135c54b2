#pragma once
#include <cstdint>

// The power-ups (values are fixed).
enum class PropType : int32_t {
    None = 0,
    Prop1 = 1,
};
