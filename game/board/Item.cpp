/*
 * Runs one board piece: its look, cell, links, group and the entry points to its state machine.
 * The constructor builds the scene object and state machine once, and Init then starts each life
 * of the piece, including reuse. Links feed RefreshNeighbors, which renews the group that
 * selection and dragging act on. Merges pair a moving piece with a waiting one through their state
 * objects. Delayed effects remember the life they started in, so they leave a recycled piece
 * alone.
 */
#include "board/Item.h"

#include <algorithm>
#include <string>

#include "board/BoardServices.h"
#include "board/IItemEffect.h"
#include "board/ItemController.h"
#include "board/ItemStateControl.h"
#include "board/ItemStateDrag.h"
#include "board/ItemStates.h"
#include "engine/base/Log.h"
#include "engine/scene/Graphic.h"
#include "engine/scene/Node.h"
#include "engine/scene/TemplateReader.h"
#include "engine/tween/Tween.h"
#include "record/RuntimeParam.h"
#include "record/UserData.h"

namespace {

// Accepts null, so a template that lacks a mark or image needs no check at the call.
engine::Node* Show(engine::Node* n, bool show) {
    if (n != nullptr) {
        n->SetActive(show);
    }
    return n;
}

}  // namespace

Item::Item(ItemController* controller, engine::Node* parent, std::shared_ptr<engine::Template> tpl,
           int posIndex, int num, std::vector<Item*>* items)
    : mItemController(controller), mItems(items) {
    // With a parent, the scene tree holds the node and the piece keeps a plain pointer; without
    // one, the piece owns the node itself through mOwnedNode.
    if (parent != nullptr) {
        mTransform = engine::Instantiate(tpl.get(), parent);
        if (mTransform == nullptr) {
            // A missing piece template still gives a working (invisible) piece.
            mTransform = parent->CreateChild("ItemWood");
        }
    } else {
        mOwnedNode = tpl && tpl->prototype ? tpl->prototype->CloneTree()
                                           : std::make_unique<engine::Node>("ItemWood");
        mTransform = mOwnedNode.get();
    }
    const RuntimeParam& rp = RuntimeParam::GetInstance();
    mTransform->SetSize({rp.ItemSize, rp.ItemSize});
    if (engine::Node* bg = mTransform->Find("Bg")) {
        mImg = bg->GetComponent<engine::Image>();
    }
    mBubbleImg = mTransform->Find("Bubble");
    mConnectLines[0] = mTransform->Find("ConnectLineUp");
    mConnectLines[1] = mTransform->Find("ConnectLineLeft");
    ResetMoveBorder();
    // A group includes its own piece, so loops over Neighbors also reach the piece they start
    // from, even when it has no links.
    mNeighbors.push_back(this);
    // Has to exist before Init, which puts the piece into Idle through it. It also comes after
    // mItems is set, because states take the board list from the piece.
    mItemStateControl = std::make_unique<ItemStateControl>(this, controller);
    Init(posIndex, num, false);
}

// Defined here, where ItemStateControl and Node are complete types; the header only declares them,
// and unique_ptr needs the full type to delete.
Item::~Item() = default;

void Item::ResetMoveBorder() {
    const RuntimeParam& rp = RuntimeParam::GetInstance();
    // The first and last cells serve as opposite corners: index 0 gives the left and bottom
    // limits, the last index the right and top. Each limit lies half a piece plus one gap beyond
    // the cell's centre.
    engine::Vec3 first = rp.GetItemPos(0);
    engine::Vec3 last = rp.GetItemPos(UserData::CellCount - 1);
    mMoveBorder.top = last.y + rp.HalfItemSize + rp.ItemSpace;
    mMoveBorder.bottom = first.y - rp.HalfItemSize - rp.ItemSpace;
    mMoveBorder.left = first.x - rp.HalfItemSize - rp.ItemSpace;
    mMoveBorder.right = last.x + rp.HalfItemSize + rp.ItemSpace;
}

