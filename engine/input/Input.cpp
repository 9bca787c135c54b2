/*
 * Collects raw pointer and key input and turns it into handler calls on scene nodes. PushPointer
 * and PushKey only queue; BeginFrame takes over the queues and runs Down, Up and DeliverDrag,
 * which find the node under the pointer with RaycastTop and the handlers on it or its ancestors
 * with FindHandler. The targets chosen at Down are kept in the single InputState until Up, so a
 * press keeps its targets wherever the pointer goes. SetScreenSize must follow the real screen
 * size, since all hit tests go through its letterbox.
 */
#include "Input.h"

#include <algorithm>
#include <memory>

#include "engine/input/Letterbox.h"
#include "engine/scene/Graphic.h"
#include "engine/scene/Pointer.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

struct PointerRaw {
    PointerPhase phase;
    Vec2 pos;
};

// Node pointers here do not own their nodes. Each is stored beside a weak token, which has to be
// tested with Alive before the pointer is used in a later event.
struct InputState {
    int width = 540;
    int height = 960;
    Letterbox box = Letterbox::Fit(540, 960);
    std::vector<PointerRaw> queue;
    std::vector<PointerRaw> events;  // this frame's share of the queue
    std::vector<Key> keyQueue;
    std::vector<Key> keysThisFrame;

    bool down = false;
    Vec2 position;
    // Position of the last press or drag that was delivered; DeliverDrag compares it with position
    // to see whether there is anything new to send.
    Vec2 lastDelivered;
    // Event targets, with their liveness (a target may be deleted during a press).
    Node* pressNode = nullptr;
    std::weak_ptr<void> pressAlive;
    Node* upNode = nullptr;
    std::weak_ptr<void> upAlive;
    Node* clickNode = nullptr;
    std::weak_ptr<void> clickAlive;
    Node* dragNode = nullptr;
    std::weak_ptr<void> dragAlive;
    std::vector<std::pair<Node*, std::weak_ptr<void>>> hovered;  // under the pointer
    Node* lastPressed = nullptr;
    std::weak_ptr<void> lastPressedAlive;

    // Scratch lists, kept so that pointer handling does not allocate every frame.
    std::vector<std::pair<std::pair<int, int>, Node*>> canvases;
    std::vector<Node*> chain;
    std::vector<std::pair<Node*, std::weak_ptr<void>>> nextHovered;
};

InputState& S() {
    static InputState s;
    return s;
}

// Returns the nearest node, from the hit one up to its root, that has an enabled component of type
// T. A label inside a button thus leads to the button.
template <class T>
Node* FindHandler(Node* hit) {
    for (Node* n = hit; n != nullptr; n = n->Parent()) {
        for (size_t i = 0; i < n->ComponentCount(); ++i) {
            Component* c = n->ComponentAt(i);
            if (c->Enabled() && dynamic_cast<T*>(c) != nullptr) {
                return n;
            }
        }
    }
    return nullptr;
}

// Calls f for every enabled component of type T on this one node, without going to its parents. An
// inactive node receives nothing, even if it was chosen as a target while active.
template <class T, class F>
void Send(Node* node, F&& f) {
    if (node == nullptr || !node->ActiveInHierarchy()) {
        return;
    }
    for (size_t i = 0; i < node->ComponentCount(); ++i) {
        Component* c = node->ComponentAt(i);
        if (!c->Enabled()) {
            continue;
        }
        if (auto* h = dynamic_cast<T*>(c)) {
            f(h);
        }
    }
}

bool Alive(const std::weak_ptr<void>& w) {
    return !w.expired();
}

// Tests the point in the node's own space, where the pivot is the origin. A 100 x 40 node with
// pivot (0.5, 0.5) covers x from -50 to 50 and y from -20 to 20, edges included. This way rotation
// and scale need no special case.
bool Contains(Node* node, const Affine& world, Vec3 point) {
    // A node scaled to nothing (a pop-in at its start) covers no point at all.
    if (world.a * world.d - world.b * world.c == 0.0f) {
        return false;
    }
    Vec2 p = world.Inverse().Apply({point.x, point.y});
    Vec2 size = node->Size();
    Vec2 pivot = node->Pivot();
    float x0 = -pivot.x * size.x;
    float y0 = -pivot.y * size.y;
    return p.x >= x0 && p.x <= x0 + size.x && p.y >= y0 && p.y <= y0 + size.y;
}

