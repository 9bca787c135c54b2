/*
 * Keeps a long list on screen with a small set of row objects. InitContent sizes the content,
 * listens to the scroll view and fills the first lines; after that OnValueChanged turns the scroll
 * offset into a line number, and SetUpdateRectItem frees the rows outside the new window and fills
 * the missing ones. Freed rows wait in a ring (PushFree, PopFree) and CreateItem makes a new one
 * only when the ring is empty. A row is therefore either in _listItem with its data index or in
 * the ring with index -1.
 */
#include "ScrollContent.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "core/Seams.h"
#include "daily/ScrollItem.h"
#include "engine/base/Log.h"
#include "engine/scene/JsonRead.h"
#include "engine/scene/Node.h"
#include "engine/scene/TemplateReader.h"
#include "engine/ui/ScrollRect.h"

// The found content, scroll view and template are left out as well, so the copy looks up its own
// content by path instead of pointing into the source's nodes. A template given through
// SetItemTemplate does not carry over, only the template name does.
ScrollContent::ScrollContent(const ScrollContent& o)
    : engine::BehaviourOf<ScrollContent>(o),
      MaxPerLine(o.MaxPerLine),
      CellWidth(o.CellWidth),
      CellHeight(o.CellHeight),
      CellWidthSpace(o.CellWidthSpace),
      CellHeightSpace(o.CellHeightSpace),
      MyScrollDir(o.MyScrollDir),
      ViewCount(o.ViewCount),
      mContentPath(o.mContentPath),
      mTemplateName(o.mTemplateName) {}

void ScrollContent::Load(const nlohmann::json& data) {
    Component::Load(data);
    namespace jr = engine::json_read;
    jr::Int(data, "MaxPerLine", MaxPerLine);
    jr::Float(data, "CellWidth", CellWidth);
    jr::Float(data, "CellHeight", CellHeight);
    jr::Float(data, "CellWidthSpace", CellWidthSpace);
    jr::Float(data, "CellHeightSpace", CellHeightSpace);
    jr::Int(data, "ViewCount", ViewCount);
    std::string dir;
    jr::String(data, "MyScrollDir", dir);
    // Anything but exactly "Vertical" gives a horizontal list.
    MyScrollDir = dir == "Vertical" ? ScrollDir::Vertical : ScrollDir::Horizontal;
    jr::String(data, "MyScrollContent", mContentPath);
    jr::String(data, "ItemTemplate", mTemplateName);
    // Settings that would divide by nothing or keep no row alive.
    MaxPerLine = std::max(1, MaxPerLine);
    ViewCount = std::max(1, ViewCount);
}

// Found on first use and then remembered; a failed search is tried again at the next call. A
// content set through SetScrollContent takes precedence over the path.
engine::Node* ScrollContent::MyScrollContent() {
    if (mContent == nullptr && !mContentPath.empty() && GetNode() != nullptr) {
        mContent = GetNode()->Find(mContentPath);
    }
    return mContent;
}

std::shared_ptr<engine::Template> ScrollContent::ItemTemplate() {
    if (!mTemplate && !mTemplateLooked && !mTemplateName.empty()) {
        // Marked before loading, so a template that fails to load is not asked for again on every
        // row.
        mTemplateLooked = true;
        mTemplate = seams::Assets().LoadAsset<engine::Template>(mTemplateName);
    }
    return mTemplate;
}

void ScrollContent::SetItemTemplate(std::shared_ptr<engine::Template> t) {
    mTemplate = std::move(t);
    // Also stops the lookup by name, so setting a null template leaves the list without one.
    mTemplateLooked = true;
}

// Called from both Awake and InitContent. It returns at once when the scroll view is known, so the
// axes are set only when it is found.
void ScrollContent::FindScrollRect() {
    if (_scrollRect != nullptr || GetNode() == nullptr) {
        return;
    }
    _scrollRect = GetNode()->GetComponent<engine::ScrollRect>();
    if (_scrollRect != nullptr) {
        // A vertical list scrolls vertically only, any other horizontally only.
        _scrollRect->vertical = MyScrollDir == ScrollDir::Vertical;
        _scrollRect->horizontal = MyScrollDir != ScrollDir::Vertical;
    }
}

void ScrollContent::Awake() {
    FindScrollRect();
    _listItem.clear();
    mFree.clear();
    mFreeHead = 0;
    mFreeCount = 0;
}

