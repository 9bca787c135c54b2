// The generator's output as the game and the packer see it: each sprite is drawn, saved as
// PNG and read back through SDL2_image. Sprites are drawn on first use and kept, so that a
// test run on its own draws only what it looks at.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Art.h"
#include "Catalogue.h"
#include "Kit.h"
#include "Output.h"
#include "TextRenderer.h"

namespace spritegen {
namespace {

namespace fs = std::filesystem;

struct Pixel {
    int r = 0, g = 0, b = 0, a = 0;
};

// A PNG read back as straight RGBA; empty when it could not be read.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> bytes;

    Pixel At(int x, int y) const {
        const size_t i = static_cast<size_t>((y * width + x) * 4);
        return {bytes[i], bytes[i + 1], bytes[i + 2], bytes[i + 3]};
    }
    // Mean colour of the (2k+1)^2 pixels round (x, y).
    Rgba Mean(int x, int y, int k = 2) const {
        Rgba sum{0.f, 0.f, 0.f, 0.f};
        for (int j = y - k; j <= y + k; ++j) {
            for (int i = x - k; i <= x + k; ++i) {
                const Pixel p = At(i, j);
                sum = {sum.r + p.r, sum.g + p.g, sum.b + p.b, sum.a + p.a};
            }
        }
        const float n = static_cast<float>((2 * k + 1) * (2 * k + 1)) * 255.f;
        return {sum.r / n, sum.g / n, sum.b / n, sum.a / n};
    }
};

Image LoadPng(const fs::path& file) {
    Image image;
    SDL_Surface* loaded = IMG_Load(file.string().c_str());
    if (loaded == nullptr) {
        return image;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    image.width = rgba->w;
    image.height = rgba->h;
    for (int y = 0; y < rgba->h; ++y) {
        const auto* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
        image.bytes.insert(image.bytes.end(), row, row + rgba->w * 4);
    }
    SDL_FreeSurface(rgba);
    return image;
}

fs::path ScratchPath(const std::string& what) {
    return fs::temp_directory_path() /
           ("plonkit_spritegen_" + std::to_string(getpid()) + "_" + what);
}

std::string Describe(Rgba c) {
    return "(" + std::to_string(static_cast<int>(c.r * 255.f + 0.5f)) + "," +
           std::to_string(static_cast<int>(c.g * 255.f + 0.5f)) + "," +
           std::to_string(static_cast<int>(c.b * 255.f + 0.5f)) + ")";
}

class SpritegenOutput : public ::testing::Test {
  protected:
    static TextRenderer& Text() {
        static TextRenderer text(kDefaultFontPath);
        return text;
    }

    static const SpriteDef* Find(const std::string& name) {
        static const std::vector<SpriteDef> all = Catalogue();
        for (const SpriteDef& def : all) {
            if (def.name == name) {
                return &def;
            }
        }
        return nullptr;
    }

    // The sprite as the game will load it; empty when the catalogue has no such sprite.
    static const Image& Load(const std::string& name) {
        static std::map<std::string, Image> drawn;
        auto it = drawn.find(name);
        if (it == drawn.end()) {
            Image image;
            if (const SpriteDef* def = Find(name)) {
                Canvas canvas(def->width, def->height);
                def->draw(canvas, Text());
                const fs::path file = ScratchPath("sprite.png");
                std::string error;
                if (SavePng(canvas, file, &error)) {
                    image = LoadPng(file);
                }
                fs::remove(file);
            }
            it = drawn.emplace(name, std::move(image)).first;
        }
        return it->second;
    }

    // Left of the number, below the top sheen, above the bottom lip: pure base colour.
    static Rgba BlockBase(int number) {
        return Load("Block_" + std::to_string(number)).Mean(14, 68);
    }
};

// ---- every sprite the game names, at its size, with its metadata ---------------------------

// ---- the screens' UI kit: the names, sizes and borders that content/README.md lists ---------

// What a sprite of the kit is for, so the checks below can pick theirs.
enum class Use {
    Sliced,       // stretched by its 9-slice border
    Glyph,        // white icon on a button
    Fill,         // cropped from one end by a filled image
    Figure,       // drawn as it is, with room round its ink
    FullBleed,    // stretched over a whole area: colour reaches the edges
    FrameOfLock,  // one frame of the daily button's unlock animation
    Particle      // a particle burst's sprite
};

struct KitSprite {
    std::string name;
    int width;
    int height;
    Border border;
    Use use;
};

std::vector<KitSprite> KitSprites() {
    std::vector<KitSprite> all;
    for (const char* kind : {"blue", "red", "purple", "grey"}) {
        all.push_back({std::string("img_button_") + kind, 120, 120, kPillBorder, Use::Sliced});
    }
    for (const char* kind : {"white", "green", "orange", "blue", "red", "purple", "grey"}) {
        all.push_back({std::string("img_round_") + kind, 140, 140, kNoBorder, Use::Figure});
    }
    for (const char* name :
         {"playgreen", "btn_play_H", "btn_done", "img_blackmask", "att_btn", "img_lock_cover"}) {
        all.push_back({name, 120, 120, kPillBorder, Use::Sliced});
    }
    for (const char* icon :
         {"pause",    "play", "settings",   "help",        "home",    "replay",  "close",
          "share",    "mail", "rank",       "sound",       "vibrate", "privacy", "video",
          "calendar", "info", "arrow_left", "arrow_right", "heart",   "crown",   "trophy",
          "nowifi",   "lock", "check",      "star",        "user",    "plus"}) {
        all.push_back({std::string("icon_") + icon, 80, 80, kNoBorder, Use::Glyph});
    }
    const std::vector<KitSprite> rest = {
        {"img_dialog", 160, 160, Uniform(72), Use::Sliced},
        {"img_well", 96, 96, Uniform(40), Use::Sliced},
        {"img_hud_panel", 96, 96, Uniform(40), Use::Sliced},
        {"img_hud_panel_gold", 96, 96, Uniform(40), Use::Sliced},
        {"img_tip", 96, 96, Uniform(40), Use::Sliced},
        {"img_cell_marker", 160, 160, kNoBorder, Use::Figure},
        {"img_lock_cover_round", 140, 140, kNoBorder, Use::Figure},
        {"img_rank_row", 96, 96, Uniform(40), Use::Sliced},
        {"img_rank_row_me", 96, 96, Uniform(40), Use::Sliced},
        {"img_ribbon", 480, 150, Border{150, 0, 150, 0}, Use::Sliced},
        {"img_timer_bg", 96, 48, Border{24, 0, 24, 0}, Use::Sliced},
        {"img_progress_bg", 96, 44, Border{22, 0, 22, 0}, Use::Sliced},
        {"img_timer_fill", 880, 28, kNoBorder, Use::Fill},
        {"img_progress_fill", 640, 28, kNoBorder, Use::Fill},
        {"img_knob", 76, 76, kNoBorder, Use::Figure},
        {"img_prop_btn", 180, 180, kNoBorder, Use::Figure},
        {"img_prop_ring_bg", 200, 200, kNoBorder, Use::Figure},
        {"img_prop_ring", 200, 200, kNoBorder, Use::Figure},
        {"img_prop_icon", 110, 110, kNoBorder, Use::Figure},
        {"img_diamond", 72, 72, kNoBorder, Use::Figure},
        {"fx_prop_hint", 240, 240, kNoBorder, Use::Figure},
        {"img_heart", 96, 96, kNoBorder, Use::Figure},
        {"img_star_on", 120, 120, kNoBorder, Use::Figure},
        {"img_star_off", 120, 120, kNoBorder, Use::Figure},
        {"img_trophy_record", 320, 360, kNoBorder, Use::Figure},
        {"img_trophy_shadow", 320, 360, kNoBorder, Use::Figure},
        {"img_rays", 600, 600, kNoBorder, Use::Figure},
        {"fx_milestone_glow", 720, 720, kNoBorder, Use::Figure},
        {"fx_flash", 256, 256, kNoBorder, Use::Figure},
        {"fx_confetti_strip", 48, 48, kNoBorder, Use::Particle},
        {"fx_confetti_square", 32, 32, kNoBorder, Use::Particle},
        {"fx_confetti_curl", 48, 48, kNoBorder, Use::Particle},
        {"fx_confetti_star", 36, 36, kNoBorder, Use::Particle},
        {"img_daily_lock", 240, 240, kNoBorder, Use::Figure},
        {"img_Medal", 72, 72, kNoBorder, Use::Figure},
        {"img_Medal2", 72, 72, kNoBorder, Use::Figure},
        {"img_Medal3", 72, 72, kNoBorder, Use::Figure},
        {"img_day", 120, 120, kNoBorder, Use::Figure},
        {"img_day_today", 120, 120, kNoBorder, Use::Figure},
        {"img_day_done", 120, 120, kNoBorder, Use::Figure},
        {"img_day_select", 120, 120, kNoBorder, Use::Figure},
        {"att_bg", 64, 512, kNoBorder, Use::FullBleed},
        {"att_line", 800, 6, kNoBorder, Use::FullBleed},
        {"att_icon", 320, 320, kNoBorder, Use::Figure},
    };
    all.insert(all.end(), rest.begin(), rest.end());
    for (int frame = 1; frame <= 8; ++frame) {
        all.push_back(
            {"img_unlock_" + std::to_string(frame), 160, 160, kNoBorder, Use::FrameOfLock});
    }
    for (int month = 1; month <= 12; ++month) {
        all.push_back({"trophy" + std::to_string(month), 220, 260, kNoBorder, Use::Figure});
    }
    return all;
}

std::vector<std::string> KitNames(Use use) {
    std::vector<std::string> names;
    for (const KitSprite& k : KitSprites()) {
        if (k.use == use) {
            names.push_back(k.name);
        }
    }
    return names;
}

struct Expected {
    std::string name;
    int width;
    int height;
    Border border = kNoBorder;  // left, bottom, right, top
};

void PrintTo(const Expected& c, std::ostream* os) {
    *os << c.name << ": " << c.width << "x" << c.height;
    if (c.border != kNoBorder) {
        *os << ", border " << c.border[0] << "," << c.border[1] << "," << c.border[2] << ","
            << c.border[3];
    }
}

std::vector<Expected> ExpectedSprites() {
    std::vector<Expected> all;
    for (int n = 1; n <= 60; ++n) {
        all.push_back({"Block_" + std::to_string(n), 136, 136, kNoBorder});
    }
    const std::vector<Expected> rest = {
        {"Block_star", 136, 136, kNoBorder},
        {"img_bubble", 136, 136, kNoBorder},
        {"img_link", 28, 28, Uniform(10)},
        {"img_cell", 134, 134, kNoBorder},
        {"img_board", 96, 96, Uniform(40)},
        {"img_bg", 64, 256, kNoBorder},
        {"fx_dot", 32, 32, kNoBorder},
        {"fx_star", 48, 48, kNoBorder},
        {"fx_ring", 128, 128, kNoBorder},
        {"fx_glow", 180, 180, kNoBorder},
        {"fx_propstar", 72, 72, kNoBorder},
        {"fx_bubblepop", 128, 128, kNoBorder},
        {"img_hand", 120, 140, kNoBorder},
        {"img_hand2", 120, 140, kNoBorder},
        {"img_gold medal", 96, 96, kNoBorder},
        {"img_Silver medal", 96, 96, kNoBorder},
        {"img_Bronze Medal", 96, 96, kNoBorder},
        {"img_on", 220, 84, kNoBorder},
        {"img_off", 220, 84, kNoBorder},
        {"logo1", 600, 600, kNoBorder},
        {"logo2", 600, 600, kNoBorder},
        {"img_dot", 40, 40, kNoBorder},
        {"tex_rainbow", 512, 64, kNoBorder},
        {"img_loading_bg", 64, 256, kNoBorder},
        {"img_white", 8, 8, kNoBorder},
        {"img_panel", 96, 96, Uniform(40)},
        {"img_button", 120, 120, kPillBorder},
        {"img_button_green", 120, 120, kPillBorder},
        {"img_button_orange", 120, 120, kPillBorder},
        {"img_circle", 128, 128, kNoBorder},
    };
    all.insert(all.end(), rest.begin(), rest.end());
    for (const KitSprite& k : KitSprites()) {
        all.push_back({k.name, k.width, k.height, k.border});
    }
    return all;
}

std::string CaseName(const std::string& name) {
    std::string out;
    for (const char c : name) {
        out += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    }
    return out;
}

class EverySprite : public SpritegenOutput, public ::testing::WithParamInterface<Expected> {};

TEST_P(EverySprite, IsDrawnAtItsSizeWithItsMetadata) {
    const Expected& e = GetParam();
    const SpriteDef* def = Find(e.name);
    ASSERT_NE(def, nullptr) << "the catalogue has no " << e.name;
    const Image& image = Load(e.name);
    ASSERT_FALSE(image.bytes.empty()) << e.name << " did not survive saving and loading";
    EXPECT_EQ(image.width, e.width);
    EXPECT_EQ(image.height, e.height);
    const nlohmann::json meta = Metadata({Sprite{def->name, Canvas(1, 1), def->border}});
    EXPECT_EQ(meta[e.name]["border"], nlohmann::json(e.border));
    EXPECT_EQ(meta[e.name]["pivot"], nlohmann::json({0.5, 0.5}));
}

TEST_P(EverySprite, IsNotBlank) {
    const Image& image = Load(GetParam().name);
    ASSERT_FALSE(image.bytes.empty());
    int visible = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            visible += image.At(x, y).a > 0 ? 1 : 0;
        }
    }
    EXPECT_GT(visible, image.width * image.height / 20) << "drew (almost) nothing";
}

