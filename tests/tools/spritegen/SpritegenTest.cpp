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
#include <filesystem>
#include <fstream>
#include <map>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Art.h"
#include "Catalogue.h"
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

struct Expected {
    std::string name;
    int width;
    int height;
    int border;  // the same on all four sides
};

void PrintTo(const Expected& c, std::ostream* os) {
    *os << c.name << ": " << c.width << "x" << c.height
        << (c.border > 0 ? ", border " + std::to_string(c.border) : "");
}

std::vector<Expected> ExpectedSprites() {
    std::vector<Expected> all;
    for (int n = 1; n <= 60; ++n) {
        all.push_back({"Block_" + std::to_string(n), 136, 136, 0});
    }
    const std::vector<Expected> rest = {
        {"Block_star", 136, 136, 0},
        {"img_bubble", 136, 136, 0},
        {"img_link", 28, 28, 10},
        {"img_cell", 134, 134, 0},
        {"img_board", 96, 96, 40},
        {"img_bg", 64, 256, 0},
        {"fx_dot", 32, 32, 0},
        {"fx_star", 48, 48, 0},
        {"fx_ring", 128, 128, 0},
        {"fx_glow", 180, 180, 0},
        {"fx_propstar", 72, 72, 0},
        {"fx_bubblepop", 128, 128, 0},
        {"img_hand", 120, 140, 0},
        {"img_hand2", 120, 140, 0},
        {"img_gold medal", 96, 96, 0},
        {"img_Silver medal", 96, 96, 0},
        {"img_Bronze Medal", 96, 96, 0},
        {"img_on", 120, 64, 0},
        {"img_off", 120, 64, 0},
        {"logo1", 600, 600, 0},
        {"logo2", 600, 600, 0},
        {"img_dot", 40, 40, 0},
        {"tex_rainbow", 512, 64, 0},
        {"img_loading_bg", 64, 256, 0},
        {"img_white", 8, 8, 0},
        {"img_panel", 96, 96, 40},
        {"img_button", 120, 120, 50},
        {"img_button_green", 120, 120, 50},
        {"img_button_orange", 120, 120, 50},
        {"img_circle", 128, 128, 0},
    };
    all.insert(all.end(), rest.begin(), rest.end());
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
    EXPECT_EQ(meta[e.name]["border"], nlohmann::json({e.border, e.border, e.border, e.border}));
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

constexpr std::array<std::array<int, 3>, 30> kGameColours = {{
    {239, 178, 65},  {236, 79, 119},  {106, 54, 172},  {25, 191, 118},  {0, 185, 204},
    {169, 13, 129},  {132, 138, 217}, {232, 216, 83},  {222, 163, 253}, {179, 148, 166},
    {176, 203, 8},   {241, 123, 222}, {229, 1, 127},   {0, 141, 210},   {240, 139, 56},
    {205, 48, 217},  {116, 197, 0},   {254, 229, 163}, {135, 217, 255}, {240, 60, 69},
    {100, 206, 180}, {90, 82, 240},   {101, 241, 131}, {180, 76, 151},  {0, 163, 175},
    {143, 113, 255}, {217, 108, 177}, {217, 132, 132}, {95, 198, 225},  {245, 88, 57},
}};

class TabledBlock : public SpritegenOutput, public ::testing::WithParamInterface<int> {};

TEST_P(TabledBlock, FaceHasTheGameColour) {
    const int n = GetParam();
    const auto& c = kGameColours[static_cast<size_t>(n - 1)];
    const Rgba want = Rgb255(c[0], c[1], c[2]);
    const Rgba got = BlockBase(n);
    EXPECT_LE(Distance255(want, got), 3.f) << "Block_" << n << " face is " << Describe(got)
                                           << ", the colour table says " << Describe(want);
    EXPECT_GT(got.a, 0.99f);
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

// The stretched middle band must hold no detail, or stretching would smear it.
TEST_P(NineSlice, MiddleBandIsUniform) {
    const std::string name = GetParam();
    const Image& image = Load(name);
    const int border = Find(name)->border[0];
    ASSERT_GT(border, 0);
    ASSERT_LT(2 * border, image.width);
    for (int y = 0; y < image.height; ++y) {
        const Pixel ref = image.At(border, y);
        for (int x = border; x < image.width - border; ++x) {
            const Pixel p = image.At(x, y);
            ASSERT_NEAR(p.a, ref.a, 2) << name << " at " << x << "," << y;
            if (ref.a > 8) {
                ASSERT_NEAR(p.r, ref.r, 2) << name << " at " << x << "," << y;
                ASSERT_NEAR(p.g, ref.g, 2) << name << " at " << x << "," << y;
                ASSERT_NEAR(p.b, ref.b, 2) << name << " at " << x << "," << y;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Spritegen, NineSlice,
                         ::testing::Values("img_link", "img_board", "img_panel", "img_button",
                                           "img_button_green", "img_button_orange"),
                         [](const auto& c) { return CaseName(c.param); });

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