void ScrollContent::OnDestroy() {
    // The rows die with the list's object; nothing may point at them any more.
    _listItem.clear();
    mFree.clear();
    mFreeCount = 0;
    mFreeHead = 0;
    OnInitializeItem = nullptr;
    // The listener holds this object's pointer, so it must be gone before the object is.
    if (_scrollRect != nullptr) {
        _scrollRect->RemoveAllListeners();
    }
    _scrollRect = nullptr;
    mContent = nullptr;
}

float ScrollContent::LineStep() const {
    return MyScrollDir == ScrollDir::Vertical ? CellHeight + CellHeightSpace
                                              : CellWidth + CellWidthSpace;
}

// Can be called again to show new data: the old rows are freed and refilled even when the count is
// the same. With a part missing, or with a size of zero or less, it returns before changing the
// layout.
void ScrollContent::InitContent(int itemSize, int /*defShowIndex*/) {
    FindScrollRect();
    engine::Node* content = MyScrollContent();
    std::shared_ptr<engine::Template> tpl = ItemTemplate();
    if (_scrollRect == nullptr || content == nullptr || !tpl) {
        const std::string name = GetNode() != nullptr ? GetNode()->Name() : std::string("?");
        engine::Log::Error("异常:请检测<" + name +
                           ">的ScrollRect、MyScrollContent和ItemTemplate是否设置: ScrollRect=" +
                           (_scrollRect != nullptr ? "set" : "none") +
                           ", MyScrollContent=" + (content != nullptr ? content->Name() : "none") +
                           ", ItemTemplate=" + (tpl ? tpl->Name() : "none"));
        return;
    }
    if (itemSize <= 0) {
        return;
    }
    // _dataCount starts at 0, so the first layout with entries always sizes the content.
    if (itemSize != _dataCount) {
        _dataCount = itemSize;
        ResizeContent();
    }
    // Keeps a repeated layout from adding a second listener. It drops every listener on this
    // scroll view, including any added elsewhere.
    _scrollRect->RemoveAllListeners();
    _scrollRect->AddListener([this](engine::Vec2 v) { OnValueChanged(v); });
    // Rows made by an earlier layout are freed for reuse rather than forgotten (they would
    // stay on screen at their old places).
    for (size_t i = _listItem.size(); i-- > 0;) {
        ScrollItem* item = _listItem[i];
        // Index -1 moves the row out before the first line and does not call the fill callback.
        item->SetIndex(-1);
        PushFree(item);
    }
    _listItem.clear();
    // Widened before multiplying, so the product is not computed in int.
    const size_t keep = static_cast<size_t>(ViewCount) * static_cast<size_t>(MaxPerLine);
    if (mFree.size() < keep) {
        // Room for every row that can be alive: reuse never grows it.
        std::vector<ScrollItem*> ring(keep, nullptr);
        for (size_t i = 0; i < mFreeCount; ++i) {
            // Copied out from the head on, which puts the oldest free row at 0 and keeps the reuse
            // order; hence the head is reset below.
            ring[i] = mFree[(mFreeHead + i) % mFree.size()];
        }
        mFree.swap(ring);
        mFreeHead = 0;
    }
    _listItem.reserve(keep);
    _curScrollPerLineIndex = -1;
    SetUpdateRectItem(0);
}

void ScrollContent::ResizeContent() {
    engine::Node* content = MyScrollContent();
    if (content == nullptr) {
        return;
    }
    // Rounds up so that a partly filled last line has room: 7 entries at 3 per line need 3 lines.
    const int lines = (_dataCount + MaxPerLine - 1) / MaxPerLine;
    const float n = static_cast<float>(lines);
    engine::Vec2 size = content->Size();
    if (MyScrollDir == ScrollDir::Vertical) {
        // There is one gap fewer than there are lines. With height 110, space 16 and 25 lines this
        // is 2750 + 384 = 3134.
        size.y = CellHeight * n + CellHeightSpace * (n - 1.0f);
    } else {
        size.x = CellWidth * n + CellWidthSpace * (n - 1.0f);
    }
    content->SetSize(size);
}

