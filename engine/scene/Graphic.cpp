/*
 * Holds the asset lookup and the behaviour of the drawable and clickable UI components. Load reads
 * names and settings from a template, OnAttach resolves the named materials and sprites through
 * Assets::Find, and the getters try again for as long as nothing was found. Text keeps a parsed
 * form of its string for drawing, and measures and places it through two installable hooks, with
 * estimates when there is no hook. Button runs its listeners on a pointer click, provided that
 * neither it nor a CanvasGroup above it has interaction turned off.
 */
#include "Graphic.h"

#include <cstdint>
#include <mutex>

#include <nlohmann/json.hpp>

#include "engine/base/Log.h"
#include "engine/scene/Assets.h"
#include "engine/scene/JsonRead.h"
#include "engine/scene/Node.h"

namespace engine {

// ---- asset lookup

namespace {
std::mutex& LookupMutex() {
    static std::mutex m;
    return m;
}
Assets::Lookup& LookupFn() {
    // Empty until SetLookup runs; Find then answers null for each name.
    static Assets::Lookup fn;
    return fn;
}
Text::Measure& MeasureFn() {
    static Text::Measure fn;
    return fn;
}
Text::Locate& LocateFn() {
    static Text::Locate fn;
    return fn;
}
}  // namespace

void Assets::SetLookup(Lookup lookup) {
    std::lock_guard lock(LookupMutex());
    LookupFn() = std::move(lookup);
}

std::shared_ptr<Asset> Assets::Find(const std::string& name) {
    // The lookup runs on a copy, outside the lock, so it may call Find again (an asset that needs
    // another) without deadlock.
    Lookup fn;
    {
        std::lock_guard lock(LookupMutex());
        fn = LookupFn();
    }
    return fn ? fn(name) : nullptr;
}

// ---- Graphic

Material* Graphic::GetMaterial() {
    // Only a success is remembered: a name that is not found is looked up again at the next call,
    // so an asset that turns up later is still picked up.
    if (!mMaterial && !mMaterialName.empty()) {
        mMaterial = Assets::Find<Material>(mMaterialName);
    }
    return mMaterial.get();
}

void Graphic::SetMaterial(std::shared_ptr<Material> m) {
    mMaterial = std::move(m);
    // The name follows the object. With a stale name left after a null material, the next
    // GetMaterial would bring the old one back.
    mMaterialName = mMaterial ? mMaterial->Name() : std::string();
}

void Graphic::SetMaterialName(std::string name) {
    mMaterialName = std::move(name);
    // Drops the resolved material, or GetMaterial would go on returning it and never look at the
    // new name.
    mMaterial.reset();
}

void Graphic::ClearMaterial() {
    mMaterial.reset();
    mMaterialName.clear();
}

void Graphic::Load(const nlohmann::json& data) {
    Component::Load(data);
    json_read::ColorField(data, "color", color);
    json_read::Bool(data, "raycast", raycastTarget);
    json_read::String(data, "material", mMaterialName);
}

void Graphic::OnAttach() {
    // The result is not needed here; the call does the lookup now rather than at the first draw.
    GetMaterial();
}

// ---- Image

Sprite* Image::GetSprite() {
    if (!mSprite && !mSpriteName.empty()) {
        mSprite = Assets::Find<Sprite>(mSpriteName);
    }
    return mSprite.get();
}

void Image::SetSprite(std::shared_ptr<Sprite> s) {
    mSprite = std::move(s);
    mSpriteName = mSprite ? mSprite->Name() : std::string();
}

void Image::SetSpriteByName(const std::string& name) {
    // Kept even when the lookup fails, so that GetSprite can try the same name again later.
    mSpriteName = name;
    mSprite = Assets::Find<Sprite>(name);
    if (!mSprite) {
        Log::Error("Missing sprite: " + name);
    }
}

void Image::Load(const nlohmann::json& data) {
    Graphic::Load(data);
    json_read::String(data, "sprite", mSpriteName);
    std::string t;
    json_read::String(data, "imageType", t);
    // A missing or unknown name leaves the type as it is; the fill method below works the same
    // way.
    if (t == "Sliced") {
        type = ImageType::Sliced;
    } else if (t == "Filled") {
        type = ImageType::Filled;
    }
    std::string fm;
    json_read::String(data, "fillMethod", fm);
    if (fm == "Vertical") {
        fillMethod = FillMethod::Vertical;
    } else if (fm == "Radial360") {
        fillMethod = FillMethod::Radial360;
    }
    json_read::Int(data, "fillOrigin", fillOrigin);
    json_read::Float(data, "fillAmount", fillAmount);
    json_read::Bool(data, "fillClockwise", fillClockwise);
    json_read::Bool(data, "preserveAspect", preserveAspect);
}

void Image::OnAttach() {
    Graphic::OnAttach();
    GetSprite();
}

// ---- Text

void Text::Refresh() const {
    // The public `text` and `richText` can be changed without notice, so the cache is checked by
    // comparing them with the values last parsed. Underlines are not compared; SetUnderlines
    // clears mParsed instead.
    if (mParsed && mParsedRich == richText && mParsedFrom == text) {
        return;
    }
    mParsed = true;
    mParsedRich = richText;
    mParsedFrom = text;
    std::vector<TextRun> colored;
    if (richText) {
        ParseColorTags(text, &mVisible, &colored);
    } else {
        mVisible = text;
    }
    // Underline spans count bytes of the visible text, not of `text` with its tags, so they are
    // merged after the tags are gone.
    mRuns = MergeUnderlines(colored, mUnderlines, static_cast<uint32_t>(mVisible.size()));
}

const std::string& Text::VisibleText() const {
    // Plain text shows as it stands, so the cache and its copies are skipped. Runs has the same
    // shortcut.
    if (!richText && mUnderlines.empty()) {
        return text;
    }
    Refresh();
    return mVisible;
}

const std::vector<TextRun>& Text::Runs() const {
    static const std::vector<TextRun> kNone;
    if (!richText && mUnderlines.empty()) {
        return kNone;
    }
    Refresh();
    return mRuns;
}

void Text::SetUnderlines(std::vector<std::pair<uint32_t, uint32_t>> spans) {
    mUnderlines = std::move(spans);
    // Refresh does not see a change of spans by itself, so the next read is made to parse again.
    mParsed = false;
}

float Text::PreferredWidth() const {
    if (MeasureFn()) {
        return MeasureFn()(*this);
    }
    // Estimate without a font: a little over half an em per letter (Latin, Cyrillic) and a
    // whole em per wide one (CJK, kana, full-width forms), counted by code point.
    const std::string shown = VisibleText();
    // At font size 40, "Hi" comes to 2 * 0.55 * 40 = 44 units, and a single CJK letter to 40.
    float ems = 0.0f;
    for (size_t i = 0; i < shown.size();) {
        const auto lead = static_cast<unsigned char>(shown[i]);
        // The lead byte tells the length of the UTF-8 sequence: below 0x80 one byte, below 0xE0
        // two, below 0xF0 three, otherwise four.
        const size_t len = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        uint32_t cp = lead;
        // Only three-byte sequences need decoding, as the ranges below lie there and four-byte
        // ones all count as wide. The bound keeps a sequence cut off at the end from being read
        // past the string.
        if (len == 3 && i + 2 < shown.size()) {
            cp = ((lead & 0x0Fu) << 12) |
                 ((static_cast<unsigned char>(shown[i + 1]) & 0x3Fu) << 6) |
                 (static_cast<unsigned char>(shown[i + 2]) & 0x3Fu);
        }
        const bool wide =
            len == 4 ||
            (len == 3 && ((cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) ||
                          (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFE30 && cp <= 0xFE4F) ||
                          (cp >= 0xFF00 && cp <= 0xFF60)));
        ems += wide ? 1.0f : 0.55f;
        i += len;
    }
    return ems * static_cast<float>(fontSize);
}

void Text::SetLocate(Locate l) {
    LocateFn() = std::move(l);
}

std::vector<TextBox> Text::SpanBoxes(uint32_t begin, uint32_t end) const {
    std::vector<TextBox> out;
    const Node* node = GetNode();
    // No node means no rectangle to place the text in, and an empty or reversed span has no boxes.
    if (node == nullptr || fontSize <= 0 || begin >= end) {
        return out;
    }
    const Vec2 size = node->Size();
    const Vec2 pivot = node->Pivot();
    // The rectangle's edges relative to the pivot: a width of 200 with pivot 0.5 runs from -100 to
    // 100.
    const float rx0 = -pivot.x * size.x;
    const float ry0 = -pivot.y * size.y;
    const float rx1 = rx0 + size.x;
    const float ry1 = ry0 + size.y;
    const float wrapWidth = wrap && size.x > 0.0f ? size.x : 0.0f;
    // TextAnchor counts row by row, three to a row: MiddleRight is 5, so column 5 % 3 = 2 (right)
    // and row 5 / 3 = 1 (middle). Reordering the enum would break this.
    const int column = static_cast<int>(alignment) % 3;
    const int row = static_cast<int>(alignment) / 3;
    TextBlockBoxes block;
    // The estimate steps in both when no hook is installed and when the hook returns false.
    if (!LocateFn() || !LocateFn()(*this, wrapWidth, begin, end, &block)) {
        EstimateSpanBoxes(VisibleText(), static_cast<float>(fontSize), wrapWidth, lineSpacing,
                          column, begin, end, &block);
    }
    // The block sits in the rectangle as the drawn text does.
    const float x = column == 0   ? rx0
                    : column == 1 ? rx0 + (size.x - block.width) * 0.5f
                                  : rx1 - block.width;
    // The upper edge of the block, with y up. In a rectangle from -50 to 50, a block 40 high in
    // the middle row starts at -50 + (100 + 40) / 2 = 20 and ends at -20.
    const float top = row == 0   ? ry1
                      : row == 1 ? ry0 + (size.y + block.height) * 0.5f
                                 : ry0 + block.height;
    for (const TextBox& b : block.boxes) {
        // Block boxes measure y downwards from the block's top, local units upwards, so y0 and y1
        // change places: with top 20, a line from 0 to 40 becomes -20 to 20.
        out.push_back({x + b.x0, top - b.y1, x + b.x1, top - b.y0});
    }
    return out;
}

void Text::SetMeasure(Measure m) {
    MeasureFn() = std::move(m);
}

void Text::Load(const nlohmann::json& data) {
    Graphic::Load(data);
    // Text takes touches only if its own template asks for it; leaving "raycast" out turns them
    // off whatever was set before.
    raycastTarget = false;
    json_read::Bool(data, "raycast", raycastTarget);
    json_read::String(data, "text", text);
    json_read::Int(data, "fontSize", fontSize);
    json_read::Bool(data, "bold", bold);
    json_read::Bool(data, "wrap", wrap);
    json_read::Float(data, "lineSpacing", lineSpacing);
    json_read::ColorField(data, "outlineColor", outlineColor);
    json_read::Float(data, "outlineWidth", outlineWidth);
    json_read::Bool(data, "richText", richText);
    // Must stay in the order of TextAnchor, because the index is cast to it: "LowerCenter" is at
    // 7. An unknown name keeps the current alignment.
    static const char* kNames[] = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                   "MiddleLeft", "MiddleCenter", "MiddleRight",
                                   "LowerLeft",  "LowerCenter",  "LowerRight"};
    std::string a;
    json_read::String(data, "alignment", a);
    for (int i = 0; i < 9; ++i) {
        if (a == kNames[i]) {
            alignment = static_cast<TextAnchor>(i);
        }
    }
}

