#pragma once
// A recycled list on a scroll view (engine::ScrollRect on the same node): only the lines in
// view (ViewCount of them, MaxPerLine rows each) exist as row objects; rows leaving the view
// are freed and reused, first in first out, for the rows coming into it, and a row is filled
// (OnInitializeItem) when it gets an index. The settings come from the template:
//
//   {"type": "ScrollContent", "MaxPerLine": 1, "CellWidth": 780, "CellHeight": 110,
//    "CellWidthSpace": 0, "CellHeightSpace": 16, "MyScrollDir": "Vertical",
//    "MyScrollContent": "Viewport/Content", "ItemTemplate": "DailyRankItem", "ViewCount": 10}
//
// Rows are placed from the content's pivot (its top for a vertical list): the row of data
// index i at x = (CellWidth + CellWidthSpace) * (i mod MaxPerLine),
// y = -(CellHeight + CellHeightSpace) * (i div MaxPerLine); a horizontal list swaps the two.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Math.h"
#include "engine/scene/Component.h"

namespace engine {
class Node;
class ScrollRect;
class Template;
}  // namespace engine
class ScrollItem;

class ScrollContent : public engine::BehaviourOf<ScrollContent> {
  public:
    enum class ScrollDir { Horizontal = 0, Vertical = 1 };

    int MaxPerLine = 1;
    float CellWidth = 200.0f;
    float CellHeight = 200.0f;
    float CellWidthSpace = 0.0f;
    float CellHeightSpace = 0.0f;
    ScrollDir MyScrollDir = ScrollDir::Horizontal;
    int ViewCount = 5;
    // Fills a row (its object) with the data at an index.
    std::function<void(engine::Node*, int)> OnInitializeItem;

    // The scroll view's content (the rows' parent) and the row template; by default those
    // the template names.
    engine::Node* MyScrollContent();
    std::shared_ptr<engine::Template> ItemTemplate();
    void SetScrollContent(engine::Node* content) { mContent = content; }
    void SetItemTemplate(std::shared_ptr<engine::Template> t);

    // Lays the list out for `itemSize` entries and shows it from its first line (the rank
    // screen passes 0 as `defShowIndex`; it is not used).
    void InitContent(int itemSize, int defShowIndex);
    // The scroll view's position changed (normalised, 1 at the top of a vertical list).
    void OnValueChanged(engine::Vec2 vt2);
    // Place of a data index, local to the content.
    engine::Vec2 GetPosition(int index) const;

    // ---- for the screens and tests
    int DataCount() const { return _dataCount; }
    int FirstLine() const { return _curScrollPerLineIndex; }
    const std::vector<ScrollItem*>& ItemsInUse() const { return _listItem; }
    size_t FreeCount() const { return mFreeCount; }
    // Every row object made so far (in use or free).
    size_t RowCount() const { return mRows; }

    void Awake() override;
    void OnDestroy() override;
    void Load(const nlohmann::json& data) override;

    ScrollContent() = default;
    // A copy for a new instance: the settings, not the rows or the callback.
    ScrollContent(const ScrollContent& o);

  private:
    void FindScrollRect();
    void ResizeContent();
    void SetUpdateRectItem(int line);
    void CreateItem(int index);
    void PushFree(ScrollItem* item);
    ScrollItem* PopFree();
    float LineStep() const;

    std::string mContentPath;
    std::string mTemplateName;
    engine::Node* mContent = nullptr;
    std::shared_ptr<engine::Template> mTemplate;
    bool mTemplateLooked = false;

    engine::ScrollRect* _scrollRect = nullptr;
    int _dataCount = 0;
    std::vector<ScrollItem*> _listItem;
    // _unUseItem: a ring over mFree, so that freeing and reusing rows never allocates.
    std::vector<ScrollItem*> mFree;
    size_t mFreeHead = 0;
    size_t mFreeCount = 0;
    int _curScrollPerLineIndex = -1;
    size_t mRows = 0;
};