// Walks the tree once with the world matrices passed down (no per-node parent walks) and
// the components' kind marks (no dynamic_cast): this runs for every drag frame.
void Collect(Node* node, const Affine& parent, Vec3 point, Node*& top) {
    if (!node->ActiveInHierarchy() || node->IsDestroyed()) {
        return;
    }
    bool hasGraphic = false;
    bool clips = false;
    for (size_t i = 0; i < node->ComponentCount(); ++i) {
        Component* c = node->ComponentAt(i);
        uint8_t kind = c->KindFlags();
        // A group that does not block raycasts removes its own node and the whole subtree from hit
        // testing.
        if ((kind & Component::kKindCanvasGroup) != 0 &&
            !static_cast<CanvasGroup*>(c)->blocksRaycasts) {
            return;
        }
        if ((kind & Component::kKindGraphic) != 0) {
            auto* gr = static_cast<Graphic*>(c);
            hasGraphic = hasGraphic || (gr->Enabled() && gr->raycastTarget);
        }
        clips = clips || ((kind & Component::kKindClip) != 0 && c->Enabled());
    }
    Affine world = parent * node->LocalMatrix();
    if (clips && !Contains(node, world, point)) {
        return;  // cut away: nothing of this subtree can be touched here
    }
    if (hasGraphic && Contains(node, world, point)) {
        top = node;  // later in draw order is on top
    }
    // Children are visited even when this node was missed, since they may reach outside its
    // rectangle. They come after the parent, so a child that is hit replaces it in top.
    for (size_t i = 0; i < node->ChildCount(); ++i) {
        Collect(node->Child(i), world, point, top);
    }
}

