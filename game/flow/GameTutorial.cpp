/*
 * Runs the tutorial on the board: scripted lessons, then a text for the new row, then play with
 * idle hints. mTutorialStep picks the phase in ShowTutorialTxt (0 the lessons, 1 the new row,
 * anything else the end), and mTutorialIndex picks the lesson. StartTutorial resets this state;
 * ShowTutorialTxt then puts up the matching text and hint. Update gives idle hints only once
 * mSendEventStep is 8, which a tap on the mask sets. Delayed callbacks check that the object and
 * their run or node still exist before they act.
 */
#include "flow/GameTutorial.h"

#include <algorithm>
#include <string>

#include "assets/LocalLanguage.h"
#include "board/BoardServices.h"
#include "board/Item.h"
#include "core/ILayers.h"
#include "core/Seams.h"
#include "engine/base/Time.h"
#include "engine/scene/Graphic.h"
#include "engine/scene/Node.h"
#include "engine/scene/TemplateReader.h"
#include "engine/tween/Tween.h"
#include "record/RuntimeParam.h"
#include "record/UserData.h"
#include "services/SDKManager.h"

namespace {

// One lesson: the piece that may be picked up (by its cell), the hint's path, the column
// a release must reach and where the piece goes back to otherwise (-1: column 0 of its
// own row).
struct Lesson {
    int pick;
    GameTutorial::HintPath hint;
    int targetCol;
    int back;
};

// Takes the column first, the reverse of IndexOf: Cell(5, 1) is column 5 of row 1, index 11.
constexpr int Cell(int col, int row) {
    return UserData::IndexOf(row, col);
}

// Each hint lists the start cell, the row to rise to, the column to cross to, the row to come down
// to and the number shown. The lessons build on one another from the board in GetTutorialPos: the
// 2 goes from column 0 to the 2 in column 2, the 4 from column 5 into the gap at column 3, the 3
// that was under it to column 2, and a 4, a 5 and a 6 follow. A change to one entry or to that
// board affects the later lessons.
const Lesson kLessons[6] = {
    {Cell(0, 0), {Cell(0, 0), 2, 2, 0, 2}, 2, -1},
    {Cell(5, 1), {Cell(5, 1), 2, 3, 0, 4}, 3, Cell(5, 1)},
    {Cell(5, 0), {Cell(5, 0), 2, 2, 0, 3}, 2, Cell(5, 0)},
    {Cell(2, 0), {Cell(2, 0), 0, 3, 0, 4}, 3, Cell(2, 0)},
    {Cell(1, 0), {Cell(1, 0), 0, 3, 0, 5}, 3, Cell(1, 0)},
    {Cell(3, 0), {Cell(3, 0), 0, 4, 0, 6}, 4, Cell(3, 0)},
};
constexpr int kLessonCount = 6;
constexpr int kMoveLesson = 1;           // the move into the gap, without a merge
constexpr int kGoneLesson = 4;           // its text leaves
constexpr int kMarkerCell = Cell(3, 0);  // lesson 1's target
constexpr float kTextLeaveHeight = 400.0f;
constexpr float kHandSeconds = 0.25f;

bool TutorialOff() {
    return RuntimeParam::GetInstance().TutorialOff();
}

}  // namespace

GameTutorial::GameTutorial(std::vector<Item*>* items, engine::Node* gameArea)
    : mGameArea(gameArea), mItems(items) {
    // One id for each event number 0 to 9. SendTGATutorialError removes an id at the first mistake
    // in that step, and neither StartTutorial nor ResetTutorial puts it back.
    for (int step = 0; step <= 9; ++step) {
        mSendEventId.push_back(step);
    }
    if (gameArea != nullptr) {
        mTutorialTxtParent = gameArea->Find("TutorialTxts");
        if (mTutorialTxtParent != nullptr) {
            mMask = mTutorialTxtParent->Find("TutorialMask");
            mSelect = mTutorialTxtParent->Find("TutorialSelect");
        }
        if (mMask == nullptr) {
            mMask = gameArea->Find("TutorialMask");
        }
    }
    if (mMask != nullptr) {
        if (auto* button = mMask->GetComponent<engine::Button>()) {
            button->AddListener([this] { ClickMask(); });
        }
        mMask->SetActive(false);
    }
    if (mSelect != nullptr) {
        mSelect->SetActive(false);
    }
    mTemplateTutorialTxt = board::LoadTemplate("TutorialTxt");
    mTemplateTutorialImg = board::LoadTemplate("TutorialImg");
}