// ---- CanvasGroup, Canvas

void CanvasGroup::Load(const nlohmann::json& data) {
    Component::Load(data);
    json_read::Float(data, "alpha", alpha);
    json_read::Bool(data, "interactable", interactable);
    json_read::Bool(data, "blocksRaycasts", blocksRaycasts);
}

void Canvas::Load(const nlohmann::json& data) {
    Component::Load(data);
    json_read::Int(data, "sortingOrder", sortingOrder);
}

// ---- MeshRenderer

Material* MeshRenderer::GetMaterial() {
    if (!mMaterial && !mMaterialName.empty()) {
        mMaterial = Assets::Find<Material>(mMaterialName);
    }
    return mMaterial.get();
}

void MeshRenderer::Load(const nlohmann::json& data) {
    Component::Load(data);
    json_read::ColorField(data, "color", color);
    json_read::String(data, "material", mMaterialName);
}

void MeshRenderer::OnAttach() {
    GetMaterial();
}

// ---- Button

void Button::Click() {
    // Listeners may add or remove listeners; run over a copy.
    auto listeners = mOnClick;
    // A listener added during this loop is first called by the next click.
    for (auto& f : listeners) {
        f();
    }
}

bool Button::IsInteractable() const {
    if (!interactable || !Enabled()) {
        return false;
    }
    // Starts at the button's own node and goes up to the root; one enabled group with interaction
    // off is enough to block, and a disabled group has no say.
    for (const Node* n = GetNode(); n != nullptr; n = n->Parent()) {
        if (auto* g = n->GetComponent<CanvasGroup>();
            g != nullptr && g->Enabled() && !g->interactable) {
            return false;
        }
    }
    return true;
}

void Button::OnPointerClick(const PointerEvent&) {
    if (IsInteractable()) {
        Click();
    }
}

void Button::Load(const nlohmann::json& data) {
    Component::Load(data);
    json_read::Bool(data, "interactable", interactable);
}

}  // namespace engine