void Item::Init(int posIndex, int num, bool isBubble) {
    // Raised first, so that delayed actions from the previous life see a different count and stop.
    ++mInitCount;
    if (mImg != nullptr) {
        mImg->ClearMaterial();
    }
    ItemUp = ItemDown = ItemLeft = ItemRight = nullptr;
    RefreshNeighbors();
    SetNumber(num);
    SetPosition(posIndex);
    mTransform->SetActive(true);
    SetItemState(ItemStateType::Idle);
    SetToBubble(isBubble);
    // The number alone is enough to make a bubble, even when isBubble is false. In the other
    // direction, isBubble replaces any number with 100.
    if (num == BubbileID) {
        SetToBubble(true);
    }
}

void Item::SetNumber(int num) {
    mNumber = num;
    mTransform->SetLocalScale(engine::Vec3::One());
    if (mImg != nullptr) {
        Show(mImg->GetNode(), true);
    }
    // The effect is either shown or hidden on each number change, so a star that is reused as an
    // ordinary piece loses its block effect.
    IItemEffect* effect = mItemController != nullptr ? mItemController->itemEffect() : nullptr;
    if (num == PropStarNumber) {
        if (mImg != nullptr) {
            mImg->SetSprite(board::LoadSprite("Block_star"));
        }
        if (effect != nullptr) {
            effect->ShowPropBlockEffect(this);
        }
    } else {
        if (mImg != nullptr) {
            mImg->SetSprite(board::LoadSprite("Block_" + std::to_string(num)));
        }
        if (effect != nullptr) {
            effect->HidePropBlockEffect(this);
        }
    }
}

// Snaps the scene object to the cell as well. The overload taking a Vec3 changes only the target,
// which the states then move toward.
void Item::SetPosition(int posIndex) {
    mPosIndex = posIndex;
    mRow = UserData::RowOf(posIndex);
    mCol = UserData::ColOf(posIndex);
    mPosition = RuntimeParam::GetInstance().GetItemPos(posIndex);
    mTransform->SetLocalPosition(mPosition);
}

void Item::SetToBubble(bool isBubble) {
    mIsBubble = isBubble;
    if (isBubble) {
        // Overwrites the number, and the branch for false does not bring the old one back; a piece
        // that stops being a bubble needs its number set separately.
        mNumber = BubbileID;
        if (mImg != nullptr) {
            Show(mImg->GetNode(), false);
        }
        Show(mBubbleImg, true);
        mTransform->SetAsFirstSibling();  // beneath every other piece
    } else {
        if (mImg != nullptr) {
            Show(mImg->GetNode(), true);
        }
        Show(mBubbleImg, false);
    }
    RefreshConnectLineSize();
}

// Links this side only, so the other piece needs its own call to keep links symmetric. The
// direction comes from the cells: from row 0, column 3, a piece at row 1, column 3 becomes ItemUp.
// Both cells must therefore be current; a piece that is not orthogonally adjacent is logged and
// changes nothing.
void Item::SetConnect(Item* other) {
    if (other == nullptr) {
        return;
    }
    if (other->mCol == mCol && other->mRow == mRow + 1) {
        ItemUp = other;
    } else if (other->mCol == mCol && other->mRow == mRow - 1) {
        ItemDown = other;
    } else if (other->mRow == mRow && other->mCol == mCol - 1) {
        ItemLeft = other;
    } else if (other->mRow == mRow && other->mCol == mCol + 1) {
        ItemRight = other;
    } else {
        engine::Log::Error("SetConnect Error!!");
        return;
    }
    RefreshNeighbors();
}

void Item::RefreshConnectLineSize() {
    // The marks bridge the gap between cells, so the gap sets the height of the up mark and the
    // width of the left mark; the other dimension stays as it was.
    const float space = RuntimeParam::GetInstance().ItemSpace;
    if (engine::Node* up = mConnectLines[0]) {
        up->SetSize({up->Size().x, space});
    }
    if (engine::Node* left = mConnectLines[1]) {
        left->SetSize({space, left->Size().y});
    }
}

