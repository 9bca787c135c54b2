// The SDL backend drawing into memory with the software renderer: scenes built in code are
// drawn, written as PNG, read back, and their pixels checked where the nodes are.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "engine/app/Application.h"
#include "engine/bundle/ImageCodec.h"
#include "engine/input/Input.h"
#include "engine/render/FontLanguage.h"
#include "engine/scene/Graphic.h"
#include "engine/scene/LinkText.h"
#include "engine/scene/Node.h"
#include "engine/scene/ParticleBurst.h"
#include "engine/scene/World.h"
#include "engine/sdl/SdlImageDecoder.h"
#include "engine/sdl/SdlOffscreen.h"
#include "engine/sdl/SdlRenderer.h"
#include "tests/engine/EngineTest.h"
#include "tests/engine/render/TestFonts.h"

namespace engine {
namespace {

using testing::EngineTest;

struct Rgb {
    int r, g, b;
};

// A texture from a function of the pixel.
template <class F>
std::shared_ptr<Texture2D> MakeTexture(int w, int h, F pixel) {
    auto t = std::make_shared<Texture2D>();
    t->width = w;
    t->height = h;
    t->rgba.resize(static_cast<size_t>(w * h * 4));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Color c = pixel(x, y);
            uint8_t* p = &t->rgba[static_cast<size_t>((y * w + x) * 4)];
            p[0] = static_cast<uint8_t>(c.r * 255.0f + 0.5f);
            p[1] = static_cast<uint8_t>(c.g * 255.0f + 0.5f);
            p[2] = static_cast<uint8_t>(c.b * 255.0f + 0.5f);
            p[3] = static_cast<uint8_t>(c.a * 255.0f + 0.5f);
        }
    }
    return t;
}

std::shared_ptr<Sprite> SpriteOf(std::shared_ptr<Texture2D> t, float border = 0.0f) {
    auto s = std::make_shared<Sprite>();
    s->rect = {0, 0, static_cast<float>(t->width), static_cast<float>(t->height)};
    s->texture = std::move(t);
    for (float& b : s->border) {
        b = border;
    }
    return s;
}

using testing::TestFonts;

// A picture read back from its PNG file.
class Picture {
  public:
    explicit Picture(const std::string& path) {
        SDL_Surface* s = IMG_Load(path.c_str());
        if (s != nullptr) {
            mSurface = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(s);
        }
    }
    ~Picture() { SDL_FreeSurface(mSurface); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    bool Ok() const { return mSurface != nullptr; }
    int W() const { return mSurface->w; }
    int H() const { return mSurface->h; }
    Rgb At(int x, int y) const {
        const auto* p = static_cast<const uint8_t*>(mSurface->pixels) + y * mSurface->pitch + x * 4;
        return {p[0], p[1], p[2]};
    }

  private:
    SDL_Surface* mSurface = nullptr;
};

bool Near(Rgb a, Rgb b, int tol) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

std::string Show(Rgb c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) +
           ")";
}

#define EXPECT_PIXEL(pic, x, y, want, tol)                                                     \
    EXPECT_TRUE(Near((pic).At(x, y), want, tol))                                               \
        << "pixel (" << (x) << ", " << (y) << ") is " << Show((pic).At(x, y)) << ", expected " \
        << Show(want)

const Rgb kBackground{32, 48, 80};

// Screen 540 x 960: half a pixel per canvas unit, the canvas centre at (270, 480).
class OffscreenTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        Input::SetScreenSize(540, 960);
        FontLanguage::Set("en");
        mCanvas = World::Get().CreateRoot("UICanvas");
        mCanvas->AddComponent<Canvas>();
        Application::FitCanvases();
        Node* bg = mCanvas->CreateChild("Bg");
        bg->SetAnchors({0, 0}, {1, 1});
        bg->SetSizeDelta({0, 0});
        bg->AddComponent<Image>()->color =
            Color::FromBytes(kBackground.r, kBackground.g, kBackground.b);
        mDir = ::testing::TempDir() + "plonkit_offscreen";
        std::filesystem::create_directories(mDir);
    }

    Node* Add(const std::string& name, Vec2 pos, Vec2 size, Node* parent = nullptr) {
        Node* n = (parent != nullptr ? parent : mCanvas)->CreateChild(name);
        n->SetAnchoredPosition(pos);
        n->SetSizeDelta(size);
        return n;
    }

    Text* AddText(const std::string& name, const std::string& s, Vec2 pos, Vec2 size, int fontSize,
                  Color color) {
        Text* t = Add(name, pos, size)->AddComponent<Text>();
        t->text = s;
        t->fontSize = fontSize;
        t->color = color;
        return t;
    }

    // Draws, writes the PNG and reads it back.
    std::unique_ptr<Picture> Shoot(const std::string& name, int w = 540, int h = 960) {
        EXPECT_TRUE(mShot.Render(w, h));
        std::string path = mDir + "/" + name + ".png";
        EXPECT_TRUE(mShot.SavePng(path));
        auto pic = std::make_unique<Picture>(path);
        EXPECT_TRUE(pic->Ok()) << path;
        return pic;
    }

    // Pixels in a screen rectangle that differ from `bg` by more than `tol`.
    static int CountDifferent(const Picture& p, int x0, int y0, int x1, int y1, Rgb bg, int tol,
                              int* minX = nullptr, int* maxX = nullptr) {
        int n = 0;
        int lo = x1;
        int hi = x0;
        for (int y = y0; y < y1; ++y) {
            for (int x = x0; x < x1; ++x) {
                if (!Near(p.At(x, y), bg, tol)) {
                    ++n;
                    lo = std::min(lo, x);
                    hi = std::max(hi, x);
                }
            }
        }
        if (minX != nullptr) {
            *minX = lo;
        }
        if (maxX != nullptr) {
            *maxX = hi;
        }
        return n;
    }

    Node* mCanvas = nullptr;
    SdlOffscreen mShot{SdlOffscreen::Kind::Software, TestFonts()};
    std::string mDir;
};