// mAlive goes with the object; the delayed callbacks hold it weakly and so learn that `this` is
// gone.
GameTutorial::~GameTutorial() = default;

std::vector<std::pair<int, int>> GameTutorial::GetTutorialPos() const {
    // Row 0: 2 5 2 _ 6 3; row 1: a 4 above column 5.
    return {{0, 2}, {1, 5}, {2, 2}, {4, 6}, {5, 3}, {11, 4}};
}

// Negative cells are the row below row 0: -6 is its column 0 and -1 its column 5. The row holds
// two 3s, in columns 2 and 4, the kind of pair FreePlayHint looks for.
std::vector<std::pair<int, int>> GameTutorial::GetTutorialPosByFirstCreateRow() const {
    return {{-6, 1}, {-5, 2}, {-4, 3}, {-3, 4}, {-2, 3}, {-1, 5}};
}

void GameTutorial::StartTutorial() {
    // Delayed callbacks that saved the earlier number now return without acting.
    ++mRun;
    ShowGameMask(0.0f, 0.0f);
    mIsOpenTutorial = true;
    mTutorialIndex = 0;
    mTutorialStep = 0;
    mSendEventStep = 0;
    mCanClickMask = false;
    mCanShowFirstRow = false;
    mFirstRowDownCount = kIdleSeconds;
}

void GameTutorial::ShowGameMask(float endValue, float time) {
    if (mMask == nullptr) {
        return;
    }
    mMask->SetActive(true);
    mMaskFade.Kill();
    auto* group = mMask->GetComponent<engine::CanvasGroup>();
    if (group == nullptr) {
        return;
    }
    // Switched at once, not at the end of the fade: the board is blocked from the start of a fade
    // in and free from the start of a fade out.
    group->blocksRaycasts = endValue != 0.0f;
    if (time <= 0.0f) {
        group->alpha = endValue;
    } else {
        mMaskFade = engine::tween::Fade(group, endValue, time).SetLink(mMask);
    }
}

bool GameTutorial::CanCreateFirstRow() const {
    return !TutorialOff() && mTutorialStep == 0;
}

// Outside the lessons, and for a null item, nothing is held back. In lesson 1 only the piece in
// cell 11 passes.
bool GameTutorial::ItemCanSelectByTutorial(Item* item) const {
    if (!mIsOpenTutorial || item == nullptr || mTutorialIndex < 0 ||
        mTutorialIndex >= kLessonCount) {
        return true;
    }
    return item->PosIndex() == kLessons[mTutorialIndex].pick;
}

// Judges a release by its column alone. Only the move lesson advances the index here, as it has no
// merge; the other lessons leave it as it is.
void GameTutorial::TutorialItemMoveEnd(Item* item) {
    if (!mIsOpenTutorial || item == nullptr || mTutorialIndex < 0 ||
        mTutorialIndex >= kLessonCount) {
        return;
    }
    const Lesson& lesson = kLessons[mTutorialIndex];
    if (item->Col() == lesson.targetCol) {
        if (mTutorialIndex == kMoveLesson) {
            ++mTutorialIndex;
            ShowTutorialTxt();
        }
        return;
    }
    // Lesson 0 has no fixed cell: a piece released in row 1 goes back to column 0 of row 1. Cell,
    // row, column and position have separate setters and must be changed together to agree.
    const int back = lesson.back >= 0 ? lesson.back : Cell(0, item->Row());
    item->SetPosIndex(back);
    item->SetRow(UserData::RowOf(back));
    item->SetCol(UserData::ColOf(back));
    item->SetPosition(RuntimeParam::GetInstance().GetItemPos(back));
    SendTGATutorialError();
}