engine::Vec2 ScrollContent::GetPosition(int index) const {
    // Floor division, so that -1 (a freed row) is one line before the first.
    auto div = [](int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
    const int line = div(index, MaxPerLine);
    // Stays within 0 to MaxPerLine - 1 thanks to the floor division: index -1 at 3 per line gives
    // line -1 and place 2.
    const int across = index - line * MaxPerLine;
    const float stepX = CellWidth + CellWidthSpace;
    const float stepY = CellHeight + CellHeightSpace;
    if (MyScrollDir == ScrollDir::Vertical) {
        return {stepX * static_cast<float>(across), -stepY * static_cast<float>(line)};
    }
    return {stepX * static_cast<float>(line), -stepY * static_cast<float>(across)};
}

void ScrollContent::SetUpdateRectItem(int line) {
    if (line < 0) {
        return;
    }
    _curScrollPerLineIndex = line;
    const int first = line * MaxPerLine;
    const int end = (line + ViewCount) * MaxPerLine;
    // Runs backwards because erasing shifts only the entries already visited. Freeing comes before
    // filling so that the rows just released can be used again below.
    for (size_t i = _listItem.size(); i-- > 0;) {
        ScrollItem* item = _listItem[i];
        if (item->Index() < first || item->Index() >= end) {
            item->SetIndex(-1);
            _listItem.erase(_listItem.begin() + static_cast<std::ptrdiff_t>(i));
            PushFree(item);
        }
    }
    for (int d = first; d < end; ++d) {
        if (d >= _dataCount) {
            break;
        }
        const bool shown = std::any_of(_listItem.begin(), _listItem.end(),
                                       [d](const ScrollItem* it) { return it->Index() == d; });
        if (!shown) {
            CreateItem(d);
        }
    }
}

void ScrollContent::OnValueChanged(engine::Vec2 vt2) {
    engine::Node* content = MyScrollContent();
    if (content == nullptr) {
        return;
    }
    float along = 0.0f;
    if (MyScrollDir == ScrollDir::Vertical) {
        // The ends and the stretch beyond them leave the rows where they are.
        if (vt2.y >= 1.0f || vt2.y <= 0.0f) {
            return;
        }
        along = content->AnchoredPosition().y;
    } else {
        if (vt2.x <= 0.0f || vt2.x >= 1.0f) {
            return;
        }
        along = content->AnchoredPosition().x;
    }
    const float step = LineStep();
    if (step <= 0.0f) {
        return;
    }
    const int line = static_cast<int>(std::floor(std::fabs(along) / step));
    // Movement within the same line changes no row, so the search through the rows is skipped.
    if (line != _curScrollPerLineIndex) {
        SetUpdateRectItem(line);
    }
}

void ScrollContent::CreateItem(int index) {
    ScrollItem* item = PopFree();
    if (item == nullptr) {
        engine::Node* content = MyScrollContent();
        std::shared_ptr<engine::Template> tpl = ItemTemplate();
        if (content == nullptr || !tpl) {
            engine::Log::Error("ScrollContent: no row template or content to make row " +
                               std::to_string(index) + " in");
            return;
        }
        engine::Node* row = engine::Instantiate(tpl.get(), content);
        if (row == nullptr) {
            engine::Log::Error("ScrollContent: row template " + tpl->Name() + " gave no row");
            return;
        }
        // Only a newly made row needs the component; a reused one already has it.
        item = row->AddComponent<ScrollItem>();
        ++mRows;
    }
    // Must come before SetIndex, which needs the owner to place and fill the row.
    item->_scrollContent = this;
    item->SetIndex(index);
    // Added after the fill callback has run, so ItemsInUse does not yet contain the row during
    // that callback.
    _listItem.push_back(item);
}

void ScrollContent::PushFree(ScrollItem* item) {
    // Full also covers a ring of size 0, which grows to 4 here before the remainder below divides
    // by its size.
    if (mFreeCount == mFree.size()) {
        // Only a list laid out again with fewer rows alive gets here; keep the order.
        std::vector<ScrollItem*> ring(std::max<size_t>(4, mFree.size() * 2), nullptr);
        for (size_t i = 0; i < mFreeCount; ++i) {
            ring[i] = mFree[(mFreeHead + i) % mFree.size()];
        }
        mFree.swap(ring);
        mFreeHead = 0;
    }
    // The first empty slot follows the last used one and wraps round: size 10, head 8 and 3 rows
    // in the ring give slot 1.
    mFree[(mFreeHead + mFreeCount) % mFree.size()] = item;
    ++mFreeCount;
}

// Takes the row that was freed longest ago, or returns null when none is free, which tells
// CreateItem to make one.
ScrollItem* ScrollContent::PopFree() {
    if (mFreeCount == 0) {
        return nullptr;
    }
    ScrollItem* item = mFree[mFreeHead];
    mFree[mFreeHead] = nullptr;
    mFreeHead = (mFreeHead + 1) % mFree.size();
    --mFreeCount;
    return item;
}