TEST_F(OffscreenTest, SmokeSceneDrawsEveryNodeWhereItIs) {
    Image* red = Add("Red", {-150, 250}, {200, 120})->AddComponent<Image>();
    red->color = Color::FromBytes(230, 40, 40);

    // A yellow square, turned by 30 degrees.
    auto yellow =
        SpriteOf(MakeTexture(64, 64, [](int, int) { return Color::FromBytes(250, 210, 40); }));
    Node* turned = Add("Turned", {150, 250}, {160, 160});
    turned->SetLocalRotation(30.0f);
    turned->AddComponent<Image>()->SetSprite(yellow);

    // A panel: a 12 px green frame around a pale middle, sliced.
    auto frame = SpriteOf(MakeTexture(48, 48,
                                      [](int x, int y) {
                                          bool edge = x < 12 || y < 12 || x >= 36 || y >= 36;
                                          return edge ? Color::FromBytes(46, 125, 50)
                                                      : Color::FromBytes(232, 245, 233);
                                      }),
                          12.0f);
    Image* panel = Add("Panel", {0, -150}, {600, 300})->AddComponent<Image>();
    panel->SetSprite(frame);
    panel->type = ImageType::Sliced;

    AddText("English", "Hello Plonkit", {0, -110}, {560, 80}, 56, Color::FromBytes(16, 32, 64));
    AddText("Japanese", "ブロックを合体させよう", {0, -210}, {560, 80}, 48,
            Color::FromBytes(16, 32, 64));

    auto pic = Shoot("smoke");
    ASSERT_TRUE(pic->Ok());
    ASSERT_EQ(pic->W(), 540);
    ASSERT_EQ(pic->H(), 960);

    std::set<int> colours;
    for (int y = 0; y < 960; y += 3) {
        for (int x = 0; x < 540; x += 3) {
            Rgb c = pic->At(x, y);
            colours.insert((c.r << 16) | (c.g << 8) | c.b);
        }
    }
    EXPECT_GT(colours.size(), 10u) << "the picture is (nearly) blank";

    EXPECT_PIXEL(*pic, 5, 5, kBackground, 2);
    EXPECT_PIXEL(*pic, 195, 355, (Rgb{230, 40, 40}), 2);  // the red box's centre
    EXPECT_PIXEL(*pic, 150, 355, (Rgb{230, 40, 40}), 2);
    EXPECT_PIXEL(*pic, 140, 355, kBackground, 2);  // just outside its left side

    EXPECT_PIXEL(*pic, 345, 355, (Rgb{250, 210, 40}), 3);  // the turned square's centre
    // Inside the upright square's corner but outside the turned one.
    EXPECT_PIXEL(*pic, 345 + 36, 355 - 36, kBackground, 3);
    // Along its turned side (30 degrees below the x axis on screen... rotation is
    // counter-clockwise, so its right side's middle is up and to the right).
    EXPECT_PIXEL(*pic, 345 + static_cast<int>(34 * std::cos(0.5236)),
                 355 - static_cast<int>(34 * std::sin(0.5236)), (Rgb{250, 210, 40}), 3);

    // Its edges are smoothed: blends of yellow and background along them.
    int blended = 0;
    for (int y = 295; y < 415; ++y) {
        for (int x = 285; x < 405; ++x) {
            Rgb c = pic->At(x, y);
            blended += !Near(c, kBackground, 12) && !Near(c, Rgb{250, 210, 40}, 12) ? 1 : 0;
        }
    }
    EXPECT_GT(blended, 150) << "jagged edges on the turned sprite";

    // The panel (screen 120..420 x 480..630): a 6 px frame, not a stretched one.
    EXPECT_PIXEL(*pic, 122, 555, (Rgb{46, 125, 50}), 3);
    EXPECT_PIXEL(*pic, 130, 555, (Rgb{232, 245, 233}), 3);
    EXPECT_PIXEL(*pic, 270, 482, (Rgb{46, 125, 50}), 3);
    EXPECT_PIXEL(*pic, 270, 600, (Rgb{232, 245, 233}), 3);

    // The English text: ink in its box, centred (box 130..410 x 515..555).
    int lo = 0;
    int hi = 0;
    int ink = CountDifferent(*pic, 130, 515, 410, 555, Rgb{232, 245, 233}, 40, &lo, &hi);
    EXPECT_GT(ink, 400) << "English text missing";
    EXPECT_LT(ink, 280 * 40 / 2) << "English text is a block, not letters";
    EXPECT_NEAR((lo + hi) / 2.0, 270.0, 4.0) << "centred text";
    // The Japanese one (box 130..410 x 565..605).
    int jink = CountDifferent(*pic, 130, 565, 410, 605, Rgb{232, 245, 233}, 40, &lo, &hi);
    EXPECT_GT(jink, 400) << "Japanese text missing (font without the glyphs?)";
    EXPECT_NEAR((lo + hi) / 2.0, 270.0, 4.0);
    // Dark ink at the strokes.
    bool dark = false;
    for (int y = 565; y < 605 && !dark; ++y) {
        for (int x = 130; x < 410 && !dark; ++x) {
            dark = Near(pic->At(x, y), Rgb{16, 32, 64}, 30);
        }
    }
    EXPECT_TRUE(dark);
}