INSTANTIATE_TEST_SUITE_P(Spritegen, EverySprite, ::testing::ValuesIn(ExpectedSprites()),
                         [](const auto& c) { return CaseName(c.param.name); });

// ---- blocks --------------------------------------------------------------------------------

// CIE 1976 L*a*b* of an sRGB colour (D65 white), for distances as the eye judges them.
struct Lab {
    double l, a, b;
};

Lab ToLab(Rgba c) {
    auto linear = [](double v) {
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    const double r = linear(c.r), g = linear(c.g), b = linear(c.b);
    const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
    const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
    auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
    return {116.0 * f(y) - 16.0, 500.0 * (f(x) - f(y)), 200.0 * (f(y) - f(z))};
}

double DeltaE76(Rgba p, Rgba q) {
    const Lab a = ToLab(p), b = ToLab(q);
    return std::sqrt((a.l - b.l) * (a.l - b.l) + (a.a - b.a) * (a.a - b.a) +
                     (a.b - b.b) * (a.b - b.b));
}

// Any two faces of a range of numbers must be told apart at a glance on a busy board.
struct SpreadCase {
    const char* label;
    int last;  // the numbers 1..last
    double minDelta;
};

void PrintTo(const SpreadCase& c, std::ostream* os) {
    *os << c.label;
}

class BlockFaces : public SpritegenOutput, public ::testing::WithParamInterface<SpreadCase> {};

TEST_P(BlockFaces, AnyTwoLieFarApart) {
    const SpreadCase& c = GetParam();
    std::string close;
    for (int i = 1; i <= c.last; ++i) {
        for (int j = i + 1; j <= c.last; ++j) {
            const double d = DeltaE76(BlockBase(i), BlockBase(j));
            if (d < c.minDelta) {
                close += " " + std::to_string(i) + "&" + std::to_string(j) + " (" +
                         std::to_string(static_cast<int>(d)) + ")";
            }
        }
    }
    EXPECT_TRUE(close.empty()) << "faces closer than " << c.minDelta << " (CIE76):" << close;
}

INSTANTIATE_TEST_SUITE_P(Spritegen, BlockFaces,
                         ::testing::Values(SpreadCase{"OneToTwenty", 20, 30.0},
                                           SpreadCase{"OneToThirty", 30, 25.0}),
                         [](const auto& p) { return std::string(p.param.label); });

class TabledBlock : public SpritegenOutput, public ::testing::WithParamInterface<int> {};

// A grey or washed-out face reads as no colour at all next to the others.
TEST_P(TabledBlock, FaceIsAClearColour) {
    const int n = GetParam();
    const Rgba face = BlockBase(n);
    const Lab lab = ToLab(face);
    EXPECT_GE(std::hypot(lab.a, lab.b), 30.0)
        << "Block_" << n << " face " << Describe(face) << " is nearly grey";
    EXPECT_GT(face.a, 0.99f);
}

std::string BlockName(const ::testing::TestParamInfo<int>& p) {
    return "Block_" + std::to_string(p.param);
}

INSTANTIATE_TEST_SUITE_P(Spritegen, TabledBlock, ::testing::Range(1, 31), BlockName);

class HighBlock : public SpritegenOutput, public ::testing::WithParamInterface<int> {};

TEST_P(HighBlock, FaceDiffersClearlyFromTheNextNumber) {
    const int n = GetParam();
    const Rgba a = BlockBase(n);
    const Rgba b = BlockBase(n + 1);
    EXPECT_GE(Distance255(a, b), 60.f) << "Block_" << n << " " << Describe(a) << " and Block_"
                                       << n + 1 << " " << Describe(b) << " look alike";
}

// From the last tabled colour on, so the first generated colour is checked against it too.
INSTANTIATE_TEST_SUITE_P(Spritegen, HighBlock, ::testing::Range(30, 60), BlockName);

class AnyBlock : public SpritegenOutput, public ::testing::WithParamInterface<int> {};

// The digits must stand out: dark digits against a light face, or white digits against their
// dark outline on a saturated one. A number in the face colour, or white on yellow without an
// outline, stays far below this.
TEST_P(AnyBlock, NumberStandsOut) {
    const int n = GetParam();
    const Image& image = Load("Block_" + std::to_string(n));
    float lightest = 0.f, darkest = 1.f;
    for (int y = 34; y < 96; ++y) {
        for (int x = 24; x < 112; ++x) {
            const Pixel p = image.At(x, y);
            const float l = Luminance(Rgb255(p.r, p.g, p.b));
            lightest = std::max(lightest, l);
            darkest = std::min(darkest, l);
        }
    }
    EXPECT_GE((lightest + 0.05f) / (darkest + 0.05f), 4.5f)
        << "the number on Block_" << n << " is hard to read on " << Describe(BlockBase(n));
}

// The digit itself, not only its outline, stands out from the face at least 3:1 (the floor
// for large text), and the sprite really draws the digit in that colour.
TEST_P(AnyBlock, DigitContrastsWithTheFace) {
    const int n = GetParam();
    const Rgba face = BlockBase(n);
    const Rgba ink = BlockInk(face);
    EXPECT_GE(ContrastRatio(ink, face), 3.f)
        << "the digit " << Describe(ink) << " on Block_" << n << " " << Describe(face);
    const Image& image = Load("Block_" + std::to_string(n));
    int inked = 0;
    for (int y = 34; y < 96; ++y) {
        for (int x = 24; x < 112; ++x) {
            const Pixel p = image.At(x, y);
            inked += Distance255(Rgb255(p.r, p.g, p.b), ink) < 16.f ? 1 : 0;
        }
    }
    EXPECT_GE(inked, 400) << "Block_" << n << " draws too little of its digit in " << Describe(ink);
}

INSTANTIATE_TEST_SUITE_P(Spritegen, AnyBlock, ::testing::Range(1, 61), BlockName);

// ---- textures that the game stretches or tiles ---------------------------------------------

TEST_F(SpritegenOutput, RainbowTilesLeftToRight) {
    const Image& image = Load("tex_rainbow");
    ASSERT_EQ(image.width, 512);
    for (int y = 0; y < image.height; ++y) {
        const Pixel l = image.At(0, y);
        const Pixel r = image.At(image.width - 1, y);
        EXPECT_NEAR(l.r, r.r, 6) << "row " << y;
        EXPECT_NEAR(l.g, r.g, 6) << "row " << y;
        EXPECT_NEAR(l.b, r.b, 6) << "row " << y;
        EXPECT_NEAR(l.a, r.a, 6) << "row " << y;
    }
    // A seam that matches because the band is one flat colour would be no rainbow.
    EXPECT_GE(Distance255(image.Mean(4, 32), image.Mean(256, 32)), 100.f);
}

class NineSlice : public SpritegenOutput, public ::testing::WithParamInterface<std::string> {};

bool Same(const Pixel& p, const Pixel& ref) {
    if (std::abs(p.a - ref.a) > 2) {
        return false;
    }
    return ref.a <= 8 ||
           (std::abs(p.r - ref.r) <= 2 && std::abs(p.g - ref.g) <= 2 && std::abs(p.b - ref.b) <= 2);
}

bool Near(const Pixel& p, const Pixel& q, int step) {
    return std::abs(p.a - q.a) <= step && std::abs(p.r - q.r) <= step &&
           std::abs(p.g - q.g) <= step && std::abs(p.b - q.b) <= step;
}

// The stretched middle bands must hold no detail, or stretching would smear it: along x
// between the left and right borders nothing changes; along y between the top and bottom
// ones a face may shade smoothly (a stretched gradient stays a gradient) but hold no edge.
TEST_P(NineSlice, MiddleBandsHoldNoDetail) {
    const std::string name = GetParam();
    const Image& image = Load(name);
    const Border b = Find(name)->border;
    const int left = b[0], bottom = b[1], right = b[2], top = b[3];
    ASSERT_GT(left + right + top + bottom, 0);
    ASSERT_LT(left + right, image.width);
    ASSERT_LT(top + bottom, image.height);
    if (left + right > 0) {
        for (int y = 0; y < image.height; ++y) {
            for (int x = left; x < image.width - right; ++x) {
                ASSERT_TRUE(Same(image.At(x, y), image.At(left, y)))
                    << name << " changes along its stretched width at " << x << "," << y;
            }
        }
    }
    if (top + bottom > 0) {
        for (int x = 0; x < image.width; ++x) {
            for (int y = top + 1; y < image.height - bottom; ++y) {
                ASSERT_TRUE(Near(image.At(x, y), image.At(x, y - 1), 6))
                    << name << " has an edge in its stretched height at " << x << "," << y;
            }
        }
    }
}

std::vector<std::string> SlicedSprites() {
    std::vector<std::string> names = {"img_link",   "img_board",        "img_panel",
                                      "img_button", "img_button_green", "img_button_orange"};
    for (const std::string& name : KitNames(Use::Sliced)) {
        names.push_back(name);
    }
    return names;
}

INSTANTIATE_TEST_SUITE_P(Spritegen, NineSlice, ::testing::ValuesIn(SlicedSprites()),
                         [](const auto& c) { return CaseName(c.param); });

// A filled image crops its sprite from one end; any detail along the bar would jump as it
// empties, so the bar is one profile from end cap to end cap.
class HorizontalFill : public SpritegenOutput, public ::testing::WithParamInterface<std::string> {};

TEST_P(HorizontalFill, IsOneProfileBetweenItsRoundEnds) {
    const std::string name = GetParam();
    const Image& image = Load(name);
    const int cap = image.height;
    for (int y = 0; y < image.height; ++y) {
        for (int x = cap; x < image.width - cap; ++x) {
            ASSERT_TRUE(Same(image.At(x, y), image.At(cap, y))) << name << " at " << x << "," << y;
        }
    }
    EXPECT_EQ(image.At(image.width / 2, image.height / 2).a, 255) << name << " is see-through";
}

INSTANTIATE_TEST_SUITE_P(Spritegen, HorizontalFill, ::testing::ValuesIn(KitNames(Use::Fill)),
                         [](const auto& c) { return CaseName(c.param); });

// ---- the kit's figures and glyphs ----------------------------------------------------------

// Ink that reaches the canvas edge has been cut off: a shadow, a rim or a round base drawn
// a few pixels too large.
class Framed : public SpritegenOutput, public ::testing::WithParamInterface<std::string> {};

TEST_P(Framed, KeepsItsInkOffTheCanvasEdge) {
    const std::string name = GetParam();
    const Image& image = Load(name);
    int worst = 0, wx = 0, wy = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const bool edge = x == 0 || y == 0 || x == image.width - 1 || y == image.height - 1;
            if (edge && image.At(x, y).a > worst) {
                worst = image.At(x, y).a;
                wx = x;
                wy = y;
            }
        }
    }
    EXPECT_LE(worst, 24) << name << " is cut off at the edge (" << wx << "," << wy << ")";
}