void GameTutorial::ShowTutorialTxt() {
    if (!mIsOpenTutorial) {
        return;
    }
    ILayers& ui = seams::Layers();
    if (mTutorialStep == 0) {
        if (TutorialOff()) {
            return;
        }
        // Lesson 3 keeps the merge text of lesson 2, and lesson 5 goes on without a text after
        // lesson 4 has sent it away.
        if (mTutorialIndex == 0 || mTutorialIndex == 2) {
            CreateTutorialTxt(kTextMerge);
        } else if (mTutorialIndex == kMoveLesson) {
            CreateTutorialTxt(kTextMove);
        } else if (mTutorialIndex == kGoneLesson) {
            DeleteTutorialTxt();
        }
        ShowTutorialImg();
        SDKManager::SendTutorialEvent(mTutorialIndex);
        mSendEventStep = std::clamp(mTutorialIndex, 0, 9);
        ui.ProgressHideByTutorial();
    } else if (mTutorialStep == 1) {
        HideTutorialImg();
        // CreateTutorialTxt returns true only for a newly made text, so a repeated call neither
        // sends event 7 again nor restarts the prompt, and ShowFirstRowText can rely on a text in
        // the list.
        if (mTutorialIndex <= kLessonCount && CreateTutorialTxt(kTextNewRow)) {
            ShowFirstRowText();
        }
    } else {
        HideTutorialImg();
        DeleteTutorialTxt();
        SDKManager::SendTutorialEvent(9);
        mSendEventStep = 9;
        mIsOpenTutorial = false;
        ui.ProgressShowByTutorial();
        // The board is held still while the progress bar comes back.
        ShowGameMask(1.0f, 1.0f);
        // After 1 second the mask fades out again, unless a start or reset in the meantime has
        // raised mRun and set the mask itself.
        const unsigned run = mRun;
        engine::tween::Sequence()
            .AppendInterval(1.0f)
            .AppendCallback([this, run, alive = std::weak_ptr<bool>(mAlive)] {
                if (!alive.expired() && run == mRun) {
                    ShowGameMask(0.0f, 0.5f);
                }
            })
            .SetLink(mMask);
    }
}

void GameTutorial::ShowFirstRowText() {
    SDKManager::SendTutorialEvent(7);
    mSendEventStep = 7;
    engine::Node* text = mTutorialTxts.back().node;
    if (engine::Node* image = text->Find("Image")) {
        if (auto* group = image->GetComponent<engine::CanvasGroup>()) {
            group->alpha = 1.0f;
        }
    }
    if (engine::Node* prompt = text->Find("Image/Text")) {
        if (auto* t = prompt->GetComponent<engine::Text>()) {
            t->text = LocalLanguage::GetStringById(kTextTapToContinue);
        }
        prompt->SetLocalScale(engine::Vec3::Zero());
        const unsigned run = mRun;
        // The prompt waits 0.5 seconds and grows for another 0.5, so a tap on the mask counts only
        // after 1 second, with the prompt at full size.
        engine::tween::Sequence()
            .AppendInterval(0.5f)
            .Append(engine::tween::Scale(prompt, 1.0f, 0.5f))
            .AppendCallback([this, run, prompt, alive = std::weak_ptr<bool>(mAlive)] {
                if (alive.expired() || run != mRun) {
                    return;
                }
                mCanClickMask = true;
                mTapToContinueAction.Kill();
                mTapToContinueAction = engine::tween::Sequence()
                                           .Append(engine::tween::Scale(prompt, 1.2f, 0.5f))
                                           .Append(engine::tween::Scale(prompt, 1.0f, 0.5f))
                                           .SetLoops(-1)
                                           .SetLink(prompt);
            })
            .SetLink(prompt);
    }
    seams::Layers().ShowGameTitleMask(1.0f, 0.5f);
    ShowGameMask(1.0f, 0.5f);
}

bool GameTutorial::CreateTutorialTxt(int id) {
    if (!mTutorialTxts.empty() && mTutorialTxts.back().id == id) {
        return false;
    }
    if (mTutorialTxtParent == nullptr || !mTemplateTutorialTxt) {
        return false;
    }
    DeleteTutorialTxt();
    engine::Node* node = engine::Instantiate(mTemplateTutorialTxt.get(), mTutorialTxtParent);
    if (node == nullptr) {
        return false;
    }
    if (auto* t = node->GetComponent<engine::Text>()) {
        t->text = LocalLanguage::GetStringById(id);
    }
    // The tap prompt under it stays clear until the first row's text shows it.
    if (engine::Node* prompt = node->Find("Image/Text")) {
        if (auto* t = prompt->GetComponent<engine::Text>()) {
            t->text = LocalLanguage::GetStringById(kTextTapToContinue);
        }
    }
    mTutorialTxts.push_back({node, id});
    return true;
}