TEST_F(OffscreenTest, MaterialsFillsAndParticles) {
    auto redTex = MakeTexture(32, 32, [](int, int) { return Color::FromBytes(220, 30, 30); });

    // Grey material: red turns grey of the same lightness.
    auto gray = std::make_shared<Material>();
    gray->shader = ShaderKind::Gray;
    Image* g = Add("Grey", {-300, 700}, {120, 120})->AddComponent<Image>();
    g->SetSprite(SpriteOf(redTex));
    g->SetMaterial(gray);

    // Additive: a dim blue square added onto the background.
    auto add = std::make_shared<Material>();
    add->shader = ShaderKind::Additive;
    Image* a = Add("Add", {-100, 700}, {120, 120})->AddComponent<Image>();
    a->color = Color::FromBytes(0, 0, 100);
    a->SetMaterial(add);

    // A quarter of a radial fill, clockwise from the top: the upper right quadrant.
    Image* r = Add("Radial", {150, 700}, {160, 160})->AddComponent<Image>();
    r->SetSprite(
        SpriteOf(MakeTexture(8, 8, [](int, int) { return Color::FromBytes(255, 255, 255); })));
    r->type = ImageType::Filled;
    r->fillMethod = FillMethod::Radial360;
    r->fillOrigin = 2;
    r->fillAmount = 0.25f;

    // Four stripes, repeating, scrolled by half: the left half shows the right stripes.
    auto stripes = MakeTexture(4, 1, [](int x, int) {
        static const Color c[4] = {Color::FromBytes(255, 0, 0), Color::FromBytes(0, 255, 0),
                                   Color::FromBytes(0, 0, 255), Color::FromBytes(255, 255, 0)};
        return c[x];
    });
    stripes->repeat = true;
    auto scroll = std::make_shared<Material>();
    scroll->shader = ShaderKind::ScrollTexture;
    scroll->texture = stripes;
    scroll->textureOffset = {0.5f, 0.0f};
    Add("Rainbow", {0, 450}, {800, 40})->AddComponent<MeshRenderer>()->SetMaterial(scroll);

    // A cover with a round hole at the lower part of the screen.
    auto hollow = std::make_shared<Material>();
    hollow->shader = ShaderKind::HollowOut;
    hollow->color = Color::FromBytes(0, 0, 0, 255);
    hollow->SetFloat("_SilderX", 200.0f);
    hollow->SetFloat("_SilderY", 200.0f);
    hollow->SetFloat("_Circle", 1.0f);
    Node* cover = Add("Cover", {0, -500}, {1080, 600});
    cover->AddComponent<Image>()->SetMaterial(hollow);

    // Soft dots, bright on the dark cover.
    Node* burst = Add("Burst", {300, -650}, {10, 10});
    auto* pb = burst->AddComponent<ParticleBurst>();
    pb->count = 12;
    pb->gravity = 0.0f;
    pb->speedMin = pb->speedMax = 0.0f;
    pb->sizeMin = pb->sizeMax = 60.0f;
    pb->startColor = Color::FromBytes(255, 255, 255);
    pb->Play();

    auto pic = Shoot("materials");
    ASSERT_TRUE(pic->Ok());
    // Grey: 0.299*220 + 0.587*30 + 0.114*30 = 86.8.
    EXPECT_PIXEL(*pic, 120, 130, (Rgb{87, 87, 87}), 3);
    EXPECT_PIXEL(*pic, 220, 130, (Rgb{32, 48, 80 + 100}), 3);
    // Radial (centre 345, 130; 40 px half size).
    EXPECT_PIXEL(*pic, 365, 110, (Rgb{255, 255, 255}), 3);
    EXPECT_PIXEL(*pic, 325, 110, kBackground, 3);
    EXPECT_PIXEL(*pic, 365, 150, kBackground, 3);
    EXPECT_PIXEL(*pic, 325, 150, kBackground, 3);
    // Stripes over 70..470: blue, yellow, red, green (sampled at the texels' centres).
    EXPECT_PIXEL(*pic, 120, 255, (Rgb{0, 0, 255}), 40);
    EXPECT_PIXEL(*pic, 220, 255, (Rgb{255, 255, 0}), 40);
    EXPECT_PIXEL(*pic, 320, 255, (Rgb{255, 0, 0}), 40);
    EXPECT_PIXEL(*pic, 420, 255, (Rgb{0, 255, 0}), 40);
    // The cover (screen y 580..880) with a hole of radius 50 around (270, 730).
    EXPECT_PIXEL(*pic, 270, 730, kBackground, 2);
    EXPECT_PIXEL(*pic, 270 + 45, 730, kBackground, 2);
    EXPECT_PIXEL(*pic, 270 + 55, 730, (Rgb{0, 0, 0}), 2);
    EXPECT_PIXEL(*pic, 270 + 40, 730 - 40, (Rgb{0, 0, 0}), 2) << "the hole is round";
    EXPECT_PIXEL(*pic, 20, 600, (Rgb{0, 0, 0}), 2);
    EXPECT_PIXEL(*pic, 20, 560, kBackground, 2) << "above the cover";
    // The dots (centre 420, 805), bright in the middle, fading out.
    Rgb centre = pic->At(420, 805);
    EXPECT_GT(centre.r, 200);
    Rgb rim = pic->At(420 + 13, 805);
    EXPECT_GT(rim.r, 0);
    EXPECT_LT(rim.r, centre.r);
}