std::vector<std::string> FramedSprites() {
    std::vector<std::string> names;
    for (const Use use : {Use::Figure, Use::Glyph, Use::Sliced, Use::FrameOfLock, Use::Particle}) {
        for (const std::string& name : KitNames(use)) {
            names.push_back(name);
        }
    }
    return names;
}

INSTANTIATE_TEST_SUITE_P(Spritegen, Framed, ::testing::ValuesIn(FramedSprites()),
                         [](const auto& c) { return CaseName(c.param); });

class Glyph : public SpritegenOutput, public ::testing::WithParamInterface<std::string> {};

// Glyphs are tinted by the Image colour and sit on every button kind: their solid ink is
// white, the rest is a faint shadow.
TEST_P(Glyph, IsWhiteInkWithASoftShadow) {
    const std::string name = GetParam();
    const Image& image = Load(name);
    int solid = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const Pixel p = image.At(x, y);
            if (p.a == 255) {
                ++solid;
                ASSERT_GE(std::min({p.r, p.g, p.b}), 225) << name << " at " << x << "," << y;
            }
        }
    }
    EXPECT_GT(solid, image.width * image.height / 12) << name << " has almost no ink";
}

INSTANTIATE_TEST_SUITE_P(Spritegen, Glyph, ::testing::ValuesIn(KitNames(Use::Glyph)),
                         [](const auto& c) { return CaseName(c.param); });