void Item::RefreshNeighbors() {
    // Each link is drawn once: the up mark by the piece with a link upward, the left
    // mark by the piece with a link to the left.
    Show(mConnectLines[1], ItemLeft != nullptr);
    Show(mConnectLines[0], ItemUp != nullptr);
    RefreshConnectLineSize();
    // The group follows the links, so it is renewed after each link change. Without a controller
    // the piece is a group of one.
    if (mItemController != nullptr) {
        mItemController->GetItemNeighbors(this, mNeighbors);
    } else {
        mNeighbors.assign(1, this);
    }
}

void Item::Update() {
    mItemStateControl->StateUpdate();
    if (mIsBubble && mBubbleImg != nullptr) {
        const engine::Vec3 target =
            mBubbleActionToBig ? engine::Vec3::One() * mBubbleBigScale : engine::Vec3::One();
        // Moves a fixed step per call without using elapsed time, so the pulse follows the frame
        // rate. The direction turns once the scale equals the target.
        engine::Vec3 s =
            engine::Vec3::MoveTowards(mBubbleImg->LocalScale(), target, mBubbleIdleSpeed);
        mBubbleImg->SetLocalScale(s);
        if (s == target) {
            mBubbleActionToBig = !mBubbleActionToBig;
        }
    }
}

ItemStateType Item::NowState() const {
    return mItemStateControl->GetItemStateType();
}

void Item::SetItemState(ItemStateType type) {
    mItemStateControl->SetItemState(type);
}

bool Item::FallDown() {
    SetItemState(ItemStateType::Falldown);
    auto* fall =
        static_cast<ItemStateFalldown*>(mItemStateControl->GetState(ItemStateType::Falldown));
    // The state is checked along with the flag, because entering Falldown can itself lead on to
    // another state.
    return NowState() == ItemStateType::Falldown && fall->IsFallDownTrue;
}

void Item::SetFalldownMerge(Item* other) {
    SetItemState(ItemStateType::FalldownMerge);
    if (other == nullptr) {
        return;
    }
    // The states are entered first and the partners recorded after, and only if both pieces really
    // are in the expected states. With no other piece, this one still enters FalldownMerge but
    // gets no partner here.
    other->SetItemState(ItemStateType::Merging);
    // Each side knows the other, so that whichever leaves first lets the other go.
    if (NowState() == ItemStateType::FalldownMerge && other->NowState() == ItemStateType::Merging) {
        static_cast<ItemStateFalldownMerge*>(
            mItemStateControl->GetState(ItemStateType::FalldownMerge))
            ->SetPartner(other);
        static_cast<ItemStateMerging*>(other->mItemStateControl->GetState(ItemStateType::Merging))
            ->SetMover(this);
    }
}

void Item::HoldForPop() {
    if (NowState() == ItemStateType::Merging) {
        static_cast<ItemStateMerging*>(mItemStateControl->GetState(ItemStateType::Merging))
            ->HoldForPop();
    }
}

bool Item::IsHeldByPop() const {
    return NowState() == ItemStateType::Merging &&
           static_cast<ItemStateMerging*>(mItemStateControl->GetState(ItemStateType::Merging))
               ->IsHeldByPop();
}

Item* Item::MergeMover() const {
    // The mover only has meaning during Merging, so in other states the answer is none, whatever
    // the state object still holds.
    if (NowState() != ItemStateType::Merging) {
        return nullptr;
    }
    return static_cast<ItemStateMerging*>(mItemStateControl->GetState(ItemStateType::Merging))
        ->Mover();
}

Item* Item::MergePartner() const {
    if (NowState() != ItemStateType::FalldownMerge) {
        return nullptr;
    }
    return static_cast<ItemStateFalldownMerge*>(
               mItemStateControl->GetState(ItemStateType::FalldownMerge))
        ->Partner();
}

void Item::DragToPosition(engine::Vec3 pos) {
    if (NowState() == ItemStateType::Drag) {
        static_cast<ItemStateDrag*>(mItemStateControl->GetState(ItemStateType::Drag))
            ->DragToPosition(pos);
    }
}