// A plain white picture tinted by its colour (the screens' backdrops) draws as that
// colour, blended once; two that share an edge at a fraction of a pixel meet without a gap
// or a doubly blended seam, as copies of other pictures do.
TEST_F(OffscreenTest, TintedWhitePicturesDrawAsTheirColourAndMeetWithoutASeam) {
    auto white =
        SpriteOf(MakeTexture(8, 8, [](int, int) { return Color::FromBytes(255, 255, 255); }));
    const Color veil = Color::FromBytes(200, 100, 40, 128);
    // Canvas units -200.3 .. -0.3 and -0.3 .. 199.7: screen x 169.85 .. 269.85 .. 369.85.
    for (float x : {-100.3f, 99.7f}) {
        Image* half = Add("Veil", {x, 300}, {200, 100})->AddComponent<Image>();
        half->SetSprite(white);
        half->color = veil;
    }
    Image* solid = Add("Solid", {0, -300}, {200, 100})->AddComponent<Image>();
    solid->SetSprite(white);
    solid->color = Color::FromBytes(10, 200, 90);

    auto pic = Shoot("tinted_white");
    ASSERT_TRUE(pic->Ok());
    const auto mix = [](int c, int bg) { return (c * 128 + bg * 127) / 255; };
    const Rgb blended{mix(200, kBackground.r), mix(100, kBackground.g), mix(40, kBackground.b)};
    const int y = 480 - 150;  // the veils' middle row
    for (int x : {175, 268, 269, 270, 271, 365}) {
        EXPECT_PIXEL(*pic, x, y, blended, 3);
    }
    EXPECT_PIXEL(*pic, 168, y, kBackground, 2);
    EXPECT_PIXEL(*pic, 371, y, kBackground, 2);
    EXPECT_PIXEL(*pic, 270, 480 + 150, (Rgb{10, 200, 90}), 1);
}