// A particle burst draws its sprite on a square quad: a sprite of another shape comes out
// squashed.
TEST_F(SpritegenOutput, ParticleSpritesAreSquare) {
    for (const std::string& name : KitNames(Use::Particle)) {
        const Image& image = Load(name);
        EXPECT_EQ(image.width, image.height) << name << " would be squashed into a square";
    }
}

// The settings switch: the knob goes to (+-68, 3) from the track's centre (y up) and must
// lie on the track there, with the track's rounded end round it.
TEST_F(SpritegenOutput, SwitchKnobFitsTheTrackAtBothEnds) {
    const Image& knob = Load("img_knob");
    int knobRadius = 0;
    for (int x = knob.width / 2; x < knob.width; ++x) {
        if (knob.At(x, knob.height / 2).a > 128) {
            knobRadius = x - knob.width / 2;
        }
    }
    ASSERT_GT(knobRadius, 20);
    for (const char* name : {"img_on", "img_off"}) {
        const Image& track = Load(name);
        const int cy = track.height / 2 - 3;
        for (const int dx : {-68, 68}) {
            const int cx = track.width / 2 + dx;
            for (const int step : {-knobRadius + 2, 0, knobRadius - 2}) {
                EXPECT_GT(track.At(cx + step, cy).a, 230)
                    << "the knob at " << dx << " hangs off " << name << " at " << cx + step;
                EXPECT_GT(track.At(cx, cy + step).a, 230)
                    << "the knob at " << dx << " hangs off " << name << " at y " << cy + step;
            }
        }
    }
}

