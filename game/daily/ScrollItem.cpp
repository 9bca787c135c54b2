/*
 * Gives a row its data index: the owning list supplies the place and fills it, and the node is
 * named after the index. Negative indexes are placed but not filled.
 */
#include "ScrollItem.h"

#include <string>

#include "daily/ScrollContent.h"
#include "engine/scene/Node.h"

void ScrollItem::SetIndex(int index) {
    _index = index;
    engine::Node* row = GetNode();
    if (row == nullptr || _scrollContent == nullptr) {
        return;
    }
    const engine::Vec2 at = _scrollContent->GetPosition(index);
    row->SetLocalPosition({at.x, at.y, 0.0f});
    row->SetName(std::to_string(index));
    if (index >= 0 && _scrollContent->OnInitializeItem) {
        _scrollContent->OnInitializeItem(row, index);
    }
}
