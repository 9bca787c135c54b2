#pragma once
// Drawable UI components: the renderer draws them, the input system raycasts them.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Asset.h"
#include "engine/scene/Component.h"
#include "engine/scene/Pointer.h"
#include "engine/scene/RichText.h"

namespace engine {

class Graphic : public Component {
  public:
    Color color{};
    bool raycastTarget = true;

    // The material, resolved by name on first use; none draws with the default look.
    Material* GetMaterial();
    void SetMaterial(std::shared_ptr<Material> m);
    void SetMaterialName(std::string name);
    // Removes any material (back to the default look).
    void ClearMaterial();

    void Load(const nlohmann::json& data) override;
    void OnAttach() override;

  protected:
    Graphic() { mKindFlags |= kKindGraphic; }
    Graphic(const Graphic&) = default;

  private:
    std::shared_ptr<Material> mMaterial;
    std::string mMaterialName;
};

enum class ImageType { Simple, Sliced, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public ComponentOf<Image, Graphic> {
  public:
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;  // horizontal: 0 left, 1 right; radial: 0 bottom, 1 right, 2 top, 3 left
    float fillAmount = 1.0f;
    bool fillClockwise = true;
    bool preserveAspect = false;

    Sprite* GetSprite();
    void SetSprite(std::shared_ptr<Sprite> s);
    // Looks the sprite up by name; a missing name leaves no sprite (and is logged).
    void SetSpriteByName(const std::string& name);
    const std::string& SpriteName() const { return mSpriteName; }

    void Load(const nlohmann::json& data) override;
    void OnAttach() override;

  private:
    std::shared_ptr<Sprite> mSprite;
    std::string mSpriteName;
};

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

class Text : public ComponentOf<Text, Graphic> {
  public:
    std::string text;
    int fontSize = 40;  // canvas units
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool bold = false;
    bool wrap = true;  // wrap at the rectangle's width
    float lineSpacing = 1.0f;
    Color outlineColor{0, 0, 0, 0};  // alpha 0: no outline
    float outlineWidth = 0.0f;
    // `text` is a colour form (RichText.h): it shows without its tags, its spans in their
    // colours. Off, every character of `text` shows as it stands.
    bool richText = false;

    // The characters that show: `text` without its tags.
    const std::string& VisibleText() const;
    // The spans of VisibleText() drawn in a colour of their own or underlined, in order
    // (none for a plain text without underlines).
    const std::vector<TextRun>& Runs() const;
    // Underlines these byte spans [begin, end) of VisibleText(), replacing earlier ones.
    void SetUnderlines(std::vector<std::pair<uint32_t, uint32_t>> spans);

    // Width the text needs on one line, in canvas units.
    float PreferredWidth() const;
    // Where bytes [begin, end) of VisibleText() show in the node's rectangle, one box per
    // line, in local units (y up, origin at the pivot), laid out at the font size.
    std::vector<TextBox> SpanBoxes(uint32_t begin, uint32_t end) const;

    void Load(const nlohmann::json& data) override;

    // The window backend measures with the real font; without it an estimate is used.
    using Measure = std::function<float(const Text&)>;
    static void SetMeasure(Measure m);
    // The window backend lays out with the real font: the block of VisibleText() at the
    // font size wrapped at `wrapWidth` (0: no wrapping), and the boxes of bytes [begin, end).
    using Locate = std::function<bool(const Text&, float wrapWidth, uint32_t begin, uint32_t end,
                                      TextBlockBoxes* out)>;
    static void SetLocate(Locate l);

    Text() { raycastTarget = false; }
    Text(const Text&) = default;

  private:
    void Refresh() const;

    std::vector<std::pair<uint32_t, uint32_t>> mUnderlines;
    // What VisibleText() and Runs() were worked out from (kept, so a frame with an
    // unchanged text allocates nothing).
    mutable std::string mParsedFrom;
    mutable bool mParsedRich = false;
    mutable bool mParsed = false;
    mutable std::string mVisible;
    mutable std::vector<TextRun> mRuns;
};

// Opacity for a whole subtree; can also stop touches from reaching it.
class CanvasGroup : public ComponentOf<CanvasGroup> {
  public:
    CanvasGroup() { mKindFlags |= kKindCanvasGroup; }
    CanvasGroup(const CanvasGroup&) = default;
    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    void Load(const nlohmann::json& data) override;
};

// Cuts the drawing and the touches of its node and everything under it to the node's
// rectangle (a scroll view's window, the board's frame). Clips nest: the inner one is cut
// to the outer. A turned node clips to the upright box round its rectangle on screen;
// touches are tested against the rectangle itself.
class ClipRect : public ComponentOf<ClipRect> {
  public:
    ClipRect() { mKindFlags |= kKindClip; }
    ClipRect(const ClipRect&) = default;
};

// Marks a root that is drawn: canvases are drawn by ascending order.
class Canvas : public ComponentOf<Canvas> {
  public:
    int sortingOrder = 0;
    void Load(const nlohmann::json& data) override;
};

// A textured quad that fills its node's rectangle, drawn with its material
// (used for scrolling textures).
class MeshRenderer : public ComponentOf<MeshRenderer> {
  public:
    Color color{};
    Material* GetMaterial();
    void SetMaterial(std::shared_ptr<Material> m) { mMaterial = std::move(m); }
    void Load(const nlohmann::json& data) override;
    void OnAttach() override;

  private:
    std::shared_ptr<Material> mMaterial;
    std::string mMaterialName;
};

// A clickable: click fires on release over the same button, when it is interactable and no
// enclosing CanvasGroup has interaction turned off.
class Button : public ComponentOf<Button>,
               public IPointerClickHandler,
               public IPointerDownHandler,
               public IPointerUpHandler {
  public:
    bool interactable = true;

    void AddListener(std::function<void()> f) { mOnClick.push_back(std::move(f)); }
    // Runs the listeners as a click would (whether interactable or not).
    void Click();
    bool IsInteractable() const;

    void OnPointerClick(const PointerEvent& e) override;
    void OnPointerDown(const PointerEvent&) override {}
    void OnPointerUp(const PointerEvent&) override {}
    void Load(const nlohmann::json& data) override;

    Button() = default;
    // A copy for a new instance carries no listeners: they are wired per instance.
    Button(const Button& o) : ComponentOf<Button>(o), interactable(o.interactable) {}

  private:
    std::vector<std::function<void()>> mOnClick;
};

}  // namespace engine