// Takes the text out of mTutorialTxts at once, but the node moves to mLeavingTxts, where it rises
// and fades for 1 second before it is destroyed. A new text can come in while the old one leaves.
void GameTutorial::DeleteTutorialTxt() {
    mTapToContinueAction.Kill();
    if (mTutorialTxts.empty()) {
        return;
    }
    engine::Node* node = mTutorialTxts.front().node;
    mTutorialTxts.erase(mTutorialTxts.begin());
    mLeavingTxts.push_back(node);
    engine::tween::LocalMoveY(node, kTextLeaveHeight, 1.0f).SetLink(node);
    if (auto* group = node->GetComponent<engine::CanvasGroup>()) {
        engine::tween::Fade(group, 0.0f, 1.0f).SetLink(node);
    }
    engine::tween::Sequence()
        .AppendInterval(1.0f)
        .AppendCallback([this, node, alive = std::weak_ptr<bool>(mAlive)] {
            if (alive.expired()) {
                return;
            }
            // DestroyTexts may have destroyed the node already. Being in the list shows that it is
            // still there, so no node is destroyed twice.
            auto it = std::find(mLeavingTxts.begin(), mLeavingTxts.end(), node);
            if (it != mLeavingTxts.end()) {
                mLeavingTxts.erase(it);
                engine::Node::Destroy(node);
            }
        })
        .SetLink(node);
}

void GameTutorial::DestroyTexts() {
    mTapToContinueAction.Kill();
    for (const ShownText& t : mTutorialTxts) {
        engine::Node::Destroy(t.node);
    }
    for (engine::Node* n : mLeavingTxts) {
        engine::Node::Destroy(n);
    }
    mTutorialTxts.clear();
    mLeavingTxts.clear();
}

std::vector<int> GameTutorial::TextIds() const {
    std::vector<int> ids;
    for (const ShownText& t : mTutorialTxts) {
        ids.push_back(t.id);
    }
    return ids;
}

bool GameTutorial::HintShown() const {
    return mTutorialImgTransform != nullptr && mTutorialImgTransform->ActiveSelf();
}

// Board positions belong to the Items node, while the hint and the marker hang under TutorialTxts.
// The point goes to world space and back through the other node's inverse, so it fits even if the
// two are shifted or scaled differently. With either node missing the board position is returned
// unchanged.
engine::Vec3 GameTutorial::CellInTexts(int posIndex) const {
    const engine::Vec3 local = RuntimeParam::GetInstance().GetItemPos(posIndex);
    const engine::Node* items = mGameArea != nullptr ? mGameArea->Find("ItemClip/Items") : nullptr;
    if (items == nullptr || mTutorialTxtParent == nullptr) {
        return local;
    }
    const engine::Vec2 world = items->WorldMatrix().Apply({local.x, local.y});
    const engine::Vec2 in = mTutorialTxtParent->WorldMatrix().Inverse().Apply(world);
    return {in.x, in.y, 0.0f};
}

// Builds the hint on first use and afterwards only switches the same node on again. A true result
// means mTutorialImgTransform is set, which RunHint needs; the two images may still be null.
bool GameTutorial::MakeHint() {
    if (mTutorialImgTransform == nullptr) {
        if (mTutorialTxtParent == nullptr || !mTemplateTutorialImg) {
            return false;
        }
        mTutorialImgTransform = engine::Instantiate(mTemplateTutorialImg.get(), mTutorialTxtParent);
        if (mTutorialImgTransform == nullptr) {
            return false;
        }
        engine::Node* item = mTutorialImgTransform->Find("Item");
        engine::Node* hand = mTutorialImgTransform->Find("Hand");
        mTutorialImgItem = item != nullptr ? item->GetComponent<engine::Image>() : nullptr;
        mTutorialImgHand = hand != nullptr ? hand->GetComponent<engine::Image>() : nullptr;
        if (item != nullptr) {
            const float size = RuntimeParam::GetInstance().ItemSize;
            item->SetSizeDelta({size, size});
        }
    }
    mTutorialImgTransform->SetActive(true);
    return true;
}

// Lesson hints and free-play hints move the same node through separate handles, so both loops must
// stop before another starts.
void GameTutorial::KillHintLoops() {
    mTutorialSequence.Kill();
    mAfterCreateSequence.Kill();
}