// A half turn, by rotation or by a scale of -1 on both axes (a pop-out that overshoots
// below 0 passes through it), draws each picture where its node is, upside down.
TEST_F(OffscreenTest, HalfTurnedPicturesDrawWhereTheirNodesAre) {
    const Rgb red{230, 40, 40};
    const Rgb blue{40, 60, 230};
    auto halves = SpriteOf(MakeTexture(64, 64, [&](int x, int) {
        return x < 32 ? Color::FromBytes(red.r, red.g, red.b)
                      : Color::FromBytes(blue.r, blue.g, blue.b);
    }));
    auto white =
        SpriteOf(MakeTexture(8, 8, [](int, int) { return Color::FromBytes(255, 255, 255); }));
    // Screen x 95..195 and 345..445, y 155..205 (top row) and 405..455 (bottom row).
    Node* scaled = Add("Scaled", {-250, 600}, {200, 100});
    scaled->SetLocalScale({-1, -1, 1});
    scaled->AddComponent<Image>()->SetSprite(halves);
    Node* turned = Add("Turned", {-250, 100}, {200, 100});
    turned->SetLocalRotation(180.0f);
    turned->AddComponent<Image>()->SetSprite(halves);
    Node* veil = Add("Veil", {250, 600}, {200, 100});
    veil->SetLocalScale({-1, -1, 1});
    Image* tinted = veil->AddComponent<Image>();
    tinted->SetSprite(white);
    tinted->color = Color::FromBytes(10, 200, 90);

    auto pic = Shoot("half_turned");
    ASSERT_TRUE(pic->Ok());
    for (int y : {180, 430}) {
        EXPECT_PIXEL(*pic, 110, y, blue, 3);
        EXPECT_PIXEL(*pic, 180, y, red, 3);
        EXPECT_PIXEL(*pic, 205, y, kBackground, 2);
        EXPECT_PIXEL(*pic, 85, y, kBackground, 2);
    }
    EXPECT_PIXEL(*pic, 395, 180, (Rgb{10, 200, 90}), 1);
    EXPECT_PIXEL(*pic, 395, 230, kBackground, 2);
    EXPECT_PIXEL(*pic, 470, 180, kBackground, 2);
}

TEST_F(OffscreenTest, ARichTextShowsItsLinksInTheirColourUnderlinedWhereTheirBoxesAre) {
    // White on the dark background, one word in pure blue and underlined by its link.
    Text* t = AddText("Sentence", "", {0, 0}, {1000, 300}, 60, Color::FromBytes(255, 255, 255));
    t->richText = true;
    t->text = "Read our <color=#0000FF>Privacy Policy</color> now";
    LinkText* links = t->GetNode()->AddComponent<LinkText>();
    links->SetLinkText("<link=p>PrivacyPolicy</link>");
    links->Rebuild();
    ASSERT_EQ(links->Links().size(), 1u);
    auto pic = Shoot("rich_text");
    ASSERT_TRUE(pic->Ok());
    auto boxes = links->LinkBoxes(0);  // laid out with the renderer's font, which exists now
    ASSERT_EQ(boxes.size(), 1u);
    // Local units to the picture's pixels: half a pixel per unit, the centre at (270, 480).
    const auto px = [](float x) { return static_cast<int>(std::lround(270.0f + x * 0.5f)); };
    const auto py = [](float y) { return static_cast<int>(std::lround(480.0f - y * 0.5f)); };
    const TextBox& b = boxes[0];
    int blueIn = 0;
    int whiteIn = 0;
    int blueOut = 0;
    int whiteOut = 0;
    for (int y = py(b.y1); y < py(b.y0); ++y) {
        for (int x = 0; x < 540; ++x) {
            const Rgb c = pic->At(x, y);
            const bool blue = c.b > 200 && c.r < 60 && c.g < 60;
            const bool white = c.r > 200 && c.g > 200 && c.b > 200;
            // Laid out at the font size, drawn at half of it: a pixel or two of slack.
            const bool in = x >= px(b.x0) + 2 && x < px(b.x1) - 2;
            const bool out = x < px(b.x0) - 2 || x >= px(b.x1) + 2;
            blueIn += blue && in ? 1 : 0;
            whiteIn += white && in ? 1 : 0;
            blueOut += blue && out ? 1 : 0;
            whiteOut += white && out ? 1 : 0;
        }
    }
    EXPECT_GT(blueIn, 200) << "the linked words are blue, where their box says";
    EXPECT_EQ(whiteIn, 0);
    EXPECT_EQ(blueOut, 0);
    EXPECT_GT(whiteOut, 200) << "the rest keeps the text's own colour";
    // The underline: a row under the words that is blue almost all the way along the span.
    int bestRow = 0;
    for (int y = py(b.y1); y < py(b.y0); ++y) {
        int n = 0;
        for (int x = px(b.x0); x < px(b.x1); ++x) {
            const Rgb c = pic->At(x, y);
            n += c.b > 150 && c.r < 100 ? 1 : 0;
        }
        bestRow = std::max(bestRow, n);
    }
    EXPECT_GT(bestRow, (px(b.x1) - px(b.x0)) * 9 / 10) << "underlined";
}