// Drawn roots (those with a canvas), bottom first: by sorting order, then by root order.
void CollectCanvases(std::vector<std::pair<std::pair<int, int>, Node*>>& out) {
    out.clear();
    // The root index is unique and breaks ties between equal sorting orders, so the result does
    // not depend on std::sort being stable. Roots without a canvas are counted as well.
    int order = 0;
    for (Node* r : World::Get().Roots()) {
        if (auto* c = r->GetComponent<Canvas>()) {
            out.push_back({{c->sortingOrder, order}, r});
        }
        ++order;
    }
    std::sort(out.begin(), out.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
}

PointerEvent MakeEvent(Vec2 pos) {
    PointerEvent e;
    e.screenPosition = pos;
    e.worldPosition = Input::ScreenToWorld(pos);
    return e;
}

// Hover covers the hit node and all its ancestors. Moving from button A to button B in the same
// panel sends exit to A and enter to B, while the panel hears nothing. A null hit makes the new
// chain empty, so every live node hovered before gets its exit.
void UpdateHover(Node* hit, const PointerEvent& e) {
    InputState& s = S();
    std::vector<Node*>& now = s.chain;
    now.clear();
    for (Node* n = hit; n != nullptr; n = n->Parent()) {
        now.push_back(n);
    }
    // Handlers may move the pointer state on; work from copies of the lists.
    auto& next = s.nextHovered;
    next.clear();
    for (Node* n : now) {
        next.push_back({n, n->AliveToken()});
    }
    s.hovered.swap(next);  // `next` now holds the old list
    for (auto& [node, alive] : next) {
        if (Alive(alive) && std::find(now.begin(), now.end(), node) == now.end()) {
            Send<IPointerExitHandler>(node, [&](auto* h) { h->OnPointerExit(e); });
        }
    }
    for (Node* n : now) {
        // The liveness test matters here as well: a new node may sit at the address of a deleted
        // one and must still get its enter.
        bool was = std::any_of(next.begin(), next.end(),
                               [n](const auto& p) { return p.first == n && Alive(p.second); });
        if (!was) {
            Send<IPointerEnterHandler>(n, [&](auto* h) { h->OnPointerEnter(e); });
        }
    }
}

// Empties the hover list before the calls go out, so handlers already find nothing hovered.
void ExitAll(const PointerEvent& e) {
    InputState& s = S();
    auto& list = s.nextHovered;
    list.clear();
    s.hovered.swap(list);
    for (auto& [node, alive] : list) {
        if (Alive(alive)) {
            Send<IPointerExitHandler>(node, [&](auto* h) { h->OnPointerExit(e); });
        }
    }
}

// Sends at most one drag, and none when the pointer has not moved since the last delivery. Hover
// is updated first, so enter and exit come before OnDrag.
void DeliverDrag() {
    InputState& s = S();
    if (!s.down || s.position == s.lastDelivered) {
        return;
    }
    s.lastDelivered = s.position;
    PointerEvent e = MakeEvent(s.position);
    UpdateHover(RaycastTop(s.position), e);
    if (s.dragNode != nullptr && Alive(s.dragAlive)) {
        Send<IDragHandler>(s.dragNode, [&](auto* h) { h->OnDrag(e); });
    }
}

void Down(Vec2 pos) {
    InputState& s = S();
    s.down = true;
    s.position = pos;
    s.lastDelivered = pos;
    PointerEvent e = MakeEvent(pos);
    Node* hit = RaycastTop(pos);
    UpdateHover(hit, e);
    // Each kind of event looks for its own handler, so one press can have different targets: a
    // button may take the click while a scroll view above it takes the drag.
    s.pressNode = FindHandler<IPointerDownHandler>(hit);
    s.upNode = FindHandler<IPointerUpHandler>(hit);
    s.clickNode = FindHandler<IPointerClickHandler>(hit);
    s.dragNode = FindHandler<IDragHandler>(hit);
    s.pressAlive = s.pressNode ? s.pressNode->AliveToken() : std::weak_ptr<void>();
    s.upAlive = s.upNode ? s.upNode->AliveToken() : std::weak_ptr<void>();
    s.clickAlive = s.clickNode ? s.clickNode->AliveToken() : std::weak_ptr<void>();
    s.dragAlive = s.dragNode ? s.dragNode->AliveToken() : std::weak_ptr<void>();
    // Falls back to the hit node when nothing handles the press. Unlike the event targets it is
    // not cleared at release, so PressedNode still answers afterwards.
    s.lastPressed = s.pressNode ? s.pressNode : hit;
    s.lastPressedAlive = s.lastPressed ? s.lastPressed->AliveToken() : std::weak_ptr<void>();
    if (s.pressNode != nullptr) {
        Send<IPointerDownHandler>(s.pressNode, [&](auto* h) { h->OnPointerDown(e); });
    }
    if (s.dragNode != nullptr && Alive(s.dragAlive)) {
        // Begin drag goes out with the press itself, before any movement, to components on the
        // node that was found through IDragHandler.
        Send<IBeginDragHandler>(s.dragNode, [&](auto* h) { h->OnBeginDrag(e); });
    }
}

void Up(Vec2 pos, bool cancelled) {
    InputState& s = S();
    if (!s.down) {
        return;
    }
    s.position = pos;
    // Flushes the last movement before the release. This has to happen while down is still true,
    // because DeliverDrag does nothing otherwise.
    DeliverDrag();
    s.down = false;
    PointerEvent e = MakeEvent(pos);
    Node* hit = RaycastTop(pos);
    // Up goes to what was pressed, wherever the finger is now.
    if (s.upNode != nullptr && Alive(s.upAlive)) {
        Send<IPointerUpHandler>(s.upNode, [&](auto* h) { h->OnPointerUp(e); });
    }
    Node* clickNow = FindHandler<IPointerClickHandler>(hit);
    // The release must lead to the same click handler as the press did. Going down on a button's
    // label and up on its icon still clicks; CancelClick prevents it by clearing clickNode.
    if (!cancelled && s.clickNode != nullptr && Alive(s.clickAlive) && clickNow == s.clickNode) {
        Send<IPointerClickHandler>(s.clickNode, [&](auto* h) { h->OnPointerClick(e); });
    }
    // Sent for every release, cancelled or not, so it pairs with the begin drag from Down even
    // when nothing moved.
    if (s.dragNode != nullptr && Alive(s.dragAlive)) {
        Send<IEndDragHandler>(s.dragNode, [&](auto* h) { h->OnEndDrag(e); });
    }
    ExitAll(e);
    s.pressNode = s.upNode = s.clickNode = s.dragNode = nullptr;
}

}  // namespace