// A radial fill sweeps about the sprite's centre; an off-centre or uneven ring would fill
// unevenly.
TEST_F(SpritegenOutput, PowerUpRingIsCentred) {
    for (const char* name : {"img_prop_ring", "img_prop_ring_bg"}) {
        const Image& ring = Load(name);
        const float c = static_cast<float>(ring.width) * 0.5f;
        int lowest = 255, highest = 0;
        for (int i = 0; i < 16; ++i) {
            const float a = Radians(22.5f * static_cast<float>(i));
            const int alpha = ring.At(static_cast<int>(c + 88.f * std::cos(a)),
                                      static_cast<int>(c + 88.f * std::sin(a)))
                                  .a;
            lowest = std::min(lowest, alpha);
            highest = std::max(highest, alpha);
        }
        EXPECT_GT(lowest, 100) << name << " is thin or missing somewhere round its circle";
        EXPECT_LE(highest - lowest, 12) << name << " is uneven round its circle";
        EXPECT_EQ(ring.At(ring.width / 2, ring.height / 2).a, 0) << name << " is not a ring";
    }
}

// An animation whose frames repeat stands still for a frame: every frame must move on.
TEST_F(SpritegenOutput, UnlockFramesEachMoveOn) {
    for (int frame = 2; frame <= 8; ++frame) {
        const Image& before = Load("img_unlock_" + std::to_string(frame - 1));
        const Image& now = Load("img_unlock_" + std::to_string(frame));
        ASSERT_EQ(before.bytes.size(), now.bytes.size());
        size_t changed = 0;
        for (size_t i = 3; i < now.bytes.size(); i += 4) {
            changed += std::abs(now.bytes[i] - before.bytes[i]) > 32 ? 1 : 0;
        }
        EXPECT_GT(changed, 150u) << "img_unlock_" << frame << " looks like the frame before";
    }
}

