/*
 * Gives each piece state a constant name; the returned strings are literals, so the caller has
 * nothing to free.
 */
#include "board/ItemStateType.h"

const char* ItemStateTypeName(ItemStateType t) {
    switch (t) {
        case ItemStateType::Idle:
            return "Idle";
        case ItemStateType::Delete:
            return "Delete";
        case ItemStateType::Drag:
            return "Drag";
        case ItemStateType::DragEnd:
            return "DragEnd";
        case ItemStateType::Falldown:
            return "Falldown";
        case ItemStateType::Follow:
            return "Follow";
        case ItemStateType::FalldownMerge:
            return "FalldownMerge";
        case ItemStateType::Merging:
            return "Merging";
        case ItemStateType::Rise:
            return "Rise";
    }
    // Reached just by a value outside the enumerators, such as 9 cast to the type.
    return "Unknown";
}