TEST_F(OffscreenTest, TextOutlineSitsAroundTheFill) {
    Text* t = AddText("Title", "OUTLINE", {0, 0}, {900, 200}, 120, Color::FromBytes(255, 255, 255));
    t->outlineColor = Color::FromBytes(200, 0, 0);
    t->outlineWidth = 8.0f;
    t->bold = true;
    auto pic = Shoot("outline");
    ASSERT_TRUE(pic->Ok());
    int white = 0;
    int red = 0;
    for (int y = 430; y < 530; ++y) {
        for (int x = 40; x < 500; ++x) {
            Rgb c = pic->At(x, y);
            white += Near(c, Rgb{255, 255, 255}, 20) ? 1 : 0;
            red += Near(c, Rgb{200, 0, 0}, 20) ? 1 : 0;
        }
    }
    EXPECT_GT(white, 1000);
    EXPECT_GT(red, 1000);
    // Along the middle row the ring reaches about 4 px (8 units) beyond the fill, on both
    // ends of the word.
    const int y = 483;
    int inkL = -1;
    int inkR = -1;
    int whiteL = -1;
    int whiteR = -1;
    for (int x = 0; x < 540; ++x) {
        Rgb c = pic->At(x, y);
        if (!Near(c, kBackground, 30)) {
            inkL = inkL < 0 ? x : inkL;
            inkR = x;
        }
        if (Near(c, Rgb{255, 255, 255}, 40)) {
            whiteL = whiteL < 0 ? x : whiteL;
            whiteR = x;
        }
    }
    ASSERT_GE(inkL, 0);
    ASSERT_GE(whiteL, 0);
    EXPECT_NEAR(whiteL - inkL, 4, 2) << "ring left of the fill";
    EXPECT_NEAR(inkR - whiteR, 4, 2) << "ring right of the fill";
    EXPECT_NEAR((inkL + inkR) / 2.0, 270.0, 3.0);
    EXPECT_TRUE(Near(pic->At(inkL + 2, y), Rgb{200, 0, 0}, 40)) << Show(pic->At(inkL + 2, y));
    EXPECT_TRUE(Near(pic->At(inkR - 2, y), Rgb{200, 0, 0}, 40)) << Show(pic->At(inkR - 2, y));
}

TEST_F(OffscreenTest, FaceFollowsTheLanguage) {
    // Han characters of the text table whose glyphs differ between the Japanese,
    // Simplified and Traditional faces.
    AddText("Han", "今直次画字分每新再", {0, 0}, {1000, 200}, 100, Color::FromBytes(255, 255, 255));
    std::vector<std::vector<uint8_t>> pictures;
    for (const char* tag : {"ja", "zh-Hans", "zh_TW", "ja_JP"}) {
        FontLanguage::Set(tag);
        ASSERT_TRUE(mShot.Render(540, 960));
        std::vector<uint8_t> px;
        ASSERT_TRUE(mShot.ReadRgba(&px));
        pictures.push_back(std::move(px));
    }
    EXPECT_NE(pictures[0], pictures[1]) << "Japanese and Simplified Chinese look the same";
    EXPECT_NE(pictures[1], pictures[2]) << "Simplified and Traditional Chinese look the same";
    EXPECT_NE(pictures[0], pictures[2]);
    EXPECT_EQ(pictures[0], pictures[3]) << "ja and ja_JP are one face";
}

// Later frames reuse what the first made (stretched copies, text pictures, no clear under
// an opaque background): they must look the same.
TEST_F(OffscreenTest, LaterFramesLookLikeTheFirst) {
    auto piece = SpriteOf(MakeTexture(136, 136, [](int x, int y) {
        float dx = static_cast<float>(x) - 67.5f;
        float dy = static_cast<float>(y) - 67.5f;
        float a = Clamp01(60.0f - std::sqrt(dx * dx + dy * dy));
        return Color(0.9f, 0.4f + static_cast<float>(y) / 400.0f, 0.2f, a);
    }));
    auto bg = SpriteOf(MakeTexture(16, 64, [](int, int y) {
        return Color(0.1f, 0.2f + static_cast<float>(y) / 128.0f, 0.5f, 1.0f);
    }));
    Node* back = Add("Back", {0, 0}, {0, 0});
    back->SetAnchors({0, 0}, {1, 1});
    back->AddComponent<Image>()->SetSprite(bg);
    for (int i = 0; i < 6; ++i) {
        Image* img = Add("P" + std::to_string(i), {-340.0f + 136.0f * i, 0}, {136, 136})
                         ->AddComponent<Image>();
        img->SetSprite(piece);
        img->color = Color(1.0f, 1.0f, 1.0f, i % 2 == 0 ? 1.0f : 0.6f);
    }
    AddText("Label", "Score 12345", {0, 300}, {800, 100}, 60, Color::FromBytes(255, 255, 255));
    std::vector<std::vector<uint8_t>> frames;
    for (int f = 0; f < 3; ++f) {
        ASSERT_TRUE(mShot.Render(540, 960));
        std::vector<uint8_t> px;
        ASSERT_TRUE(mShot.ReadRgba(&px));
        frames.push_back(std::move(px));
    }
    ASSERT_TRUE(mShot.SavePng(mDir + "/frames.png"));
    for (int f = 1; f < 3; ++f) {
        size_t off = 0;
        for (size_t i = 0; i < frames[0].size(); ++i) {
            off += std::abs(frames[f][i] - frames[0][i]) > 12 ? 1 : 0;
        }
        EXPECT_LT(off, frames[0].size() / 400) << "frame " << f << " differs from the first";
    }
    EXPECT_GT(mShot.Renderer()->LastStats().copies, 6);
}