bool Item::SelectItem(engine::Vec3 worldPoint) {
    const RuntimeParam& rp = RuntimeParam::GetInstance();
    const engine::Vec3 p = worldPoint * rp.NormalizePX;
    // Uses the scene position, not the target Position, so a piece in motion is hit where it is
    // drawn.
    const engine::Vec3 at = mTransform->LocalPosition();
    const float halfWithGap = rp.ItemSize / 2 + rp.ItemSpace / 2;
    bool pieceAbove = false;
    if (mItemController != nullptr) {
        Item* above = mItemController->GetItemByPosIndex(mPosIndex + UserData::MaxCol);
        pieceAbove = above != nullptr && above->mCol == mCol;
    }
    // The top piece of a column gets a taller target, so a touch just above it counts.
    const float top = pieceAbove ? at.y + halfWithGap : at.y + rp.ItemSize * 1.2f + rp.ItemSpace;
    // Each target reaches half a gap past the piece, so neighbours meet without overlapping. With
    // size 100 and gap 10, it extends 55 to each side and downward, and upward 55 under another
    // piece or 130 at the top of a column.
    const bool hit = p.x > at.x - halfWithGap && p.x < at.x + halfWithGap &&
                     p.y > at.y - halfWithGap && p.y < top;
    if (!hit) {
        return false;
    }
    // The whole group is picked up together. The loop runs on a copy, since a state change may
    // rebuild mNeighbors.
    for (Item* m : std::vector<Item*>(mNeighbors)) {
        m->SetItemState(ItemStateType::Drag);
    }
    return true;
}

void Item::UseProp1Event(float delay) {
    const unsigned life = mInitCount;
    std::weak_ptr<int> alive = mAlive;
    engine::tween::Sequence().AppendInterval(delay).AppendCallback([this, life, alive] {
        // The expiry test has to come first: once the piece is destroyed, reading its count or
        // state would touch freed memory.
        if (alive.expired() || life != mInitCount || NowState() == ItemStateType::Delete) {
            return;  // merged away or recycled meanwhile
        }
        IItemEffect* effect = mItemController != nullptr ? mItemController->itemEffect() : nullptr;
        if (mNumber == BubbileID) {
            if (effect != nullptr) {
                effect->ShowBubbleRemoveEffect(mPosIndex);
            }
        } else {
            board::PlaySound(SoundType::Merge);
            if (effect != nullptr) {
                effect->ShowMergeEffect(mPosIndex, mNumber);
            }
        }
        // Deletion comes last, because the effects above still need the piece's cell and number.
        if (mItemController != nullptr) {
            mItemController->DeleteItem(this);
        }
    });
}

void Item::SetToPropStar() {
    // Goes through SetNumber so that sprite, scale and block effect change too; cell, links and
    // state stay as they are.
    SetNumber(PropStarNumber);
}

void Item::SetGameOverEffect(float delay, std::function<void()> callback) {
    const unsigned life = mInitCount;
    std::weak_ptr<int> alive = mAlive;
    engine::tween::Sequence()
        .AppendInterval(delay)
        .AppendCallback([this, life, alive] {
            // Only the grey tint depends on the piece still being in the same life. The callback
            // below runs regardless, so a sequence waiting for it continues. With a delay of 0.5,
            // the tint comes at 0.5 seconds and the callback at 0.62.
            if (!alive.expired() && life == mInitCount && mImg != nullptr) {
                mImg->SetMaterial(board::LoadMaterial("MaterialGray"));
            }
        })
        .AppendInterval(0.12f)
        .AppendCallback([callback = std::move(callback)] {
            if (callback) {
                callback();
            }
        });
}

void Item::SetIsShow(bool show) {
    // Applies to hiding as well as showing; a deleted piece becomes visible again through Init,
    // not through this call.
    if (NowState() == ItemStateType::Delete) {
        return;
    }
    mTransform->SetActive(show);
}