// Twelve different trophies, not one trophy twelve times: every pair differs in shape or
// colour over a good part of its pixels.
TEST_F(SpritegenOutput, MonthTrophiesAreDistinct) {
    for (int a = 1; a <= 12; ++a) {
        for (int b = a + 1; b <= 12; ++b) {
            const Image& x = Load("trophy" + std::to_string(a));
            const Image& y = Load("trophy" + std::to_string(b));
            ASSERT_EQ(x.bytes.size(), y.bytes.size());
            size_t differ = 0, inked = 0;
            for (size_t i = 0; i < x.bytes.size(); i += 4) {
                if (x.bytes[i + 3] < 128 && y.bytes[i + 3] < 128) {
                    continue;
                }
                ++inked;
                int d = 0;
                for (size_t k = 0; k < 4; ++k) {
                    d += std::abs(x.bytes[i + k] - y.bytes[i + k]);
                }
                differ += d > 90 ? 1 : 0;
            }
            EXPECT_GT(differ * 4, inked) << "trophy" << a << " and trophy" << b << " look alike";
        }
    }
}

struct MedalCase {
    std::string name;
    std::string metal;  // gold, silver or bronze
};

void PrintTo(const MedalCase& c, std::ostream* os) {
    *os << c.name << " is " << c.metal;
}