// Plays the path as an endless loop and stores it in `keep`, through which KillHintLoops can stop
// it. One round takes 3 seconds: two waits of 0.25 at the start, 0.5 up, 1 across, 0.5 down and
// two waits of 0.25 at the end.
void GameTutorial::RunHint(const HintPath& path, engine::Tween* keep) {
    engine::Node* hint = mTutorialImgTransform;
    const engine::Vec3 start = CellInTexts(path.startCell);
    // Each leg changes one axis, so heights are read from column 0 and horizontal places from row
    // 0. Lesson 1 rises to row 2, crosses to column 3 and comes down to row 0.
    const float up = CellInTexts(Cell(0, path.upRow)).y;
    const float across = CellInTexts(Cell(path.acrossCol, 0)).x;
    const float down = CellInTexts(Cell(0, path.downRow)).y;
    mHintCell = path.startCell;
    mHintNumber = path.number;
    hint->SetLocalPosition(start);
    const std::string block = "Block_" + std::to_string(std::max(1, path.number));
    engine::Image* item = mTutorialImgItem;
    engine::Image* hand = mTutorialImgHand;
    auto sprite = [](engine::Image* image, const std::string& name) {
        if (image != nullptr) {
            image->SetSpriteByName(name);
        }
    };
    *keep = engine::tween::Sequence()
                .AppendCallback([=] {
                    hint->SetLocalPosition(start);
                    sprite(item, block);
                    sprite(hand, "img_hand");
                })
                .AppendInterval(kHandSeconds)
                .AppendCallback([=] { sprite(hand, "img_hand2"); })
                .AppendInterval(kHandSeconds)
                .Append(engine::tween::LocalMoveY(hint, up, 0.5f))
                .Append(engine::tween::LocalMoveX(hint, across, 1.0f))
                .Append(engine::tween::LocalMoveY(hint, down, 0.5f))
                .AppendInterval(kHandSeconds)
                .AppendCallback([=] { sprite(hand, "img_hand"); })
                .AppendInterval(kHandSeconds)
                .SetLoops(-1)
                .SetLink(hint);
}

void GameTutorial::ShowTutorialImg() {
    if (!mIsOpenTutorial || mTutorialIndex < 0 || mTutorialIndex >= kLessonCount) {
        return;
    }
    if (!MakeHint()) {
        return;
    }
    KillHintLoops();
    if (mSelect != nullptr) {
        mSelect->SetActive(false);
    }
    RunHint(kLessons[mTutorialIndex].hint, &mTutorialSequence);
    if (mTutorialIndex == kMoveLesson && mSelect != nullptr) {
        mSelect->SetLocalPosition(CellInTexts(kMarkerCell));
        const float size = RuntimeParam::GetInstance().ItemSize;
        mSelect->SetSizeDelta({size, size});
        mSelect->SetActive(true);
    }
}

bool GameTutorial::FreePlayHint(const std::vector<Item*>& items, HintPath* out) {
    // 1. The first pair of 3s, 4s or 5s in list order.
    Item* firsts[3] = {};
    const Item* first = nullptr;
    const Item* second = nullptr;
    // The pair completed first wins, not the one begun first: with 3, 4, 4, 3 in the list the 4s
    // are taken.
    for (Item* it : items) {
        for (int k = 0; k < 3 && second == nullptr; ++k) {
            if (it->Number() != 3 + k) {
                continue;
            }
            if (firsts[k] == nullptr) {
                firsts[k] = it;
            } else if (firsts[k] != it) {
                first = firsts[k];
                second = it;
            }
        }
        if (second != nullptr) {
            break;
        }
    }
    if (second == nullptr) {
        return false;
    }
    // 2. What stands on them: above the second wins over above the first.
    std::vector<int> cols{0, 1, 2, 3, 4, 5};
    const Item* blocker = nullptr;
    for (const Item* it : items) {
        const bool overSecond = it->Col() == second->Col() && it->Row() > second->Row();
        const bool overFirst = it->Col() == first->Col() && it->Row() > first->Row();
        // The first piece found above either one also strikes both columns of the pair from the
        // places to put it. Later pieces replace it only if they stand above the second.
        if (blocker == nullptr && (overFirst || overSecond)) {
            blocker = it;
            std::erase(cols, first->Col());
            std::erase(cols, second->Col());
        } else if (blocker != nullptr && overSecond) {
            blocker = it;
        }
    }
    // The scan above follows list order, not height, so the highest piece in the blocker's column
    // is looked for here; the hint has to start with the one on top.
    if (blocker != nullptr) {
        for (const Item* it : items) {
            if (it->Col() == blocker->Col() && it->Row() > blocker->Row()) {
                blocker = it;
            }
        }
    }
    int top = 0;
    for (const Item* it : items) {
        top = std::max(top, it->Row());
    }
    // One row above the highest piece, so the hint crosses over the whole board.
    top += 1;
    // Take a 3 in column 2 and a second 3 in column 4, both on row 0, with a 7 on row 1 above the
    // second. Then top is 2 and columns 0, 1, 3 and 5 remain: the 7 rises to row 2, crosses to
    // column 0 and comes down to row 1. Without the 7, the first 3 rises to row 1 and comes down
    // in column 4 on row 0.
    if (blocker != nullptr && !cols.empty()) {
        *out = {blocker->PosIndex(), top, cols.front(), 1, blocker->Number()};
    } else {
        *out = {first->PosIndex(), top, second->Col(), second->Row(), first->Number()};
    }
    return true;
}

