/*
 * Connects a recycled list to the leaderboard entries held by MySdkTool. Start finds the list on
 * its own node and gives it a callback; the list then asks for content by row node and index, and
 * onInitializeItem finds the row's parts, caches them in mTempItems and passes them to Fill.
 * RefreshRows sends the rows in use down the same path.
 */
#include "ScrollMain.h"

#include <array>
#include <charconv>

#include "core/Seams.h"
#include "daily/ScrollContent.h"
#include "daily/ScrollItem.h"
#include "engine/scene/Graphic.h"
#include "engine/scene/Node.h"
#include "services/MySdkTool.h"

namespace {

// Sets a text to a number without building a temporary string.
void SetNumber(engine::Text* t, int v) {
    // The longest 32-bit value, -2147483648, takes 11 characters, so 16 leave room. A failed
    // conversion would give an empty text.
    std::array<char, 16> buf{};
    auto [end, ec] = std::to_chars(buf.data(), buf.data() + buf.size(), v);
    t->text.assign(buf.data(), ec == std::errc() ? end : buf.data());
}

}  // namespace

void ScrollMain::Start() {
    if (GetNode() == nullptr) {
        return;
    }
    mTempItems.clear();
    _scrollContent = GetNode()->GetComponent<ScrollContent>();
    if (_scrollContent == nullptr) {
        return;
    }
    // Set before InitContent, so that rows laid out there can already be filled.
    _scrollContent->OnInitializeItem = [this](engine::Node* row, int index) {
        onInitializeItem(row, index);
    };
    _scrollContent->InitContent(static_cast<int>(MySdkTool::GetGameCenterDate().size()), 0);
}

void ScrollMain::OnDestroy() {
    mTempItems.clear();
    _scrollContent = nullptr;
}

void ScrollMain::RefreshRows() {
    if (_scrollContent == nullptr) {
        return;
    }
    for (ScrollItem* item : _scrollContent->ItemsInUse()) {
        if (item->Index() >= 0) {
            onInitializeItem(item->GetNode(), item->Index());
        }
    }
}

void ScrollMain::onInitializeItem(engine::Node* row, int index) {
    if (row == nullptr || index < 0) {
        return;
    }
    // Parts a row lacks are cached as null too; Fill and ShowMedal skip them.
    auto it = mTempItems.find(row);
    if (it == mTempItems.end()) {
        TempItem parts;
        auto find = [row](const char* path) { return row->Find(path); };
        if (engine::Node* n = find("medal")) {
            parts.Medal = n->GetComponent<engine::Image>();
        }
        if (engine::Node* n = find("index")) {
            parts.IdTxt = n->GetComponent<engine::Text>();
        }
        if (engine::Node* n = find("name")) {
            parts.NameTxt = n->GetComponent<engine::Text>();
        }
        if (engine::Node* n = find("score")) {
            parts.ScoreTxt = n->GetComponent<engine::Text>();
        }
        it = mTempItems.emplace(row, parts).first;
    }
    Fill(it->second, MySdkTool::GetGameCenterDate(index));
}

void ScrollMain::Fill(const TempItem& parts, const GameCenterDate& entry) {
    ShowMedal(parts.Medal, entry.Rank(), mMedals);
    if (parts.IdTxt != nullptr) {
        SetNumber(parts.IdTxt, entry.Rank());
    }
    if (parts.NameTxt != nullptr) {
        FitName(entry.Name(), parts.NameTxt->text);
    }
    if (parts.ScoreTxt != nullptr) {
        SetNumber(parts.ScoreTxt, entry.Score());
    }
}

void ScrollMain::ShowMedal(engine::Image* medal, int rank, Medals& sprites) {
    if (medal == nullptr) {
        return;
    }
    static const char* kNames[3] = {"img_gold medal", "img_Silver medal", "img_Bronze Medal"};
    if (rank < 1 || rank > 3) {
        medal->GetNode()->SetActive(false);
        return;
    }
    auto& sprite = sprites[static_cast<size_t>(rank - 1)];
    // Rank 2 uses slot 1. A load that gave nothing leaves the slot empty and is tried again at the
    // next call.
    if (!sprite) {
        sprite = seams::Assets().LoadAsset<engine::Sprite>(kNames[rank - 1]);
    }
    // A reused row often shows the same medal again: setting it would copy its name.
    if (medal->SpriteName() != kNames[rank - 1]) {
        medal->SetSprite(sprite);
    }
    // An earlier rank outside 1 to 3 may have hidden this row's medal, so it is switched on even
    // when the sprite stays the same.
    medal->GetNode()->SetActive(true);
}

void ScrollMain::FitName(const std::string& name, std::string& out) {
    // Counts UTF-8 lead bytes; a name of any length or content shows in one row.
    size_t chars = 0;
    size_t cut = name.size();
    for (size_t i = 0; i < name.size(); ++i) {
        const auto b = static_cast<unsigned char>(name[i]);
        // Bytes of the form 10xxxxxx continue a character, so the cut falls in front of a whole
        // one. With 20 plain letters the 19th, at i = 18, sets cut to 18; with exactly 18 letters
        // cut keeps the full size and no ellipsis follows.
        if ((b & 0xC0) != 0x80) {
            if (chars == kNameChars) {
                cut = i;
                break;
            }
            ++chars;
        }
    }
    out.assign(name, 0, cut);
    if (cut < name.size()) {
        out += "\xE2\x80\xA6";
    }
}
