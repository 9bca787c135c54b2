// The draw list as a backend gets it: geometry, colours, texture coordinates, materials and
// order, checked without any window.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "AllocCounter.h"
#include "engine/app/Application.h"
#include "engine/input/Input.h"
#include "engine/render/DrawListBuilder.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Graphic.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleBurst.h"
#include "engine/scene/World.h"
#include "tests/engine/EngineTest.h"

namespace engine {
namespace {

using testing::EngineTest;

// The corners start inverted, the low ones at the largest float and the high ones at its negative,
// so the first vertex taken in sets all four. With no vertex the box stays inverted and its width
// and height are negative.
struct Bounds {
    float x0 = std::numeric_limits<float>::max();
    float y0 = std::numeric_limits<float>::max();
    float x1 = -std::numeric_limits<float>::max();
    float y1 = -std::numeric_limits<float>::max();
    float W() const { return x1 - x0; }
    float H() const { return y1 - y0; }
};

// The sprite's rectangle covers its whole texture, so its texture coordinates run from 0 to 1.
// Only sizes are set and no pixels, since the tests look at the draw list and not at a picture.
// Borders are stored in the order left, bottom, right, top.
std::shared_ptr<Sprite> MakeSprite(int w, int h, float l = 0, float b = 0, float r = 0,
                                   float t = 0) {
    auto tex = std::make_shared<Texture2D>();
    tex->width = w;
    tex->height = h;
    auto s = std::make_shared<Sprite>();
    s->texture = tex;
    s->rect = {0, 0, static_cast<float>(w), static_cast<float>(h)};
    s->border[0] = l;
    s->border[1] = b;
    s->border[2] = r;
    s->border[3] = t;
    return s;
}

// Screen 1080 x 1920: one canvas unit is one pixel, the canvas centre is (540, 960).
class DrawListTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The size has to be set before MakeCanvas, which ends by fitting the canvases to the
        // screen.
        Input::SetScreenSize(1080, 1920);
        mCanvas = MakeCanvas("UICanvas", 0);
    }

    Node* MakeCanvas(const std::string& name, int order) {
        Node* root = World::Get().CreateRoot(name);
        root->AddComponent<Canvas>()->sortingOrder = order;
        // Fitting here gives the new root its place before a test adds children, also for the
        // extra canvases made later in a test.
        Application::FitCanvases();
        return root;
    }

    // The position is the offset from the parent's centre while the anchors and the pivot are the
    // default ones, with y pointing up; the size is in canvas units. So {100, 50} directly under
    // the canvas lands on screen point (640, 910). Without a parent the node goes under mCanvas.
    Node* Add(const std::string& name, Vec2 pos, Vec2 size, Node* parent = nullptr) {
        Node* n = (parent != nullptr ? parent : mCanvas)->CreateChild(name);
        n->SetAnchoredPosition(pos);
        n->SetSizeDelta(size);
        return n;
    }

    Image* AddImage(const std::string& name, Vec2 pos, Vec2 size, Node* parent = nullptr) {
        return Add(name, pos, size, parent)->AddComponent<Image>();
    }

    // Every call fills the same mList again, so item references and vertex pointers taken from one
    // build must not be used after the next one.
    const DrawList& Build() {
        mBuilder.Build(World::Get(), 1080, 1920, mList);
        return mList;
    }

    // The node must not be null. ADD_FAILURE records the failure but does not leave the function,
    // and a reference has to be returned, so a missing item yields a static empty one that
    // outlives the call. The test then goes on and reports its other checks too.
    const DrawItem& ItemOf(const Node* n) {
        const DrawItem* it = mList.FindItem(n);
        if (it == nullptr) {
            ADD_FAILURE() << "node " << n->Name() << " drew nothing";
            static DrawItem none;
            return none;
        }
        return *it;
    }

    // Goes through the item's indices and not through the vertex array, so that vertices of other
    // items stay out. The corners shared by a quad's two triangles are visited twice, which
    // changes nothing. The clip is ignored: this is the box of the uncut triangles.
    Bounds BoundsOf(const DrawItem& item) const {
        Bounds b;
        for (uint32_t i = item.firstIndex; i < item.firstIndex + item.indexCount; ++i) {
            const DrawVertex& v = mList.vertices[static_cast<size_t>(mList.indices[i])];
            b.x0 = std::min(b.x0, v.x);
            b.y0 = std::min(b.y0, v.y);
            b.x1 = std::max(b.x1, v.x);
            b.y1 = std::max(b.y1, v.y);
        }
        return b;
    }

    // The item needs at least one index, which a text built without a rasterizer does not have.
    // For a quad this is the top-left vertex, followed in the vertex array by top-right,
    // bottom-right and bottom-left; many tests below step through a quad in that order.
    const DrawVertex& FirstVertex(const DrawItem& item) const {
        return mList.vertices[static_cast<size_t>(mList.indices[item.firstIndex])];
    }

    Node* mCanvas = nullptr;
    DrawListBuilder mBuilder;
    DrawList mList;
};

// ---- placement

TEST_F(DrawListTest, SimpleImageIsOneQuadWhereTheNodeIs) {
    Image* img = AddImage("a", {100, 50}, {200, 100});
    img->color = Color::FromBytes(10, 20, 30, 255);
    Build();
    const DrawItem& item = ItemOf(img->GetNode());
    // A quad has four vertices, but its two triangles take six indices.
    EXPECT_EQ(item.indexCount, 6u);
    Bounds b = BoundsOf(item);
    // Centre (540 + 100, 960 - 50), 200 x 100.
    EXPECT_FLOAT_EQ(b.x0, 540.0f);
    EXPECT_FLOAT_EQ(b.x1, 740.0f);
    // Canvas y points up and screen y down, so +50 moves the centre from 960 to 910, and the
    // height of 100 gives 860..960.
    EXPECT_FLOAT_EQ(b.y0, 860.0f);
    EXPECT_FLOAT_EQ(b.y1, 960.0f);
    const DrawVertex& v = FirstVertex(item);
    EXPECT_EQ(v.r, 10);
    EXPECT_EQ(v.g, 20);
    EXPECT_EQ(v.b, 30);
    EXPECT_EQ(v.a, 255);
}

TEST_F(DrawListTest, CornersFollowTheWorldMatrixAndMatchInputMapping) {
    Node* parent = Add("p", {-200, 300}, {10, 10});
    parent->SetLocalScale({2.0f, 2.0f, 1.0f});
    Image* img = AddImage("a", {20, 0}, {40, 20}, parent);
    // A scaled parent, a quarter turn and a pivot in the corner come together here, so that
    // transforms applied in a wrong order would move the corners.
    img->GetNode()->SetLocalRotation(90.0f);
    img->GetNode()->SetPivot({0.0f, 0.0f});
    Build();
    const DrawItem& item = ItemOf(img->GetNode());
    ASSERT_EQ(item.indexCount, 6u);
    Affine w = img->GetNode()->WorldMatrix();
    // With the pivot at {0, 0} local coordinates begin at the rectangle's bottom-left corner, so
    // the image spans 0..40 by 0..20.
    const Vec2 local[4] = {{0, 20}, {40, 20}, {40, 0}, {0, 0}};  // TL, TR, BR, BL
    for (int k = 0; k < 4; ++k) {
        Vec2 world = w.Apply(local[k]);
        // The expected point comes from the mapping that input uses, so that what is drawn and
        // what is touched stay in the same place. A change to one of the two mappings alone fails
        // here.
        Vec2 want = Input::WorldToScreen({world.x, world.y, 0.0f});
        const DrawVertex& v =
            mList.vertices[static_cast<size_t>(mList.indices[item.firstIndex]) + k];
        EXPECT_NEAR(v.x, want.x, 1e-3f) << "corner " << k;
        EXPECT_NEAR(v.y, want.y, 1e-3f) << "corner " << k;
    }
}