class DayMedal : public SpritegenOutput, public ::testing::WithParamInterface<MedalCase> {};

// A day's medal by its done tasks: 3 or more gold, 2 silver, 1 bronze. Swapped names would
// give a one-task day the gold.
TEST_P(DayMedal, HasItsMetal) {
    const MedalCase& m = GetParam();
    const Image& image = Load(m.name);
    const Rgba c = image.Mean(14, 43, 1);  // the outer rim, left of the centre
    const float r = c.r * 255.f, g = c.g * 255.f, b = c.b * 255.f;
    const float spread = std::max({r, g, b}) - std::min({r, g, b});
    if (m.metal == "silver") {
        EXPECT_LT(spread, 45.f) << m.name << " " << Describe(c);
    } else if (m.metal == "gold") {
        EXPECT_GT(g, 160.f) << m.name << " " << Describe(c);
        EXPECT_GT(r - b, 120.f) << m.name << " " << Describe(c);
    } else {
        EXPECT_LT(g, 160.f) << m.name << " " << Describe(c);
        EXPECT_GT(r - b, 80.f) << m.name << " " << Describe(c);
    }
}

INSTANTIATE_TEST_SUITE_P(Spritegen, DayMedal,
                         ::testing::Values(MedalCase{"img_Medal", "gold"},
                                           MedalCase{"img_Medal2", "silver"},
                                           MedalCase{"img_Medal3", "bronze"}),
                         [](const auto& c) { return CaseName(c.param.name); });

// ---- how pixels are stored -----------------------------------------------------------------

TEST_F(SpritegenOutput, SoftEdgesKeepStraightColour) {
    // A premultiplied save would darken the white particle towards its transparent rim.
    const Image& image = Load("fx_dot");
    int faint = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            const Pixel p = image.At(x, y);
            if (p.a > 8 && p.a < 128) {
                ++faint;
                ASSERT_GE(std::min({p.r, p.g, p.b}), 250) << "at " << x << "," << y;
            }
        }
    }
    EXPECT_GT(faint, 50);
}

