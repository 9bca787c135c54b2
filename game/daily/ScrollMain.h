#pragma once
// Feeds the rank screen's recycled list (ScrollContent on the same node) with the daily
// leaderboard: lays the list out once, when the list's object first becomes active (the
// rank screen's first show), and fills each row with the entry at its index. The entries
// may change later (the answer comes after the first show): RefreshRows fills the rows in
// view again.
#include <array>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/scene/Component.h"

namespace engine {
class Image;
class Node;
class Sprite;
class Text;
}  // namespace engine
class GameCenterDate;
class ScrollContent;

class ScrollMain : public engine::BehaviourOf<ScrollMain> {
  public:
    // A row's parts, found once per row object.
    struct TempItem {
        engine::Image* Medal = nullptr;
        engine::Text* IdTxt = nullptr;
        engine::Text* NameTxt = nullptr;
        engine::Text* ScoreTxt = nullptr;
    };

    ScrollMain() = default;
    ScrollMain(const ScrollMain& o) : engine::BehaviourOf<ScrollMain>(o) {}

    void Start() override;
    void OnDestroy() override;
    // Fills every row in view again from the entries as they are now.
    void RefreshRows();
    bool IsSetUp() const { return _scrollContent != nullptr; }

    // The medal sprites of ranks 1 to 3, looked up once per holder.
    using Medals = std::array<std::shared_ptr<engine::Sprite>, 3>;
    // Shows a rank's medal (1 to 3) on `medal`, or hides it for any other rank.
    static void ShowMedal(engine::Image* medal, int rank, Medals& sprites);
    // A leaderboard name as a row shows it: at most kNameChars characters, then "…".
    static constexpr size_t kNameChars = 18;
    static void FitName(const std::string& name, std::string& out);

  private:
    void onInitializeItem(engine::Node* row, int index);
    void Fill(const TempItem& parts, const GameCenterDate& entry);

    ScrollContent* _scrollContent = nullptr;
    std::unordered_map<engine::Node*, TempItem> mTempItems;
    Medals mMedals;
};