void Input::SetScreenSize(int width, int height) {
    // Sizes of at least 1 keep pixelsPerUnit above zero, which ScreenToWorld divides by.
    S().width = std::max(1, width);
    S().height = std::max(1, height);
    S().box = Letterbox::Fit(S().width, S().height);
}
int Input::ScreenWidth() {
    return S().width;
}
int Input::ScreenHeight() {
    return S().height;
}

Vec2 Input::CanvasSize() {
    return S().box.canvas;
}

const Letterbox& Input::Viewport() {
    return S().box;
}

// The canvas is centred, so the screen's centre is the world's origin whatever the bars.
Vec3 Input::ScreenToWorld(Vec2 screen) {
    // Pixels become canvas units, then world units, with y turned to point up. On a 540 x 960
    // screen one unit is 0.5 pixels, so pixel (540, 0) gives x = 270 * 2 / 192 = 2.8125 and y =
    // 480 * 2 / 192 = 5.
    const float k = 1.0f / S().box.pixelsPerUnit;
    float cx = (screen.x - S().width * 0.5f) * k;
    float cy = (S().height * 0.5f - screen.y) * k;
    return {cx / kUnitsPerWorld, cy / kUnitsPerWorld, 0.0f};
}

Vec2 Input::WorldToScreen(Vec3 world) {
    const float k = S().box.pixelsPerUnit;
    return {world.x * kUnitsPerWorld * k + S().width * 0.5f,
            S().height * 0.5f - world.y * kUnitsPerWorld * k};
}

void Input::PushPointer(PointerPhase phase, Vec2 screen) {
    S().queue.push_back({phase, screen});
}
void Input::PushKey(Key key) {
    S().keyQueue.push_back(key);
}

bool Input::GetKeyDown(Key key) {
    const auto& k = S().keysThisFrame;
    return std::find(k.begin(), k.end(), key) != k.end();
}

bool Input::IsPointerDown() {
    return S().down;
}
void Input::CancelClick() {
    S().clickNode = nullptr;
    S().clickAlive.reset();
}
Vec2 Input::PointerPosition() {
    return S().position;
}
Node* Input::PressedNode() {
    return Alive(S().lastPressedAlive) ? S().lastPressed : nullptr;
}

void Input::BeginFrame() {
    InputState& s = S();
    // Clearing before the swap leaves keyQueue empty and makes each key last exactly one frame.
    s.keysThisFrame.clear();
    s.keysThisFrame.swap(s.keyQueue);
    // Handlers may queue more events; those wait for the next frame.
    std::vector<PointerRaw>& events = s.events;
    events.clear();
    events.swap(s.queue);
    for (const auto& ev : events) {
        switch (ev.phase) {
            case PointerPhase::Down:
                if (s.down) {
                    Up(s.position, true);  // a lost release: end the old press first
                }
                Down(ev.pos);
                break;
            case PointerPhase::Move:
                // A move only records the position, so three moves in a frame lead to one drag at
                // the last of them. Without a press, moves are ignored and cause no hover.
                if (s.down) {
                    s.position = ev.pos;
                }
                break;
            case PointerPhase::Up:
                Up(ev.pos, false);
                break;
            case PointerPhase::Cancel:
                // A cancel carries no position of its own: the press ends at the last known one,
                // with up, end drag and exit but no click.
                Up(s.position, true);
                break;
        }
    }
    events.clear();
    DeliverDrag();
}

// Drops queued input and any press in progress without telling the handlers; only the screen size
// and its letterbox survive.
void Input::Reset() {
    InputState& s = S();
    int w = s.width;
    int h = s.height;
    s = InputState{};
    s.width = w;
    s.height = h;
    s.box = Letterbox::Fit(w, h);
}

Node* RaycastTop(Vec2 screen) {
    if (!S().box.Contains(screen)) {
        return nullptr;  // a bar: nothing of the game is there
    }
    Vec3 world = Input::ScreenToWorld(screen);
    Node* top = nullptr;
    auto& canvases = S().canvases;
    CollectCanvases(canvases);
    // Canvases run bottom to top and share one top, so a hit in a later canvas replaces one from
    // an earlier canvas.
    for (auto& entry : canvases) {
        Collect(entry.second, Affine{}, world, top);
    }
    return top;
}

}  // namespace engine