TEST_F(OffscreenTest, FullSizeKeepsTheLayoutOfTheHalfSize) {
    Image* red = Add("Red", {-150, 250}, {200, 120})->AddComponent<Image>();
    red->color = Color::FromBytes(230, 40, 40);
    Input::SetScreenSize(1080, 1920);
    Application::FitCanvases();
    auto pic = Shoot("full", 1080, 1920);
    ASSERT_TRUE(pic->Ok());
    EXPECT_PIXEL(*pic, 390, 710, (Rgb{230, 40, 40}), 2);
    EXPECT_PIXEL(*pic, 390 - 101, 710, kBackground, 2);
    EXPECT_PIXEL(*pic, 390 - 99, 710, (Rgb{230, 40, 40}), 2);
}

// ---- letterboxing and clipping, in the software and the OpenGL renderer

// While alive, what this thread allocates is not reported as leaked (the sanitizer builds).
struct MesaAllocationsAreNotLeaks {
#if defined(__SANITIZE_ADDRESS__)
    MesaAllocationsAreNotLeaks() {
        __lsan_disable();
    }
    ~MesaAllocationsAreNotLeaks() {
        __lsan_enable();
    }
#endif
};

class OffscreenClip : public OffscreenTest,
                      public ::testing::WithParamInterface<SdlOffscreen::Kind> {
  protected:
    // Screen pixel of a canvas point.
    static Vec2 Px(float x, float y) {
        return Input::WorldToScreen({x / Input::kUnitsPerWorld, y / Input::kUnitsPerWorld, 0});
    }
    // A clipping window of 300 x 300 canvas units centred at (x, y) holding `child`'s node,
    // which is placed with its centre 150 units right of the window's centre: half out.
    Node* Window(const std::string& name, float x, float y) {
        Node* w = Add(name, {x, y}, {300, 300});
        w->AddComponent<ClipRect>();
        return w;
    }
};

TEST_P(OffscreenClip, BarsStayClearAndClipsCutEveryKindOfDrawing) {
    Input::SetScreenSize(1200, 900);  // landscape: the 9:16 canvas with bars left and right
    Application::FitCanvases();
    // Mesa keeps what it allocates for its driver until the process ends.
    [[maybe_unused]] MesaAllocationsAreNotLeaks quiet;  // empty without the sanitizers
    SdlOffscreen shot(GetParam(), TestFonts());
    auto square = [](Rgb c) {
        return SpriteOf(
            MakeTexture(32, 32, [c](int, int) { return Color::FromBytes(c.r, c.g, c.b); }));
    };
    const Rgb green{40, 200, 60}, blue{40, 80, 230}, white{255, 255, 255}, red{230, 40, 40};
    Image* bar = Add("Wide", {0, 0}, {4000, 100})->AddComponent<Image>();  // past both edges
    bar->color = Color::FromBytes(red.r, red.g, red.b);

    Node* a = Window("Upright", -270, 500);
    Add("Sprite", {150, 0}, {300, 300}, a)->AddComponent<Image>()->SetSprite(square(green));
    Node* b = Window("Turned", 270, 500);
    Node* turned = Add("Sprite", {150, 0}, {300, 300}, b);
    turned->SetLocalRotation(30.0f);
    turned->AddComponent<Image>()->SetSprite(square(blue));
    Node* c = Window("Fan", -270, -400);
    Image* fan = Add("Radial", {150, 0}, {300, 300}, c)->AddComponent<Image>();
    fan->SetSprite(square(white));
    fan->type = ImageType::Filled;
    fan->fillMethod = FillMethod::Radial360;
    fan->fillAmount = 0.99f;
    Node* d = Window("Label", 270, -400);
    Text* t = Add("Text", {150, 0}, {900, 300}, d)->AddComponent<Text>();
    t->text = "MMMMMM";
    t->fontSize = 200;
    t->color = Color::FromBytes(255, 255, 255);

    if (!shot.Render(1200, 900)) {
        GTEST_SKIP() << "no renderer of this kind here";
    }
    std::string path = mDir + "/clip-" + std::to_string(static_cast<int>(GetParam())) + ".png";
    ASSERT_TRUE(shot.SavePng(path));
    Picture pic(path);
    ASSERT_TRUE(pic.Ok());
    auto at = [&](float x, float y) {
        Vec2 p = Px(x, y);
        return pic.At(static_cast<int>(p.x), static_cast<int>(p.y));
    };
    const Rgb black{0, 0, 0};
    EXPECT_TRUE(Near(pic.At(20, 450), black, 2)) << "left bar " << Show(pic.At(20, 450));
    EXPECT_TRUE(Near(pic.At(1180, 450), black, 2)) << "right bar " << Show(pic.At(1180, 450));
    EXPECT_TRUE(Near(pic.At(600, 20), kBackground, 2)) << "the canvas " << Show(pic.At(600, 20));
    EXPECT_TRUE(Near(at(0, 0), red, 2)) << "the wide bar on the canvas";
    // Each window shows its child's inner half and cuts the outer half away.
    for (auto [name, x, y, want] :
         {std::tuple{"upright", -270.0f, 500.0f, green}, std::tuple{"turned", 270.0f, 500.0f, blue},
          std::tuple{"fan", -270.0f, -400.0f, white}}) {
        EXPECT_TRUE(Near(at(x + 75, y + 20), want, 12))
            << name << " inside: " << Show(at(x + 75, y + 20));
        EXPECT_TRUE(Near(at(x + 200, y + 20), kBackground, 2))
            << name << " cut away: " << Show(at(x + 200, y + 20));
        EXPECT_TRUE(Near(at(x - 170, y), kBackground, 2)) << name << " left of the window";
    }
    const Vec2 lo = Px(270 - 150, -400 + 150);
    const Vec2 hi = Px(270 + 150, -400 - 150);
    int inside =
        CountDifferent(pic, static_cast<int>(lo.x) + 1, static_cast<int>(lo.y) + 1,
                       static_cast<int>(hi.x) - 1, static_cast<int>(hi.y) - 1, kBackground, 24);
    int right =
        CountDifferent(pic, static_cast<int>(hi.x) + 1, static_cast<int>(lo.y),
                       static_cast<int>(Px(540, 0).x) - 1, static_cast<int>(hi.y), kBackground, 24);
    EXPECT_GT(inside, 500) << "the text shows inside its window";
    EXPECT_EQ(right, 0) << "and nothing of it past the window";
}