void GameTutorial::RunAfterCreateRowAction() {
    if (!mIsOpenTutorial || mTutorialStep != 1 || TutorialOff() || mItems == nullptr) {
        return;
    }
    if (!MakeHint()) {
        return;
    }
    KillHintLoops();
    HintPath path;
    if (!FreePlayHint(*mItems, &path)) {
        return;  // no pair: the hint stays where it was, still
    }
    RunHint(path, &mAfterCreateSequence);
}

// Also restarts the countdown, so a full kIdleSeconds must pass before Update brings the next
// hint.
void GameTutorial::HideTutorialCreateFirstImg() {
    if (mTutorialStep != 1) {
        return;
    }
    if (mTutorialImgTransform != nullptr) {
        mTutorialImgTransform->SetActive(false);
    }
    mAfterCreateSequence.Kill();
    if (mSelect != nullptr) {
        mSelect->SetActive(false);
    }
    mCanShowFirstRow = false;
    mFirstRowDownCount = kIdleSeconds;
}

void GameTutorial::Update() {
    if (mTutorialStep != 1 || mSendEventStep != 8) {
        return;
    }
    // The countdown only raises the flag; the hint comes at the next Update and the count starts
    // over. If nothing hides it, the hint is chosen again from the current board after each
    // further kIdleSeconds.
    if (mCanShowFirstRow) {
        mCanShowFirstRow = false;
        mFirstRowDownCount = kIdleSeconds;
        RunAfterCreateRowAction();
        return;
    }
    mFirstRowDownCount -= engine::Time::DeltaTime();
    if (mFirstRowDownCount <= 0.0f) {
        mCanShowFirstRow = true;
    }
}

void GameTutorial::ClickMask() {
    if (!mCanClickMask) {
        return;
    }
    // Cleared first, so a second tap while the mask fades does nothing.
    mCanClickMask = false;
    DeleteTutorialTxt();
    SDKManager::SendTutorialEvent(8);
    mSendEventStep = 8;
    ShowGameMask(0.0f, 0.5f);
    seams::Layers().ShowGameTitleMask(0.0f, 0.5f);
    mCanShowFirstRow = false;
    mFirstRowDownCount = kIdleSeconds;
}

// Step 2 gives the number 1003: the first mistake sends StepErro_1_1003 and StepErro_2_1003, later
// ones in that step only StepErro_2_1003.
void GameTutorial::SendTGATutorialError() {
    const std::string n = std::to_string(mSendEventStep + 1001);
    auto it = std::find(mSendEventId.begin(), mSendEventId.end(), mSendEventStep);
    if (it != mSendEventId.end()) {
        mSendEventId.erase(it);
        SDKManager::SendTGAEvent("gga_tutorial", SDKManager::Props{"StepErro_1"},
                                 SDKManager::Props{"StepErro_1_" + n});
    }
    SDKManager::SendTGAEvent("gga_tutorial", SDKManager::Props{"StepErro_2"},
                             SDKManager::Props{"StepErro_2_" + n});
}

void GameTutorial::ResetTutorial() {
    ++mRun;
    mIsOpenTutorial = false;
    mCanClickMask = false;
    DestroyTexts();
    // A mask left catching touches would hold the board still for good.
    if (mMask != nullptr) {
        // A fade still running would write its own alpha over the 0 set below.
        mMaskFade.Kill();
        if (auto* group = mMask->GetComponent<engine::CanvasGroup>()) {
            group->alpha = 0.0f;
            group->blocksRaycasts = false;
        }
        mMask->SetActive(false);
    }
}

// Hides the hint without destroying it, so MakeHint can switch the same node on again. The loops
// stop too, as they would otherwise go on moving a hidden node.
void GameTutorial::HideTutorialImg() {
    if (mTutorialImgTransform != nullptr) {
        mTutorialImgTransform->SetActive(false);
    }
    if (mSelect != nullptr) {
        mSelect->SetActive(false);
    }
    KillHintLoops();
}
