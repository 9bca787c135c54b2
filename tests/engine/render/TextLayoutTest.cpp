// Texts through SDL_ttf: where lines break, what is measured, and what the picture cache
// keeps.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/render/FontLanguage.h"
#include "engine/scene/Graphic.h"
#include "engine/sdl/SdlRenderer.h"
#include "engine/sdl/SdlTextRenderer.h"
#include "tests/engine/render/TestFonts.h"

namespace engine {
namespace {

using testing::TestFonts;

// Breaks, measures and draws texts with SdlTextRenderer. The first fixture has no SDL renderer and
// compares Lines with Measure over many widths; Join glues the lines together again, so that a
// lost or doubled character shows up against the source text. The second fixture draws into a
// small surface in memory and tells cache hits from new pictures by texture pointers and the
// PicturesMade count. FontLanguage is shared state, so both fixtures set it before each test.
std::string Join(const std::vector<std::string>& lines, const std::string& sep) {
    std::string s;
    for (size_t i = 0; i < lines.size(); ++i) {
        s += (i == 0 ? "" : sep) + lines[i];
    }
    return s;
}

// Breaks at spaces drop the space.
std::string WithoutSpaces(std::string s) {
    // Works byte by byte without harm to Chinese or Japanese text, because the bytes of a
    // multi-byte UTF-8 character are all 0x80 or above and never equal a space.
    s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
    return s;
}

class TextLayoutTest : public ::testing::Test {
  protected:
    void SetUp() override { FontLanguage::Set("en"); }
    // No SDL renderer is given, so tests on this fixture may break and measure texts but not call
    // Rasterize.
    SdlTextRenderer mText{nullptr, TestFonts()};
};

// TestFonts falls back to the system's font collection when the build's folder yields nothing. If
// this fails, look at the fonts before the other failures in this file.
TEST_F(TextLayoutTest, FontsAreThere) {
    ASSERT_TRUE(mText.HasFont());
}

TEST_F(TextLayoutTest, LatinBreaksAtSpacesAndEveryLineFits) {
    const std::string s = "Drag a block onto the same number to merge them into one!";
    for (int wrap = 150; wrap <= 1300; wrap += 50) {
        auto lines = mText.Lines(s, 40, false, wrap);
        ASSERT_FALSE(lines.empty());
        // One space per break restores the text, so a break takes away exactly one space and
        // nothing else.
        EXPECT_EQ(Join(lines, " "), s) << "wrap " << wrap;
        for (const std::string& l : lines) {
            EXPECT_LE(mText.Measure(l, 40, false), static_cast<float>(wrap)) << l;
            EXPECT_NE(l.front(), ' ');
            EXPECT_NE(l.back(), ' ');
        }
        // Checks both directions: a text that fits must not be broken, and one that is too wide
        // must be.
        EXPECT_EQ(lines.size() == 1, mText.Measure(s, 40, false) <= static_cast<float>(wrap))
            << "one line exactly when it fits, at wrap " << wrap;
    }
}

TEST_F(TextLayoutTest, AWordWiderThanTheLineIsCut) {
    const std::string s = "Pneumonoultramicroscopic";
    auto lines = mText.Lines(s, 40, false, 120);
    ASSERT_GT(lines.size(), 2u);
    // Joined with nothing in between, so a cut inside a word adds no hyphen and loses no letter.
    EXPECT_EQ(Join(lines, ""), s);
    for (const std::string& l : lines) {
        EXPECT_LE(mText.Measure(l, 40, false), 120.0f) << l;
    }
    // Narrower than one letter: a letter per line, never an endless loop.
    EXPECT_EQ(mText.Lines("abc", 40, false, 1).size(), 3u);
}

// One text and the language it is laid out in. The name becomes part of the test's name, so it may
// hold only letters and digits.
struct CjkCase {
    const char* name;
    const char* lang;
    const char* text;
};

// GoogleTest finds this by its name and prints a failing case with it, instead of the raw bytes of
// the struct.
void PrintTo(const CjkCase& c, std::ostream* os) {
    *os << c.lang << " text \"" << c.text << '"';
}

// Uses WithParamInterface and not TestWithParam, because the fixture already derives from
// ::testing::Test and must not do so twice.
class TextLayoutCjk : public TextLayoutTest, public ::testing::WithParamInterface<CjkCase> {};

// At every width: nothing lost, every line fits, no line starts with closing punctuation
// or ends with opening punctuation.
TEST_P(TextLayoutCjk, BreaksBetweenCharactersButNotBeforeClosingMarks) {
    // Replaces the "en" from SetUp. The text renderer already exists by now, so the language
    // changes under a live renderer.
    FontLanguage::Set(GetParam().lang);
    const std::string s = GetParam().text;
    const char* noStart[] = {"、", "。", "，", "！", "？", "」", "ー", "っ", "ょ", "…"};
    const char* noEnd[] = {"「", "（"};
    int multi = 0;
    // 47 widths, from 90 to 688. The step of 13 makes the breaks fall at many different places in
    // the text.
    for (int wrap = 90; wrap <= 700; wrap += 13) {
        auto lines = mText.Lines(s, 32, false, wrap);
        // Spaces are left out on both sides, since a break at a space drops it while a break
        // between two characters drops nothing.
        EXPECT_EQ(WithoutSpaces(Join(lines, "")), WithoutSpaces(s)) << "wrap " << wrap;
        multi += lines.size() > 1 ? 1 : 0;
        for (size_t i = 0; i < lines.size(); ++i) {
            const std::string& l = lines[i];
            EXPECT_LE(mText.Measure(l, 32, false), static_cast<float>(wrap) + 0.5f) << l;
            // The first line is exempt, as it starts where the text itself starts; likewise the
            // last line is not checked for its end.
            if (i > 0) {
                for (const char* p : noStart) {
                    // rfind with position 0 looks only at the start of the line: it gives 0 when
                    // the line begins with the mark and npos otherwise.
                    EXPECT_NE(l.rfind(p, 0), 0u) << "line starts with " << p << " at wrap " << wrap;
                }
            }
            if (i + 1 < lines.size()) {
                for (const char* p : noEnd) {
                    // Both opening marks take three bytes in UTF-8, so the last three bytes of the
                    // line are compared.
                    EXPECT_FALSE(l.size() >= 3 && l.compare(l.size() - 3, 3, p) == 0)
                        << "line ends with " << p << " at wrap " << wrap;
                }
            }
        }
    }
    // Guards the checks above, which would pass without testing a break if the text stayed on one
    // line at these widths.
    EXPECT_GT(multi, 10) << "the text never wrapped";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextLayoutCjk,
    ::testing::Values(
        CjkCase{"Japanese", "ja",
                "ブロックを同じ数字に重ねて合体させよう！「ペア」がないと、下から新しい段が出てくる"
                "よ。"},
        CjkCase{"Chinese", "zh-Hans",
                "把方块拖到相同的数字上就能合并！没有能合并的数字时，会升起新的一行。"},
        CjkCase{"Mixed", "zh-Hant", "連續合併 3 次可以得到 Combo！（獎勵）繼續加油。"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(TextLayoutTest, NewlinesBreakAndEmptyLinesStay) {
    // With a wrap width of 0 only newlines break, so "two three" stays whole. The pair \r\n counts
    // as one break and leaves no \r behind.
    auto lines = mText.Lines("one\n\ntwo three\r\nfour", 30, false, 0);
    EXPECT_EQ(lines, (std::vector<std::string>{"one", "", "two three", "four"}));
}

TEST_F(TextLayoutTest, MeasureIsTheWidestLineAndGrowsWithSizeAndWeight) {
    float one = mText.Measure("Score", 40, false);
    EXPECT_GT(one, 60.0f);
    EXPECT_LT(one, 200.0f);
    EXPECT_FLOAT_EQ(mText.Measure("Score\nS", 40, false), one);
    EXPECT_NEAR(mText.Measure("Score", 80, false), 2.0f * one, 4.0f);
    EXPECT_GT(mText.Measure("Score", 40, true), one);
    EXPECT_GT(mText.Measure("WWWW", 40, false), mText.Measure("iiii", 40, false));
    EXPECT_FLOAT_EQ(mText.Measure("", 40, false), 0.0f);
}

TEST_F(TextLayoutTest, BrokenUtf8IsDrawnNotFatal) {
    // Three kinds of damage: a lead byte with no continuation after it, two bytes that never occur
    // in UTF-8, and a three-byte character cut off at the end of the text.
    const std::string bad = "ok\xC3 \xFF\xFE end \xE3\x81";
    auto lines = mText.Lines(bad, 30, false, 60);
    EXPECT_FALSE(lines.empty());
    EXPECT_GE(mText.Measure(bad, 30, false), 0.0f);
}

// ---- pictures and their cache

class TextPictureTest : public ::testing::Test {
  protected:
    void SetUp() override {
        FontLanguage::Set("en");
        mSurface = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        mRenderer = SDL_CreateSoftwareRenderer(mSurface);
        mText = std::make_unique<SdlTextRenderer>(mRenderer, TestFonts());
    }
    void TearDown() override {
        // The text renderer has to go first, while the SDL renderer that made its textures is
        // alive. The surface goes last, because the SDL renderer draws into it.
        mText.reset();
        SDL_DestroyRenderer(mRenderer);
        SDL_FreeSurface(mSurface);
    }
    static TextRequest Req(const char* text, int px = 30) {
        TextRequest r;
        r.text = text;
        r.pixelSize = px;
        return r;
    }
    SDL_Surface* mSurface = nullptr;
    SDL_Renderer* mRenderer = nullptr;
    std::unique_ptr<SdlTextRenderer> mText;
};

TEST_F(TextPictureTest, SameTextIsOnePictureWhateverItsColour) {
    TextImage a;
    TextImage b;
    ASSERT_TRUE(mText->Rasterize(Req("Best"), &a));
    mText->BeginFrame();
    ASSERT_TRUE(mText->Rasterize(Req("Best"), &b));
    // The same texture pointer after BeginFrame means that the picture was kept from one frame to
    // the next.
    EXPECT_EQ(a.fill, b.fill);
    EXPECT_EQ(mText->PicturesMade(), 1u);
    TextImage c;
    // The pixel size is part of what tells pictures apart: 31 instead of 30 makes a second one.
    ASSERT_TRUE(mText->Rasterize(Req("Best", 31), &c));
    EXPECT_NE(c.fill, a.fill);
    EXPECT_GT(c.width, 0);
    EXPECT_EQ(mText->PicturesMade(), 2u);
    TextImage none;
    EXPECT_FALSE(mText->Rasterize(Req(""), &none));
    EXPECT_EQ(none.fill, nullptr);
}

TEST_F(TextPictureTest, WrappedPictureStacksItsLines) {
    TextRequest one = Req("one two three four five six");
    TextImage flat;
    ASSERT_TRUE(mText->Rasterize(one, &flat));
    TextRequest wrapped = one;
    wrapped.wrapWidth = 120;
    TextImage tall;
    ASSERT_TRUE(mText->Rasterize(wrapped, &tall));
    EXPECT_LE(tall.width, 120);
    // At a width of 120 the text needs at least three lines. Two pixels of difference from three
    // single pictures are allowed.
    EXPECT_GE(tall.height, 3 * flat.height - 2);
    wrapped.lineSpacing = 1.5f;
    TextImage taller;
    ASSERT_TRUE(mText->Rasterize(wrapped, &taller));
    EXPECT_GT(taller.height, tall.height + flat.height);
    TextRequest ringed = one;
    ringed.outline = 3;
    TextImage ring;
    ASSERT_TRUE(mText->Rasterize(ringed, &ring));
    ASSERT_NE(ring.outline, nullptr);
    int rw = 0;
    int rh = 0;
    SDL_QueryTexture(static_cast<SDL_Texture*>(ring.outline), nullptr, nullptr, &rw, &rh);
    // The ring reaches 3 pixels beyond the letters on each side, so its texture is 3 + 3 = 6
    // larger both ways, while width and height in the TextImage leave the ring out.
    EXPECT_EQ(rw, ring.width + 6);
    EXPECT_EQ(rh, ring.height + 6);
}

TEST_F(TextPictureTest, CacheStaysWithinItsBoundButKeepsTheLastFramesPictures) {
    std::vector<std::string> texts;
    // Twice as many texts as the cache may hold, so that the early ones must be evicted.
    for (size_t i = 0; i < SdlTextRenderer::kMaxPictures * 2; ++i) {
        texts.push_back("text number " + std::to_string(i));
    }
    for (size_t i = 0; i < texts.size(); ++i) {
        TextImage img;
        ASSERT_TRUE(mText->Rasterize(Req(texts[i].c_str()), &img));
        if (i % 16 == 15) {
            mText->BeginFrame();
            // One round draws 16 texts. That many pictures may stand above the bound, because
            // those of the frame just finished are kept.
            EXPECT_LE(mText->CachedPictures(), SdlTextRenderer::kMaxPictures + 16);
        }
    }
    // What the frame before drew is still there (a hit makes no new picture).
    size_t made = mText->PicturesMade();
    TextImage img;
    ASSERT_TRUE(mText->Rasterize(Req(texts.back().c_str()), &img));
    EXPECT_EQ(mText->PicturesMade(), made);
    // An old one was evicted and is made again.
    ASSERT_TRUE(mText->Rasterize(Req(texts.front().c_str()), &img));
    EXPECT_EQ(mText->PicturesMade(), made + 1);
}

TEST_F(TextPictureTest, RendererInstallsTheRealMeasure) {
    Text t;
    t.text = "Hello";
    t.fontSize = 40;
    float estimate = t.PreferredWidth();
    {
        // The renderer lives only in this block: its constructor puts the real measure in place
        // for Text, and its end brings the estimate back.
        SdlRenderer r(mRenderer, TestFonts());
        float real = t.PreferredWidth();
        EXPECT_FLOAT_EQ(real, r.Texts().Measure("Hello", 40, false));
        EXPECT_NE(real, estimate);
    }
    EXPECT_FLOAT_EQ(t.PreferredWidth(), estimate) << "the measure goes with its renderer";
}

}  // namespace
}  // namespace engine