INSTANTIATE_TEST_SUITE_P(Renderers, OffscreenClip,
                         ::testing::Values(SdlOffscreen::Kind::Software,
                                           SdlOffscreen::Kind::OpenGL),
                         [](const auto& p) {
                             return p.param == SdlOffscreen::Kind::Software ? "Software" : "OpenGL";
                         });

// ---- PNG decoding

TEST(SdlImageDecoderTest, DecodesWhatSdlImageWritesAndRefusesGarbage) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 5, 3, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            auto* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
            p[0] = static_cast<uint8_t>(x * 50);
            p[1] = static_cast<uint8_t>(y * 100);
            p[2] = 7;
            p[3] = static_cast<uint8_t>(x == 0 ? 0 : 255);
        }
    }
    std::string path = ::testing::TempDir() + "plonkit_decoder.png";
    ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0);
    SDL_FreeSurface(s);
    std::vector<uint8_t> bytes;
    {
        SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
        ASSERT_NE(rw, nullptr);
        bytes.resize(static_cast<size_t>(SDL_RWsize(rw)));
        SDL_RWread(rw, bytes.data(), 1, bytes.size());
        SDL_RWclose(rw);
    }
    SdlImageDecoder::Install();
    // From several threads at once, as the bundle thread and the main thread may.
    std::vector<std::thread> threads;
    std::vector<int> ok(4, 0);
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < 20; ++i) {
                int w = 0;
                int h = 0;
                std::vector<uint8_t> rgba;
                if (ImageCodec::Decode(bytes.data(), bytes.size(), &w, &h, &rgba) && w == 5 &&
                    h == 3 && rgba[(1 * 5 + 3) * 4] == 150 && rgba[(2 * 5 + 4) * 4 + 1] == 200 &&
                    rgba[(1 * 5 + 2) * 4 + 2] == 7 && rgba[3] == 0 && rgba[7] == 255) {
                    ++ok[static_cast<size_t>(t)];
                }
            }
        });
    }
    for (auto& th : threads) {
        th.join();
    }
    EXPECT_EQ(ok, (std::vector<int>{20, 20, 20, 20}));
    int w = 0;
    int h = 0;
    std::vector<uint8_t> rgba;
    std::vector<uint8_t> garbage(bytes.begin(), bytes.begin() + 40);
    EXPECT_FALSE(ImageCodec::Decode(garbage.data(), garbage.size(), &w, &h, &rgba));
    EXPECT_FALSE(ImageCodec::Decode(nullptr, 0, &w, &h, &rgba));
}

}  // namespace
}  // namespace engine
