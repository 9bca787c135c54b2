#pragma once
#include <cstdint>

// The states of one piece (values are fixed).
enum class ItemStateType : int32_t {
    Idle = 0,
    Delete = 1,
    Drag = 2,
    DragEnd = 3,
    Falldown = 4,
    Follow = 5,
    FalldownMerge = 6,
    Merging = 7,
    Rise = 8,
};

const char* ItemStateTypeName(ItemStateType t);