TEST(Spritegen, DrawsTheSameEveryTime) {
    TextRenderer text(kDefaultFontPath);
    for (const SpriteDef& def : Catalogue()) {
        if (def.name != "Block_27" && def.name != "img_hand2" && def.name != "fx_bubblepop") {
            continue;
        }
        Canvas first(def.width, def.height);
        Canvas second(def.width, def.height);
        def.draw(first, text);
        def.draw(second, text);
        EXPECT_EQ(first.ToRgba8(), second.ToRgba8()) << def.name;
    }
}

// An asset's "gen" field, or "" (read through a reference: g++ -O3 flags json::value).
std::string GenOf(const nlohmann::json& asset) {
    if (!asset.is_object() || !asset.contains("gen")) {
        return "";
    }
    const nlohmann::json& gen = asset.at("gen");
    return gen.is_string() ? gen.get<std::string>() : "";
}

// A sprite the generator draws but no bundle packs is missing at run time: the game's lookup
// by name yields nothing and the screen shows a hole.
TEST(Spritegen, EverySpriteIsPackedOnce) {
    std::ifstream in(PLONKIT_BUNDLES_JSON);
    const nlohmann::json bundles = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(bundles.is_discarded()) << PLONKIT_BUNDLES_JSON << " is not JSON";
    std::map<std::string, int> packed;  // in bundles; scenes may share a sprite with them
    std::set<std::string> inScenes;
    for (const auto& bundle : bundles["bundles"]) {
        for (const auto& asset : bundle["assets"]) {
            if (GenOf(asset) == "sprites") {
                ++packed[asset["name"].get<std::string>()];
            }
        }
    }
    for (const auto& scene : bundles["scenes"]) {
        for (const auto& asset : scene["assets"]) {
            if (GenOf(asset) == "sprites") {
                inScenes.insert(asset["name"].get<std::string>());
            }
        }
    }
    for (const SpriteDef& def : Catalogue()) {
        const auto it = packed.find(def.name);
        if (it == packed.end()) {
            EXPECT_TRUE(inScenes.count(def.name)) << def.name << " is drawn but never packed";
        } else {
            EXPECT_EQ(it->second, 1) << def.name << " is packed in more than one bundle";
        }
    }
}

TEST(Spritegen, NamesAreUnique) {
    std::vector<std::string> names;
    for (const SpriteDef& def : Catalogue()) {
        names.push_back(def.name);
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
}

// ---- the output folder ---------------------------------------------------------------------

TEST_F(SpritegenOutput, WritesOnePngPerSpriteAndTheirMetadata) {
    const fs::path dir = ScratchPath("out") / "nested";
    std::vector<Sprite> sprites;
    for (const char* name : {"img_gold medal", "img_link", "Block_7"}) {
        const SpriteDef* def = Find(name);
        ASSERT_NE(def, nullptr);
        sprites.push_back({def->name, Canvas(def->width, def->height), def->border});
        def->draw(sprites.back().canvas, Text());
    }
    std::string error;
    ASSERT_TRUE(WriteSprites(sprites, dir, &error)) << error;
    std::ifstream in(dir / "sprites.json");
    const nlohmann::json meta = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(meta.is_discarded()) << "sprites.json is not JSON";
    EXPECT_EQ(meta.size(), sprites.size());
    EXPECT_EQ(meta["img_link"]["border"], nlohmann::json({10, 10, 10, 10}));
    EXPECT_EQ(meta["img_gold medal"]["border"], nlohmann::json({0, 0, 0, 0}));
    for (const Sprite& s : sprites) {
        const Image image = LoadPng(dir / (s.name + ".png"));
        EXPECT_EQ(image.width, s.canvas.Width()) << s.name;
        EXPECT_EQ(image.bytes, s.canvas.ToRgba8()) << s.name << " changed on its way to disk";
    }
    fs::remove_all(ScratchPath("out"));
}

// ---- failures ------------------------------------------------------------------------------

TEST(Spritegen, ReportsAFolderThatCannotBeMade) {
    const fs::path file = ScratchPath("file");
    std::ofstream(file) << "not a folder";
    Sprite dot{"img_white", Canvas(8, 8), kNoBorder};
    std::string error;
    EXPECT_FALSE(WriteSprites({dot}, file / "sprites", &error));
    EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
    fs::remove(file);
}

TEST(Spritegen, ReportsAMissingFont) {
    EXPECT_THROW(TextRenderer("/nonexistent/font.ttc"), std::runtime_error);
}

}  // namespace
}  // namespace spritegen