TEST_F(DrawListTest, TargetSizeScalesTheCanvasToItsWidth) {
    Image* img = AddImage("a", {0, 0}, {108, 108});
    // The builder scales by the size passed to it, not by the 1080 x 1920 that SetUp gave to
    // Input. 540 / 1080 halves all lengths: 108 units become 54 pixels around the centre at 270.
    mBuilder.Build(World::Get(), 540, 960, mList);
    Bounds b = BoundsOf(ItemOf(img->GetNode()));
    EXPECT_FLOAT_EQ(b.W(), 54.0f);
    EXPECT_FLOAT_EQ(b.x0, 270.0f - 27.0f);
}

// ---- letterboxing

struct TargetCase {
    const char* label;
    int width;
    int height;
    PixelRect canvas;  // where the canvas lands, pixels
};

void PrintTo(const TargetCase& c, std::ostream* os) {
    *os << c.label;
}

class DrawListLetterbox : public DrawListTest, public ::testing::WithParamInterface<TargetCase> {};

// A picture over the whole canvas lands on the canvas' place, bars left free, and every
// batch is cut to the canvas so that nothing past its edges reaches the bars.
TEST_P(DrawListLetterbox, CanvasKeepsItsAspectCentredWithBarsOutside) {
    const TargetCase& c = GetParam();
    // SetUp fitted the canvas to 1080 x 1920, so it has to be fitted again after the size changes,
    // and before the build.
    Input::SetScreenSize(c.width, c.height);
    Application::FitCanvases();
    Node* bg = Add("bg", {0, 0}, {0, 0});
    // Anchors in opposite corners with a size delta of zero make the node as large as its parent,
    // whatever aspect the canvas has got.
    bg->SetAnchors({0, 0}, {1, 1});
    bg->AddComponent<Image>();
    Image* wide = AddImage("wide", {0, 0}, {4000, 100});  // far past the canvas' sides
    mBuilder.Build(World::Get(), c.width, c.height, mList);
    EXPECT_EQ(mList.viewport, c.canvas);
    Bounds b = BoundsOf(ItemOf(bg));
    // The viewport is in whole pixels while the vertices keep their fractions, hence the half
    // pixel of tolerance. In the landscape case the canvas begins at 546.875 and the viewport at
    // 547.
    EXPECT_NEAR(b.x0, c.canvas.x0, 0.5f);
    EXPECT_NEAR(b.x1, c.canvas.x1, 0.5f);
    EXPECT_NEAR(b.y0, c.canvas.y0, 0.5f);
    EXPECT_NEAR(b.y1, c.canvas.y1, 0.5f);
    // The height is 100 units turned into pixels; the width is cut from 4000 units to that of the
    // canvas. In the landscape case a unit is 506.25 / 1080 = 0.46875 pixels, which gives 46.875 x
    // 506.
    EXPECT_NEAR(mList.VisibleArea(ItemOf(wide->GetNode())),
                100.0f * Input::Viewport().pixelsPerUnit * c.canvas.Width(), 2.0f)
        << "only the part over the canvas shows";
    for (const DrawBatch& batch : mList.batches) {
        EXPECT_EQ(batch.clip, c.canvas);
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, DrawListLetterbox,
                         ::testing::Values(TargetCase{"Phone9x16", 540, 960, {0, 0, 540, 960}},
                                           TargetCase{"Phone9x20", 1080, 2400, {0, 0, 1080, 2400}},
                                           TargetCase{"Landscape", 1600, 900, {547, 0, 1053, 900}},
                                           TargetCase{"Square", 800, 800, {175, 0, 625, 800}},
                                           TargetCase{
                                               "TallerThan9x21", 600, 1500, {0, 50, 600, 1450}}),
                         [](const auto& p) { return std::string(p.param.label); });

// ---- clipping

TEST_F(DrawListTest, ClipRectCutsItsSubtreeToItsRectangle) {
    Node* window = Add("window", {0, 0}, {400, 400});  // pixels 340..740 x 760..1160
    window->AddComponent<ClipRect>();
    Image* half = AddImage("half", {200, 0}, {200, 200}, window);   // its right half is out
    Image* gone = AddImage("gone", {0, -400}, {200, 200}, window);  // wholly below the window
    Image* deep = AddImage("deep", {0, 0}, {100, 100}, gone->GetNode());
    deep->GetNode()->SetAnchoredPosition({0, 400});         // back inside: children are not bounded
    Image* free = AddImage("free", {0, -400}, {200, 200});  // the same place, not clipped
    Build();
    const PixelRect windowBox{340, 760, 740, 1160};
    const DrawItem& h = ItemOf(half->GetNode());
    EXPECT_EQ(h.clip, windowBox);
    // A clip does not move vertices; it travels with the item and its batch. Area therefore
    // measures the full quad and VisibleArea what the clip leaves. The image spans x 640..840 and
    // the window ends at 740, so 100 of its 200 pixels show.
    EXPECT_FLOAT_EQ(mList.Area(h), 200.0f * 200.0f);
    EXPECT_FLOAT_EQ(mList.VisibleArea(h), 100.0f * 200.0f);
    EXPECT_EQ(mList.FindItem(gone->GetNode()), nullptr) << "wholly cut away: left out";
    // Its parent has been dropped from the list, but the walk still went on to the child, which
    // lies wholly inside the window.
    EXPECT_FLOAT_EQ(mList.VisibleArea(ItemOf(deep->GetNode())), 100.0f * 100.0f);
    const DrawItem& f = ItemOf(free->GetNode());
    EXPECT_EQ(f.clip, mList.viewport);
    EXPECT_EQ(mList.BatchAt(f.firstIndex)->clip, mList.viewport)
        << "the clip ends with its subtree";
    EXPECT_EQ(mList.BatchAt(h.firstIndex)->clip, windowBox);
}

TEST_F(DrawListTest, NestedClipsCutToTheirOverlapAndTurnedOnesToTheirBox) {
    Node* outer = Add("outer", {0, 0}, {400, 400});  // x 340..740
    outer->AddComponent<ClipRect>();
    Node* inner = Add("inner", {200, 0}, {400, 400}, outer);  // x 540..940
    inner->AddComponent<ClipRect>();
    Image* img = AddImage("img", {0, 0}, {1000, 1000}, inner);
    Node* turned = Add("turned", {0, 500}, {100, 100});
    turned->SetLocalRotation(45.0f);
    turned->AddComponent<ClipRect>();
    Image* inTurned = AddImage("inTurned", {0, 0}, {1000, 1000}, turned);
    Build();
    // In x the windows 340..740 and 540..940 share 540..740; in y both span 760..1160. The image
    // is larger than either, so its clip is exactly this overlap.
    EXPECT_EQ(ItemOf(img->GetNode()).clip, (PixelRect{540, 760, 740, 1160}));
    // The clip is an upright rectangle, so a turned window is replaced by the box around it. Half
    // the diagonal of the 100-unit square is 70.7, which puts the box at x 469.3..610.7 around 540
    // and y 389.3..530.7 around 460. The tolerance of one pixel leaves room for rounding to whole
    // pixels.
    const float half = 50.0f * std::sqrt(2.0f);
    const PixelRect box = ItemOf(inTurned->GetNode()).clip;
    EXPECT_NEAR(box.x0, 540.0f - half, 1.0f);
    EXPECT_NEAR(box.x1, 540.0f + half, 1.0f);
    EXPECT_NEAR(box.y0, 460.0f - half, 1.0f);
    EXPECT_NEAR(box.y1, 460.0f + half, 1.0f);
}

// What is left out must not leave its triangles or batches behind.
TEST_F(DrawListTest, ACutAwayItemLeavesTheListAsIfItWereNotThere) {
    auto spriteA = MakeSprite(8, 8);
    auto spriteB = MakeSprite(8, 8);
    Node* window = Add("window", {0, 0}, {400, 400});
    window->AddComponent<ClipRect>();
    Image* a = AddImage("a", {0, 0}, {100, 100}, window);
    a->SetSprite(spriteA);
    // It stands between a and c in tree order and uses another sprite, so a batch it left behind
    // would part the two and break the single batch expected below.
    Image* gone = AddImage("gone", {0, 900}, {100, 100}, window);
    gone->SetSprite(spriteB);
    gone->type = ImageType::Sliced;
    // At y 900 the label lies far above the window's top edge at 200. No rasterizer is set here,
    // so there is no picture to go by and its rectangle decides.
    Node* label = Add("label", {0, 900}, {300, 60}, window);
    label->AddComponent<Text>()->text = "out of sight";
    Image* c = AddImage("c", {50, 0}, {100, 100}, window);
    c->SetSprite(spriteA);
    Build();
    EXPECT_EQ(mList.items.size(), 2u);
    EXPECT_EQ(mList.FindItem(label), nullptr) << "a text wholly cut away is not listed";
    // Two quads remain, with four vertices and six indices each. A larger number would mean that
    // the dropped image's geometry was added and not taken back.
    EXPECT_EQ(mList.vertices.size(), 8u);
    EXPECT_EQ(mList.indices.size(), 12u);
    ASSERT_EQ(mList.batches.size(), 1u) << "a and c share their picture and clip";
    EXPECT_EQ(mList.batches[0].indexCount, 12u);
    // The indices of c follow directly on the six of a, with no gap where the dropped items would
    // have been.
    EXPECT_EQ(ItemOf(c->GetNode()).firstIndex, 6u);
}

TEST_F(DrawListTest, ClipOutsideTheCanvasHidesItsWholeSubtree) {
    Node* window = Add("window", {0, 2000}, {400, 400});  // above the top edge
    window->AddComponent<ClipRect>();
    // The window's centre is at screen y -1040, and the offset of -2000 brings the image back to
    // 960. It would be visible by its own place; what hides it is the empty overlap of the window
    // with the canvas.
    Image* img = AddImage("img", {0, -2000}, {100, 100}, window);  // on the canvas itself
    Build();
    EXPECT_EQ(mList.FindItem(img->GetNode()), nullptr);
    window->GetComponent<ClipRect>()->SetEnabled(false);
    Build();
    EXPECT_NE(mList.FindItem(img->GetNode()), nullptr) << "a disabled clip cuts nothing";
}

TEST_F(DrawListTest, SpriteRectBecomesTextureCoordinates) {
    Image* img = AddImage("a", {0, 0}, {50, 50});
    auto sp = MakeSprite(200, 100);
    // The rectangle is x, y, width and height in texture pixels. So u runs from 50 / 200 to 150 /
    // 200 and v from 25 / 100 to 75 / 100.
    sp->rect = {50, 25, 100, 50};
    img->SetSprite(sp);
    Build();
    const DrawItem& item = ItemOf(img->GetNode());
    const DrawVertex* v = &mList.vertices[static_cast<size_t>(mList.indices[item.firstIndex])];
    EXPECT_FLOAT_EQ(v[0].u, 0.25f);  // top-left
    EXPECT_FLOAT_EQ(v[0].v, 0.25f);
    EXPECT_FLOAT_EQ(v[2].u, 0.75f);  // bottom-right
    EXPECT_FLOAT_EQ(v[2].v, 0.75f);
    const DrawBatch* batch = mList.BatchAt(item.firstIndex);
    ASSERT_NE(batch, nullptr);
    EXPECT_EQ(batch->source, TextureSource::Asset);
    EXPECT_EQ(batch->texture, sp->texture);
}

TEST_F(DrawListTest, PreserveAspectShrinksToTheSpriteShape) {
    Image* img = AddImage("a", {0, 0}, {200, 100});
    // A square sprite in a 200 x 100 rectangle is limited by the height, so it is drawn 100 x 100,
    // and its left edge is at 540 - 50 = 490.
    img->SetSprite(MakeSprite(50, 50));
    img->preserveAspect = true;
    Build();
    Bounds b = BoundsOf(ItemOf(img->GetNode()));
    EXPECT_FLOAT_EQ(b.W(), 100.0f);
    EXPECT_FLOAT_EQ(b.H(), 100.0f);
    EXPECT_FLOAT_EQ(b.x0, 490.0f);  // centred on the pivot
}

// ---- sliced

TEST_F(DrawListTest, SlicedImageMakesNineQuadsWithBordersKeptInPixels) {
    Image* img = AddImage("panel", {0, 0}, {300, 200});
    // The four borders all differ, so that a mixed-up side shows in the numbers below.
    img->SetSprite(MakeSprite(64, 64, 10, 12, 14, 16));
    img->type = ImageType::Sliced;
    Build();
    const DrawItem& item = ItemOf(img->GetNode());
    // An ASSERT, because the pointers below step over the vertices of nine quads and would reach
    // foreign data if there were fewer. The cells come row by row from the bottom, left to right,
    // with four vertices each.
    ASSERT_EQ(item.indexCount, 9u * 6u);
    // The bottom-left cell is the border's size; its texture corner is the sprite's.
    const DrawVertex* bl = &mList.vertices[static_cast<size_t>(mList.indices[item.firstIndex])];
    EXPECT_FLOAT_EQ(bl[1].x - bl[0].x, 10.0f);
    EXPECT_FLOAT_EQ(bl[3].y - bl[0].y, 12.0f);
    // v grows downward, so the bottom edge of the sprite is at v = 1.
    EXPECT_FLOAT_EQ(bl[3].u, 0.0f);
    EXPECT_FLOAT_EQ(bl[3].v, 1.0f);
    EXPECT_FLOAT_EQ(bl[1].u, 10.0f / 64.0f);
    // The centre cell stretches over the rest.
    const DrawVertex* mid = bl + 4 * 4;
    // Four cells of four vertices come before the middle one. It takes what the borders leave: 300
    // - 10 - 14 = 276 wide and 200 - 12 - 16 = 172 high.
    EXPECT_FLOAT_EQ(mid[1].x - mid[0].x, 300.0f - 10.0f - 14.0f);
    EXPECT_FLOAT_EQ(mid[3].y - mid[0].y, 200.0f - 12.0f - 16.0f);
    // The cells together cover the whole rectangle once; a gap or an overlap between them would
    // change the sum.
    EXPECT_NEAR(mList.Area(item), 300.0f * 200.0f, 0.5f);
}

TEST_F(DrawListTest, SlicedRectSmallerThanItsBordersSqueezesThem) {
    Image* img = AddImage("panel", {0, 0}, {20, 200});
    // The side borders ask for 40 units where there are 20, so both shrink by 20 / 40 to 10. That
    // leaves the middle column without width, and the top and bottom rows have no height because
    // those borders are 0. Cells without area make no quad, so two of the nine remain.
    img->SetSprite(MakeSprite(64, 64, 20, 0, 20, 0));
    img->type = ImageType::Sliced;
    Build();
    const DrawItem& item = ItemOf(img->GetNode());
    Bounds b = BoundsOf(item);
    EXPECT_FLOAT_EQ(b.W(), 20.0f);  // two half borders, no centre, nothing inverted
    EXPECT_NEAR(mList.Area(item), 20.0f * 200.0f, 0.5f);
    EXPECT_EQ(item.indexCount, 2u * 6u);
}

// ---- filled

struct LinearFillCase {
    const char* name;
    FillMethod method;
    // 0 is the left or bottom edge and 1 the right or top one, depending on the method.
    int origin;
    float amount;
    float x0, x1, y0, y1;  // expected screen bounds (node 200 x 100 at the centre)
};

void PrintTo(const LinearFillCase& c, std::ostream* os) {
    *os << c.amount << " filled from origin " << c.origin << ": x " << c.x0 << ".." << c.x1
        << ", y " << c.y0 << ".." << c.y1;
}

class DrawListLinearFill : public DrawListTest,
                           public ::testing::WithParamInterface<LinearFillCase> {};

TEST_P(DrawListLinearFill, CoversTheFilledPartFromTheOrigin) {
    const LinearFillCase& c = GetParam();
    Image* img = AddImage("bar", {0, 0}, {200, 100});
    img->SetSprite(MakeSprite(100, 100));
    img->type = ImageType::Filled;
    img->fillMethod = c.method;
    img->fillOrigin = c.origin;
    img->fillAmount = c.amount;
    Build();
    // The whole node covers x 440..640 and y 910..1010, and a fill moves just the edge opposite
    // its origin. A quarter from the left ends at 440 + 200 * 0.25 = 490.
    const DrawItem& item = ItemOf(img->GetNode());
    Bounds b = BoundsOf(item);
    EXPECT_FLOAT_EQ(b.x0, c.x0);
    EXPECT_FLOAT_EQ(b.x1, c.x1);
    EXPECT_FLOAT_EQ(b.y0, c.y0);
    EXPECT_FLOAT_EQ(b.y1, c.y1);
    // The texture is cut, not squeezed: u (or v) spans the same share.
    const DrawVertex* v = &mList.vertices[static_cast<size_t>(mList.indices[item.firstIndex])];
    // The sprite covers its whole texture, so the full span is 1 and the visible span equals the
    // fill amount. Vertex 1 is top-right and vertex 3 bottom-left, seen from vertex 0 at the
    // top-left.
    if (c.method == FillMethod::Horizontal) {
        EXPECT_NEAR(v[1].u - v[0].u, c.amount, 1e-5f);
    } else {
        EXPECT_NEAR(v[3].v - v[0].v, c.amount, 1e-5f);
    }
}

// Screen y grows downward, so a half filled from the bottom has the larger values, 960..1010, and
// one from the top 910..960.
INSTANTIATE_TEST_SUITE_P(
    Cases, DrawListLinearFill,
    ::testing::Values(
        LinearFillCase{"HalfFromLeft", FillMethod::Horizontal, 0, 0.5f, 440, 540, 910, 1010},
        LinearFillCase{"HalfFromRight", FillMethod::Horizontal, 1, 0.5f, 540, 640, 910, 1010},
        LinearFillCase{"QuarterFromLeft", FillMethod::Horizontal, 0, 0.25f, 440, 490, 910, 1010},
        LinearFillCase{"FullFromLeft", FillMethod::Horizontal, 0, 1.0f, 440, 640, 910, 1010},
        LinearFillCase{"HalfFromBottom", FillMethod::Vertical, 0, 0.5f, 440, 640, 960, 1010},
        LinearFillCase{"HalfFromTop", FillMethod::Vertical, 1, 0.5f, 440, 640, 910, 960}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(DrawListTest, EmptyFillDrawsNothing) {
    Image* img = AddImage("bar", {0, 0}, {200, 100});
    img->type = ImageType::Filled;
    // Nothing of the rectangle is left, so the item is dropped from the list and not kept with
    // zero triangles.
    img->fillAmount = 0.0f;
    Build();
    EXPECT_EQ(mList.FindItem(img->GetNode()), nullptr);
}

struct RadialCase {
    const char* name;
    float amount;
    // Where the sweep starts: in the cases below 0 is the bottom, 2 the top and 3 the left side.
    int origin;
    bool clockwise;
    float centroidDx;  // sign of the filled part's centre from the node's centre (screen)
    float centroidDy;
};

void PrintTo(const RadialCase& c, std::ostream* os) {
    *os << c.amount << " filled from origin " << c.origin
        << (c.clockwise ? " clockwise" : " counter-clockwise");
}

class DrawListRadialFill : public DrawListTest, public ::testing::WithParamInterface<RadialCase> {};

TEST_P(DrawListRadialFill, IsAFanFromTheCentreOverTheSweptShare) {
    const RadialCase& c = GetParam();
    Image* img = AddImage("ring", {0, 0}, {200, 200});
    img->SetSprite(MakeSprite(64, 64));
    img->type = ImageType::Filled;
    img->fillMethod = FillMethod::Radial360;
    img->fillAmount = c.amount;
    img->fillOrigin = c.origin;
    img->fillClockwise = c.clockwise;
    Build();
    const DrawItem& item = ItemOf(img->GetNode());
    // An ASSERT, because the code below reads the first index and later divides by the summed
    // area.
    ASSERT_GT(item.indexCount, 0u);
    // Every triangle starts at the centre.
    const int centre = mList.indices[item.firstIndex];
    double cx = 0;
    double cy = 0;
    double area = 0;
    for (uint32_t i = item.firstIndex; i < item.firstIndex + item.indexCount; i += 3) {
        EXPECT_EQ(mList.indices[i], centre);
        const DrawVertex& a = mList.vertices[static_cast<size_t>(mList.indices[i])];
        const DrawVertex& b = mList.vertices[static_cast<size_t>(mList.indices[i + 1])];
        const DrawVertex& d = mList.vertices[static_cast<size_t>(mList.indices[i + 2])];
        // Half the cross product of two edges is the triangle's area; the absolute value makes the
        // winding irrelevant. The sums weight each triangle's own centre by its area, so dividing
        // by the total gives the centre of the whole filled shape.
        double t = std::fabs((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y)) * 0.5;
        cx += t * (a.x + b.x + d.x) / 3.0;
        cy += t * (a.y + b.y + d.y) / 3.0;
        area += t;
    }
    EXPECT_FLOAT_EQ(mList.vertices[static_cast<size_t>(centre)].x, 540.0f);
    EXPECT_FLOAT_EQ(mList.vertices[static_cast<size_t>(centre)].y, 960.0f);
    // The filled share of the area equals the swept share of the turn here because the cases stop
    // at multiples of 45 degrees, which split a square into eight equal triangles. A new case at
    // another angle would need its own expected area.
    EXPECT_NEAR(area, c.amount * 200.0 * 200.0, 1.0);
    cx = cx / area - 540.0;
    cy = cy / area - 960.0;
    // Multiplying by the expected sign turns left and right into one check: more than a pixel
    // towards the expected side. A quarter from the bottom, clockwise, has its centre 50 left of
    // the node's and 50 below it, so the product is -50 * -1 = 50. A zero skips the axis, as for
    // the half from the top, whose centre is level with the node's.
    if (c.centroidDx != 0.0f) {
        EXPECT_GT(cx * c.centroidDx, 1.0) << "centre of the filled part: " << cx << ", " << cy;
    }
    if (c.centroidDy != 0.0f) {
        EXPECT_GT(cy * c.centroidDy, 1.0) << "centre of the filled part: " << cx << ", " << cy;
    }
}

// Screen y grows downward: "below the centre" is a positive dy.
INSTANTIATE_TEST_SUITE_P(
    Cases, DrawListRadialFill,
    ::testing::Values(RadialCase{"EighthFromBottomClockwise", 0.125f, 0, true, -1, 1},
                      RadialCase{"QuarterFromBottomClockwise", 0.25f, 0, true, -1, 1},
                      RadialCase{"QuarterFromBottomCounter", 0.25f, 0, false, 1, 1},
                      RadialCase{"QuarterFromTopClockwise", 0.25f, 2, true, 1, -1},
                      RadialCase{"HalfFromTopClockwise", 0.5f, 2, true, 1, 0},
                      RadialCase{"ThreeQuartersFromLeft", 0.75f, 3, true, 0, 0}),
    [](const auto& p) { return std::string(p.param.name); });

// ---- opacity and visibility

TEST_F(DrawListTest, CanvasGroupsMultiplyIntoVertexAlpha) {
    Node* outer = Add("outer", {0, 0}, {10, 10});
    outer->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Node* inner = Add("inner", {0, 0}, {10, 10}, outer);
    inner->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Image* own = outer->AddComponent<Image>();  // a group fades its own node too
    Image* deep = AddImage("deep", {0, 0}, {10, 10}, inner);
    deep->color = {1, 1, 1, 0.8f};
    Build();
    // Alpha becomes a byte by rounding: 0.5 * 255 = 127.5 gives 128. For the deep image 0.2 * 255
    // = 51.
    EXPECT_EQ(FirstVertex(ItemOf(own->GetNode())).a, 128);
    EXPECT_EQ(FirstVertex(ItemOf(deep->GetNode())).a, 51);  // 0.5 * 0.5 * 0.8
    // The item keeps the product of the groups and the image's own alpha as a float, before it is
    // rounded to a byte.
    EXPECT_NEAR(ItemOf(deep->GetNode()).alpha, 0.2f, 1e-6f);
}

TEST_F(DrawListTest, InvisibleThingsDrawNothing) {
    Image* shown = AddImage("shown", {0, 0}, {10, 10});
    // Each image looked up in the loop below is hidden for a reason of its own: an inactive
    // parent, a disabled component, a colour without alpha, a faded group above it, a parent
    // scaled to nothing, or a root without a canvas.
    Node* off = Add("off", {0, 0}, {10, 10});
    off->AddComponent<Image>();
    Image* underOff = AddImage("underOff", {0, 0}, {10, 10}, off);
    off->SetActive(false);
    Image* disabled = AddImage("disabled", {0, 0}, {10, 10});
    disabled->SetEnabled(false);
    Image* clear = AddImage("clear", {0, 0}, {10, 10});
    clear->color.a = 0.0f;
    Node* faded = Add("faded", {0, 0}, {10, 10});
    faded->AddComponent<CanvasGroup>()->alpha = 0.0f;
    Image* underFaded = AddImage("underFaded", {0, 0}, {10, 10}, faded);
    Node* squashed = Add("squashed", {0, 0}, {10, 10});
    squashed->SetLocalScale({0.0f, 0.0f, 1.0f});
    Image* underSquashed = AddImage("underSquashed", {0, 0}, {10, 10}, squashed);
    Node* plainRoot = World::Get().CreateRoot("NoCanvas");  // only canvases are drawn
    Image* uncanvassed = plainRoot->AddComponent<Image>();
    Build();
    EXPECT_NE(mList.FindItem(shown->GetNode()), nullptr);
    for (const Image* img : {underOff, disabled, clear, underFaded, underSquashed, uncanvassed}) {
        EXPECT_EQ(mList.FindItem(img->GetNode()), nullptr) << img->GetNode()->Name();
    }
    // The count also covers the image on the inactive node itself, which the loop does not look
    // up.
    EXPECT_EQ(mList.items.size(), 1u);
}

// ---- order

TEST_F(DrawListTest, TreeOrderWithinACanvasAndSortingOrderAcrossCanvases) {
    // The UI canvas is created first but sorts above the game canvas.
    Node* ui = mCanvas;
    ui->GetComponent<Canvas>()->sortingOrder = 1;
    Node* game = MakeCanvas("GameCanvas", 0);
    // It has the same sorting order as the canvas before it. The tie is settled by creation, so
    // its image comes after g.
    Node* game2 = MakeCanvas("GameCanvas2", 0);
    Image* uiA = AddImage("uiA", {0, 0}, {10, 10}, ui);
    Image* uiB = AddImage("uiB", {0, 0}, {10, 10}, ui);
    Image* uiAChild = AddImage("uiAChild", {0, 0}, {10, 10}, uiA->GetNode());
    Image* g = AddImage("g", {0, 0}, {10, 10}, game);
    Image* g2 = AddImage("g2", {0, 0}, {10, 10}, game2);
    // uiB was created after uiA, so moving it to the front shows that the order follows the
    // siblings and not the creation of the nodes. A child still comes directly after its parent.
    uiB->GetNode()->SetAsFirstSibling();
    Build();
    std::vector<std::string> order;
    for (const DrawItem& it : mList.items) {
        order.push_back(it.node->Name());
    }
    EXPECT_EQ(order, (std::vector<std::string>{"g", "g2", "uiB", "uiA", "uiAChild"}));
    (void)g;
    (void)g2;
    (void)uiAChild;
    // Triangles follow the same order.
    for (size_t i = 1; i < mList.items.size(); ++i) {
        EXPECT_GE(mList.items[i].firstIndex,
                  mList.items[i - 1].firstIndex + mList.items[i - 1].indexCount);
    }
}

// ---- materials

TEST_F(DrawListTest, GreyMaterialAsksForTheGreyTextureAndGreysTheColour) {
    auto gray = std::make_shared<Material>();
    gray->shader = ShaderKind::Gray;
    Image* img = AddImage("a", {0, 0}, {10, 10});
    img->SetSprite(MakeSprite(8, 8));
    img->SetMaterial(gray);
    img->color = {1.0f, 0.0f, 0.0f, 1.0f};
    Image* plain = AddImage("b", {0, 0}, {10, 10});
    plain->SetSprite(MakeSprite(8, 8));
    // A material with the default shader serves as the control: having a material must not turn
    // the picture grey by itself.
    plain->SetMaterial(std::make_shared<Material>());
    Build();
    const DrawItem& item = ItemOf(img->GetNode());
    // Two things have to be grey: the texture, which the backend chooses by this flag, and the
    // vertex colour, which the builder has already turned grey. With a coloured vertex the product
    // of both would be tinted again.
    EXPECT_TRUE(mList.BatchAt(item.firstIndex)->gray);
    const DrawVertex& v = FirstVertex(item);
    EXPECT_EQ(v.r, v.g);
    EXPECT_EQ(v.g, v.b);
    // 0.299 * 255 = 76.2, rounded to 76.
    EXPECT_EQ(v.r, 76);  // 0.299 of red
    EXPECT_FALSE(mList.BatchAt(ItemOf(plain->GetNode()).firstIndex)->gray);
}

TEST_F(DrawListTest, MaterialColourMultipliesAndAdditiveBlends) {
    auto add = std::make_shared<Material>();
    add->shader = ShaderKind::Additive;
    add->color = {0.5f, 1.0f, 1.0f, 1.0f};
    Image* img = AddImage("glow", {0, 0}, {10, 10});
    img->SetMaterial(add);
    Build();
    const DrawItem& item = ItemOf(img->GetNode());
    EXPECT_EQ(mList.BatchAt(item.firstIndex)->blend, BlendMode::Additive);
    // The image keeps its default colour, so the material alone sets the red: 0.5 * 255 = 127.5,
    // rounded to 128.
    EXPECT_EQ(FirstVertex(item).r, 128);
}

// Points inside the item's triangles (screen space).
bool Covers(const DrawList& list, const DrawItem& item, float x, float y) {
    // Takes the indices in threes, so the item's index count must be a multiple of three.
    for (uint32_t i = item.firstIndex; i < item.firstIndex + item.indexCount; i += 3) {
        const DrawVertex& a = list.vertices[static_cast<size_t>(list.indices[i])];
        const DrawVertex& b = list.vertices[static_cast<size_t>(list.indices[i + 1])];
        const DrawVertex& c = list.vertices[static_cast<size_t>(list.indices[i + 2])];
        // Each value tells by its sign on which side of one edge the point lies, and is zero on
        // the edge's line.
        float d1 = (x - b.x) * (a.y - b.y) - (a.x - b.x) * (y - b.y);
        float d2 = (x - c.x) * (b.y - c.y) - (b.x - c.x) * (y - c.y);
        float d3 = (x - a.x) * (c.y - a.y) - (c.x - a.x) * (y - a.y);
        bool neg = d1 < 0 || d2 < 0 || d3 < 0;
        bool pos = d1 > 0 || d2 > 0 || d3 > 0;
        // Mixed signs mean that the point is outside. Accepting all positive as well as all
        // negative makes the winding irrelevant, and a point on an edge counts as inside.
        // Triangles whose three corners have alpha 0 are passed over, since they would show
        // nothing.
        if (!(neg && pos) && std::max({a.a, b.a, c.a}) > 0) {
            return true;
        }
    }
    return false;
}

struct HoleCase {
    const char* name;
    bool circle;
    float centreX, centreY;  // canvas units from the cover's centre
};

void PrintTo(const HoleCase& c, std::ostream* os) {
    *os << (c.circle ? "circle" : "rectangle") << " hole at " << c.centreX << ", " << c.centreY;
}

class DrawListHollowOut : public DrawListTest, public ::testing::WithParamInterface<HoleCase> {};

TEST_P(DrawListHollowOut, CoversAllButTheHole) {
    const HoleCase& c = GetParam();
    auto mat = std::make_shared<Material>();
    mat->shader = ShaderKind::HollowOut;
    mat->color = Color::FromBytes(10, 15, 35, 200);
    // These two are the full width and height of the hole, so it reaches 100 to either side of its
    // centre and 60 up and down. The probe points below lie about 10 pixels inside or outside of
    // that.
    mat->SetFloat("_SilderX", 200.0f);
    mat->SetFloat("_SilderY", 120.0f);
    mat->SetFloat("_CenterX", c.centreX);
    mat->SetFloat("_CenterY", c.centreY);
    mat->SetFloat("_Circle", c.circle ? 1.0f : 0.0f);
    Image* cover = AddImage("mask", {0, 0}, {1080, 1920});
    cover->SetMaterial(mat);
    Build();
    const DrawItem& item = ItemOf(cover->GetNode());
    EXPECT_EQ(item.kind, DrawItemKind::Cover);
    // The cover is plain colour, so its batch names no texture.
    EXPECT_EQ(mList.BatchAt(item.firstIndex)->source, TextureSource::None);
    // The hole's centre is given with y upward, so it is subtracted on screen: {-200, 300} becomes
    // (340, 660).
    const float hx = 540.0f + c.centreX;
    const float hy = 960.0f - c.centreY;
    EXPECT_FALSE(Covers(mList, item, hx, hy)) << "the hole's centre";
    EXPECT_FALSE(Covers(mList, item, hx + 90.0f, hy)) << "inside the hole, near its side";
    EXPECT_FALSE(Covers(mList, item, hx, hy - 50.0f)) << "inside the hole, near its top";
    EXPECT_TRUE(Covers(mList, item, hx + 110.0f, hy)) << "right of the hole";
    EXPECT_TRUE(Covers(mList, item, hx, hy + 70.0f)) << "below the hole";
    EXPECT_TRUE(Covers(mList, item, 5.0f, 5.0f)) << "a corner of the screen";
    EXPECT_TRUE(Covers(mList, item, 1075.0f, 1915.0f)) << "the other corner";
    // A round hole is an ellipse with half axes 100 and 60, about 18850 square pixels, against
    // 24000 for the rectangle. The tolerance of 2 percent of the hole leaves room for a curve made
    // of straight edges.
    const float hole = c.circle ? 3.14159265f * 100.0f * 60.0f : 200.0f * 120.0f;
    EXPECT_NEAR(mList.Area(item), 1080.0f * 1920.0f - hole, hole * 0.02f);
    // The point 95 right of the centre and 57 above it is within 100 x 60. For the ellipse, 0.95
    // squared taken twice is 1.8, which is more than 1 and so outside.
    if (c.circle) {
        // The rectangle's corner of the hole is covered when the hole is round.
        EXPECT_TRUE(Covers(mList, item, hx + 95.0f, hy - 57.0f));
    }
    // Blue is 35 in the material's colour and reaches the vertex unchanged, as the image keeps its
    // default colour.
    const DrawVertex& v = mList.vertices[static_cast<size_t>(mList.indices[item.firstIndex + 2])];
    EXPECT_EQ(v.b, 35);
}

INSTANTIATE_TEST_SUITE_P(Cases, DrawListHollowOut,
                         ::testing::Values(HoleCase{"RectCentred", false, 0, 0},
                                           HoleCase{"RectMoved", false, -200, 300},
                                           HoleCase{"CircleCentred", true, 0, 0},
                                           HoleCase{"CircleMoved", true, 250, -400}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(DrawListTest, HollowOutWithoutAHoleIsAWholeCover) {
    auto mat = std::make_shared<Material>();
    // No hole size is set on the material. The cover must then stay whole, 400 x 400, and not
    // vanish or show a gap.
    mat->shader = ShaderKind::HollowOut;
    Image* cover = AddImage("mask", {0, 0}, {400, 400});
    cover->SetMaterial(mat);
    Build();
    EXPECT_NEAR(mList.Area(ItemOf(cover->GetNode())), 400.0f * 400.0f, 1.0f);
}

// ---- scrolling textures

struct ScrollCase {
    const char* name;
    float offset;
    float tiling;
    bool repeat;
    int quads;
    float drawnShare;  // of the rectangle's width
};

void PrintTo(const ScrollCase& c, std::ostream* os) {
    *os << "offset " << c.offset << ", tiling " << c.tiling
        << (c.repeat ? ", repeated" : ", clamped") << ": " << c.quads << " quad(s)";
}

class DrawListScroll : public DrawListTest, public ::testing::WithParamInterface<ScrollCase> {};

TEST_P(DrawListScroll, RepeatingTextureIsCutAtTheSeam) {
    const ScrollCase& c = GetParam();
    auto tex = std::make_shared<Texture2D>();
    tex->width = 64;
    tex->height = 16;
    tex->repeat = c.repeat;
    auto mat = std::make_shared<Material>();
    mat->shader = ShaderKind::ScrollTexture;
    mat->texture = tex;
    // Across the width, u runs from the offset to the offset plus the tiling, and a repeating
    // texture is cut at each whole number inside that range. Offset 0.5 with tiling 2 runs
    // 0.5..2.5, is cut at 1 and 2 and makes three quads; offset -0.3 runs to 0.7 and is cut at 0.
    // Without repeat, 0.25..1.25 is drawn only up to 1, which is 0.75 of the width.
    mat->textureOffset = {c.offset, 0.0f};
    mat->textureScale = {c.tiling, 1.0f};
    Node* n = Add("rainbow", {0, 0}, {400, 40});
    n->AddComponent<MeshRenderer>()->SetMaterial(mat);
    Build();
    const DrawItem& item = ItemOf(n);
    EXPECT_EQ(item.kind, DrawItemKind::Mesh);
    EXPECT_EQ(item.indexCount, static_cast<uint32_t>(c.quads * 6));
    EXPECT_NEAR(mList.Area(item), c.drawnShare * 400.0f * 40.0f, 1.0f);
    for (uint32_t i = item.firstIndex; i < item.firstIndex + item.indexCount; ++i) {
        const DrawVertex& v = mList.vertices[static_cast<size_t>(mList.indices[i])];
        // Each piece is moved back into 0..1 after the cut, so its picture does not depend on how
        // a backend samples outside that range.
        EXPECT_GE(v.u, 0.0f);
        EXPECT_LE(v.u, 1.0f);
    }
    // The negative offset is left out because its left piece begins at -0.3 + 1 = 0.7 and not at
    // the offset itself.
    if (c.repeat && c.quads == 2 && c.offset >= 0.0f) {
        // The seam: texture u runs to 1 on the left piece and starts at 0 on the right one.
        const DrawVertex* q = &mList.vertices[static_cast<size_t>(mList.indices[item.firstIndex])];
        EXPECT_NEAR(q[0].u, c.offset, 1e-5f);
        EXPECT_NEAR(q[1].u, 1.0f, 1e-5f);
        // Vertex 4 is the top-left one of the second quad, on the other side of the seam.
        EXPECT_NEAR(q[4].u, 0.0f, 1e-5f);
        // The node's left edge is at 340. With offset 0.25 the seam is 0.75 of the 400 pixels
        // further, at 640; with tiling 2 and no offset it is halfway, at 540.
        EXPECT_NEAR(q[1].x, 540.0f - 200.0f + (1.0f - c.offset) / c.tiling * 400.0f, 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DrawListScroll,
                         ::testing::Values(ScrollCase{"NoOffset", 0.0f, 1.0f, true, 1, 1.0f},
                                           ScrollCase{"QuarterOffset", 0.25f, 1.0f, true, 2, 1.0f},
                                           ScrollCase{"TiledTwice", 0.0f, 2.0f, true, 2, 1.0f},
                                           ScrollCase{"TiledAndShifted", 0.5f, 2.0f, true, 3, 1.0f},
                                           ScrollCase{"NegativeOffset", -0.3f, 1.0f, true, 2, 1.0f},
                                           ScrollCase{"ClampedWithoutRepeat", 0.25f, 1.0f, false, 1,
                                                      0.75f}),
                         [](const auto& p) { return std::string(p.param.name); });

// ---- texts

// Pictures of a fixed size per request; remembers what it was asked.
class FakeText : public TextRasterizer {
  public:
    bool Rasterize(const TextRequest& r, TextImage* out) override {
        requests.push_back(r);
        // The addresses of two members serve as picture handles. They are not null and differ from
        // each other, so a test can tell by a batch's native pointer whether it draws the fill or
        // the ring.
        out->fill = &fillTag;
        out->width = 200;
        out->height = 50;
        // The ring exists only when an outline was asked for, so a plain text gets one quad and an
        // outlined one two.
        out->outline = r.outline > 0 ? &ringTag : nullptr;
        return true;
    }
    std::vector<TextRequest> requests;
    int fillTag = 0;
    int ringTag = 0;
};

struct TextAlignCase {
    const char* name;
    TextAnchor anchor;
    float x0;
    float y0;  // expected picture top-left on screen (text node 400 x 300 at the centre)
    TextHAlign lines;
};

void PrintTo(const TextAlignCase& c, std::ostream* os) {
    *os << c.name << ": picture at " << c.x0 << ", " << c.y0;
}

class DrawListTextAlign : public DrawListTest,
                          public ::testing::WithParamInterface<TextAlignCase> {};

TEST_P(DrawListTextAlign, PlacesThePictureInsideTheRect) {
    FakeText fake;
    // The builder uses this pointer during Build, so the fake, a local of the test, has to live
    // until the last build.
    mBuilder.SetTextRasterizer(&fake);
    Node* n = Add("label", {0, 0}, {400, 300});
    Text* t = n->AddComponent<Text>();
    t->text = "Hello";
    t->fontSize = 40;
    t->alignment = GetParam().anchor;
    Build();
    const DrawItem& item = ItemOf(n);
    ASSERT_EQ(item.indexCount, 6u);
    Bounds b = BoundsOf(item);
    EXPECT_FLOAT_EQ(b.x0, GetParam().x0);
    EXPECT_FLOAT_EQ(b.y0, GetParam().y0);
    EXPECT_FLOAT_EQ(b.W(), 200.0f);
    ASSERT_EQ(fake.requests.size(), 1u);
    // The anchor works twice: it places the picture in the rectangle, and its horizontal part
    // tells the rasterizer how to align the lines inside the picture.
    EXPECT_EQ(fake.requests[0].align, GetParam().lines);
    EXPECT_EQ(fake.requests[0].pixelSize, 40);
    // Canvas units are pixels here and the node is not scaled, so the wrap width is the node's
    // width.
    EXPECT_EQ(fake.requests[0].wrapWidth, 400);
}

// The rectangle covers x 340..740 and y 810..1110, and the picture is 200 x 50. Centred it begins
// at 540 - 100 = 440 and 960 - 25 = 935; at the lower right at 740 - 200 = 540 and 1110 - 50 =
// 1060.
INSTANTIATE_TEST_SUITE_P(
    Cases, DrawListTextAlign,
    ::testing::Values(
        TextAlignCase{"UpperLeft", TextAnchor::UpperLeft, 340, 810, TextHAlign::Left},
        TextAlignCase{"MiddleCenter", TextAnchor::MiddleCenter, 440, 935, TextHAlign::Center},
        TextAlignCase{"LowerRight", TextAnchor::LowerRight, 540, 1060, TextHAlign::Right},
        TextAlignCase{"MiddleLeft", TextAnchor::MiddleLeft, 340, 935, TextHAlign::Left}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(DrawListTest, TextOutlineIsDrawnFirstAndReachesBeyondTheFill) {
    FakeText fake;
    mBuilder.SetTextRasterizer(&fake);
    Node* n = Add("label", {0, 0}, {400, 100});
    n->SetLocalScale({0.5f, 0.5f, 1.0f});  // half size: 20 px font, a 2 px ring
    Text* t = n->AddComponent<Text>();
    t->text = "Score";
    t->fontSize = 40;
    t->color = Color::FromBytes(255, 255, 255, 128);
    t->outlineColor = Color::FromBytes(0, 0, 0, 255);
    t->outlineWidth = 4.0f;
    t->wrap = false;
    Build();
    ASSERT_EQ(fake.requests.size(), 1u);
    EXPECT_EQ(fake.requests[0].pixelSize, 20);
    EXPECT_EQ(fake.requests[0].outline, 2);
    // A width of 0 asks for no wrapping.
    EXPECT_EQ(fake.requests[0].wrapWidth, 0);
    const DrawItem& item = ItemOf(n);
    ASSERT_EQ(item.indexCount, 12u);
    // Ring and fill are separate pictures and so separate batches within one item. The ring takes
    // the first six indices and lies underneath; in the other order it would cover the letters.
    const DrawBatch* ring = mList.BatchAt(item.firstIndex);
    const DrawBatch* fill = mList.BatchAt(item.firstIndex + 6);
    EXPECT_EQ(ring->native, &fake.ringTag);
    EXPECT_EQ(fill->native, &fake.fillTag);
    const DrawVertex* r = &mList.vertices[static_cast<size_t>(mList.indices[item.firstIndex])];
    const DrawVertex* f = &mList.vertices[static_cast<size_t>(mList.indices[item.firstIndex + 6])];
    // The ring's quad is larger than the fill's by the outline width on either side, 4 units at
    // half scale, with both around the same centre.
    EXPECT_FLOAT_EQ(f[0].x - r[0].x, 2.0f);
    EXPECT_FLOAT_EQ(r[1].x - f[1].x, 2.0f);
    // The outline colour itself is opaque; the 128 comes from the alpha of the text colour.
    EXPECT_EQ(r[0].a, 128);  // the ring fades with the text
    EXPECT_EQ(f[0].r, 255);
    // Upright and one to one: whole pixels.
    EXPECT_EQ(f[0].x, std::floor(f[0].x));
    EXPECT_EQ(f[0].y, std::floor(f[0].y));
}

// A text's picture may reach past its rectangle: with a rasterizer the picture decides.
TEST_F(DrawListTest, ClippedTextsAreKeptByTheirPictureNotTheirRectangle) {
    FakeText fake;  // pictures of 200 x 50 pixels
    mBuilder.SetTextRasterizer(&fake);
    Node* window = Add("window", {0, 0}, {400, 400});  // y -200..200
    window->AddComponent<ClipRect>();
    // Its rectangle spans y 205..225, wholly above the window's edge at 200, so a decision by the
    // rectangle would drop it. The picture begins at 190, and those 10 rows of 200 pixels are what
    // shows.
    Node* reaching = Add("reaching", {0, 215}, {20, 20}, window);  // picture 190..240
    reaching->AddComponent<Text>()->text = "in";
    Node* away = Add("away", {0, 400}, {20, 20}, window);  // picture 375..425
    away->AddComponent<Text>()->text = "out";
    Build();
    const DrawItem& kept = ItemOf(reaching);
    EXPECT_NEAR(mList.VisibleArea(kept), 200.0f * 10.0f, 1.0f) << "its lowest 10 rows show";
    EXPECT_EQ(mList.FindItem(away), nullptr);
    EXPECT_EQ(mList.indices.size(), 6u) << "the text cut away leaves no triangles";
}

TEST_F(DrawListTest, TextsWithoutARasterizerAreListedWithoutTriangles) {
    Node* n = Add("label", {0, 0}, {400, 100});
    n->AddComponent<Text>()->text = "Loading";
    Node* empty = Add("empty", {0, 0}, {400, 100});
    empty->AddComponent<Text>();
    Build();
    const DrawItem& item = ItemOf(n);
    EXPECT_EQ(item.kind, DrawItemKind::Text);
    // The item points to the Text component, so the words can be read from the list even though
    // there is nothing to draw them with. A text without any characters is not listed at all.
    ASSERT_NE(item.text, nullptr);
    EXPECT_EQ(item.text->text, "Loading");
    EXPECT_EQ(item.indexCount, 0u);
    EXPECT_EQ(mList.FindItem(empty), nullptr);
}

// ---- particles

TEST_F(DrawListTest, ParticlesAreDotsFadingOverTheirLife) {
    Node* n = Add("burst", {0, 0}, {10, 10});
    auto* burst = n->AddComponent<ParticleBurst>();
    burst->count = 5;
    burst->gravity = 0.0f;
    // Equal lower and upper bounds take the spread out of life and size, so all five particles
    // give the same numbers.
    burst->lifeMin = burst->lifeMax = 1.0f;
    burst->sizeMin = burst->sizeMax = 20.0f;
    burst->endSizeFactor = 0.5f;
    burst->startColor = Color::FromBytes(255, 200, 0, 255);
    burst->Play();
    burst->Step(0.5f);
    Build();
    const DrawItem& item = ItemOf(n);
    EXPECT_EQ(item.indexCount, 5u * 6u);
    EXPECT_EQ(mList.BatchAt(item.firstIndex)->source, TextureSource::SoftDot);
    const DrawVertex* v = &mList.vertices[static_cast<size_t>(mList.indices[item.firstIndex])];
    EXPECT_EQ(v[0].a, 128);                      // half its life gone
    EXPECT_NEAR(v[1].x - v[0].x, 15.0f, 1e-3f);  // halfway from 20 to 10
    // Together with the first step this makes 1.1 s, past the life of 1 s. With no particle left
    // the node has no item.
    burst->Step(0.6f);
    Build();
    EXPECT_EQ(mList.FindItem(n), nullptr);
}

// ---- the frame's cost

TEST_F(DrawListTest, AWarmFrameAllocatesNothing) {
    FakeText fake;
    // The fake stores a request for each text, and its own growth must not be counted as the
    // builder's. The reserved room is enough for the 20 texts, and the clear() below keeps that
    // room.
    fake.requests.reserve(64);
    mBuilder.SetTextRasterizer(&fake);
    Node* window = Add("window", {0, 0}, {600, 600});
    window->AddComponent<ClipRect>();
    AddImage("cutAway", {0, 900}, {50, 50}, window);
    for (int i = 0; i < 20; ++i) {
        // The images alternate between sliced and simple, and every third one goes under the
        // clipped window, so the measured build passes through the different paths, including the
        // item that is cut away.
        Image* img = AddImage("img" + std::to_string(i), {static_cast<float>(i * 10), 0}, {50, 50},
                              i % 3 == 0 ? window : nullptr);
        img->SetSprite(MakeSprite(32, 32, 4, 4, 4, 4));
        img->type = i % 2 == 0 ? ImageType::Sliced : ImageType::Simple;
        Text* t = Add("txt" + std::to_string(i), {0, 0}, {300, 60})->AddComponent<Text>();
        // Long enough to be held on the heap by the usual string implementations, so that copying
        // the text during the build would show up as an allocation.
        t->text = "A fairly long text that is not stored inline";
    }
    // The first build lets the buffers grow to their size. The second one meets the same world and
    // must manage with the memory it finds.
    Build();
    fake.requests.clear();
    const long before = alloc_counter::Count();
    Build();
    EXPECT_EQ(alloc_counter::Count() - before, 0);
    // Shows that the measured build still did its work and asked for all 20 texts, so the zero
    // above does not come from a frame that skipped them.
    EXPECT_EQ(fake.requests.size(), 20u);
}

// ---- the null renderer

TEST_F(DrawListTest, NullRendererCountsFramesAndCanKeepTheList) {
    Node* n = Add("label", {0, 0}, {400, 100});
    n->AddComponent<Text>()->text = "Loading";
    NullRenderer quiet;
    NullRenderer keeping(true);
    quiet.DrawWorld();
    keeping.DrawWorld();
    // The second frame shows that the count goes on while the kept list is that of the latest
    // frame.
    keeping.DrawWorld();
    EXPECT_EQ(quiet.FramesDrawn(), 1);
    EXPECT_TRUE(quiet.LastList().items.empty());
    EXPECT_EQ(keeping.FramesDrawn(), 2);
    ASSERT_NE(keeping.LastList().FindItem(n), nullptr);
    // No size is passed to DrawWorld; the width is that of the screen set in SetUp.
    EXPECT_EQ(keeping.LastList().width, 1080);
}

}  // namespace
}  // namespace engine
