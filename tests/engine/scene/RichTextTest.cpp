// Texts with markup: the colour form that shows, the link form that says where links go,
// and a text with links that reports the target of the span a finger taps.
#include "engine/scene/RichText.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/scene/Graphic.h"
#include "engine/scene/LinkText.h"
#include "engine/scene/World.h"
#include "tests/engine/EngineTest.h"

namespace engine {
namespace {

using testing::EngineTest;

const Color kBlue = Color::FromBytes(0, 0, 255);
const Color kRed = Color::FromBytes(255, 0, 0);

// One markup text with what should show of it. The runs count characters of the visible text, not
// of the markup, and the end is exclusive: in "our Privacy Policy." the span of 14 characters is 4
// to 18.
struct ColorCase {
    const char* name;
    std::string markup;
    std::string visible;
    std::vector<TextRun> runs;
};
void PrintTo(const ColorCase& c, std::ostream* os) {
    *os << c.name;
}

class ColorForm : public ::testing::TestWithParam<ColorCase> {};

// The size check is fatal because the loop indexes both lists by the same i.
TEST_P(ColorForm, ShowsTheTextWithoutItsTagsAndColoursItsSpans) {
    std::string visible;
    std::vector<TextRun> runs;
    ParseColorTags(GetParam().markup, &visible, &runs);
    EXPECT_EQ(visible, GetParam().visible);
    ASSERT_EQ(runs.size(), GetParam().runs.size());
    for (size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i], GetParam().runs[i]) << "run " << i;
    }
}

// A closing tag goes back to the colour around it, so InnerColourWins gives three runs, blue, red
// and blue again. Anything that isn't a complete, well-formed colour tag stays visible, and so
// does a closing tag without an opened colour. Eight hex digits carry the opacity last: 80 is 128
// of 255.
INSTANTIATE_TEST_SUITE_P(
    Markup, ColorForm,
    ::testing::Values(
        ColorCase{"Plain", "read our policy", "read our policy", {}},
        ColorCase{"OneSpan",
                  "our <color=#0000FF>Privacy Policy</color>.",
                  "our Privacy Policy.",
                  {{4, 18, kBlue, true, false}}},
        ColorCase{"TwoSpans",
                  "<color=#0000FF>A</color> and <color=#FF0000>B</color>",
                  "A and B",
                  {{0, 1, kBlue, true, false}, {6, 7, kRed, true, false}}},
        ColorCase{
            "InnerColourWins",
            "<color=#0000FF>a<color=#FF0000>b</color>c</color>",
            "abc",
            {{0, 1, kBlue, true, false}, {1, 2, kRed, true, false}, {2, 3, kBlue, true, false}}},
        ColorCase{"WithOpacity",
                  "<color=#0000FF80>x</color>",
                  "x",
                  {{0, 1, Color::FromBytes(0, 0, 255, 128), true, false}}},
        ColorCase{
            "LeftOpenColoursTheRest", "a <color=#0000FF>bc", "a bc", {{2, 4, kBlue, true, false}}},
        ColorCase{"StrayCloseIsText", "a</color>b", "a</color>b", {}},
        ColorCase{"MalformedColourIsText", "<color=blue>x</color>", "<color=blue>x</color>", {}},
        ColorCase{"OtherTagsAreText", "1 < 2 <b>bold</b>", "1 < 2 <b>bold</b>", {}},
        ColorCase{"UnfinishedTagIsText", "x <color=#0000FF", "x <color=#0000FF", {}}),
    [](const auto& p) { return std::string(p.param.name); });

// Only the links come back; the text between them is dropped. The last link is never closed, so it
// doesn't count and two remain. The target runs up to the closing bracket, and an equals sign
// inside it belongs to it.
TEST(LinkForm, GivesEachLinksLabelAndTarget) {
    auto links = ParseLinkTags(
        " read our <link=https://a.example/p?x=1>PrivacyPolicy</link> and "
        "<link=terms>TermsofService</link>. <link=x>broken");
    ASSERT_EQ(links.size(), 2u);
    EXPECT_EQ(links[0].label, "PrivacyPolicy");
    EXPECT_EQ(links[0].target, "https://a.example/p?x=1");
    EXPECT_EQ(links[1].label, "TermsofService");
    EXPECT_EQ(links[1].target, "terms");
    EXPECT_TRUE(ParseLinkTags("no links <color=#0000FF>here</color>").empty());
    EXPECT_TRUE(ParseLinkTags("<link=a><link=b>x</link>").empty()) << "no nested links";
}

// The coloured span 2 to 8 and the underline 5 to 12 overlap in a text of 10 characters. The
// result is cut at each border: 2 to 5 coloured, 5 to 8 both, and 8 to 10 underlined only.
// Characters 0 to 2 have neither, so they get no run.
TEST(Underlines, SplitTheColouredSpansWhereTheyStartAndEnd) {
    std::vector<TextRun> colored = {{2, 8, kBlue, true, false}};
    auto runs = MergeUnderlines(colored, {{5, 12}}, 10);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0], (TextRun{2, 5, kBlue, true, false}));
    EXPECT_EQ(runs[1], (TextRun{5, 8, kBlue, true, true}));
    EXPECT_EQ(runs[2], (TextRun{8, 10, {}, false, true})) << "clipped to the text";
}

// ---------------------------------------------------------------- the text with links

const char* kSentence =
    " To continue playing, we need your confirmation of reading our <color=#0000FF>Privacy "
    "Policy</color> and agreeing with Varnholt's <color=#0000FF>Terms of Service</color>.";
// The link form of the same sentence. Its labels are written without blanks, so "PrivacyPolicy"
// has to match the coloured "Privacy Policy" with the blanks left out.
const char* kLinks =
    " To continue playing, we need your confirmation of reading our "
    "<link=https://privacy.example>PrivacyPolicy</link> and agreeing with Varnholt's "
    "<link=https://terms.example>TermsofService</link>.";

// Sets up one canvas with a text node that carries both a Text and a LinkText, and collects the
// reported targets in mTapped in the order of the taps.
class LinkTextTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Set before the canvas is fitted, so that the fit and the later conversion from world to
        // screen work with the same screen size.
        Input::SetScreenSize(1080, 1920);
        mCanvas = World::Get().CreateRoot("UICanvas");
        mCanvas->AddComponent<Canvas>();
        Application::FitCanvases();
        Node* n = mCanvas->CreateChild("describeText");
        // With the pivot in the centre, local x runs from -390 to 390 and local y from -160 to
        // 160; the tests below rely on these bounds.
        n->SetSizeDelta({780, 320});
        n->SetAnchoredPosition({0, -100});
        mText = n->AddComponent<Text>();
        mText->richText = true;
        // Taps reach the text only when it is a raycast target.
        mText->raycastTarget = true;
        mText->fontSize = 44;
        mText->text = kSentence;
        mLinks = n->AddComponent<LinkText>();
        // The listener holds this, so it may only be called while the fixture lives.
        mLinks->AddListener([this](const std::string& t) { mTapped.push_back(t); });
    }

    // Taps a point given in the text node's local units.
    void TapLocal(Vec2 local) {
        // Goes from local to world to screen, because pointer events are given in screen
        // coordinates. Down and up get a frame each and share one point, which makes them a tap
        // and not a drag.
        Vec2 world = mText->GetNode()->WorldMatrix().Apply(local);
        Vec2 screen = Input::WorldToScreen({world.x, world.y, 0});
        Input::PushPointer(PointerPhase::Down, screen);
        Application::Frame();
        Input::PushPointer(PointerPhase::Up, screen);
        Application::Frame();
    }
    static Vec2 Centre(const TextBox& b) { return {(b.x0 + b.x1) * 0.5f, (b.y0 + b.y1) * 0.5f}; }

    // Plain pointers: the world owns the canvas, and the canvas owns the rest.
    Node* mCanvas = nullptr;
    Text* mText = nullptr;
    LinkText* mLinks = nullptr;
    std::vector<std::string> mTapped;
};

TEST_F(LinkTextTest, LinksMarkTheColouredSpansByTheirWordsAndAreUnderlined) {
    mLinks->SetLinkText(kLinks);
    // Called directly because no frame runs between setting the links and reading the result.
    mLinks->Rebuild();
    const std::string& visible = mText->VisibleText();
    ASSERT_EQ(mLinks->Links().size(), 2u);
    const auto& privacy = mLinks->Links()[0];
    const auto& terms = mLinks->Links()[1];
    EXPECT_EQ(visible.substr(privacy.begin, privacy.end - privacy.begin), "Privacy Policy");
    EXPECT_EQ(privacy.target, "https://privacy.example");
    EXPECT_EQ(visible.substr(terms.begin, terms.end - terms.begin), "Terms of Service");
    EXPECT_EQ(terms.target, "https://terms.example");
    EXPECT_EQ(visible.find('<'), std::string::npos) << "no tag shows";
    for (const TextRun& r : mText->Runs()) {
        EXPECT_TRUE(r.colored && r.underline) << "every linked span is blue and underlined";
        EXPECT_EQ(r.color, kBlue);
    }
    // Colour and underline cover the same characters, so merging them cuts nothing and one run is
    // left for each span.
    EXPECT_EQ(mText->Runs().size(), 2u);
}

TEST_F(LinkTextTest, ATapOnASpanReportsItsTargetAndElsewhereNothing) {
    mLinks->SetLinkText(kLinks);
    mLinks->Rebuild();
    auto privacy = mLinks->LinkBoxes(0);
    auto terms = mLinks->LinkBoxes(1);
    ASSERT_FALSE(privacy.empty());
    ASSERT_FALSE(terms.empty());
    for (const TextBox& b : privacy) {
        EXPECT_GT(b.x1, b.x0);
        // Half the width of 780, with one unit of slack for rounding.
        EXPECT_GE(b.x0, -390.0f - 1.0f) << "inside the text's rectangle";
        EXPECT_LE(b.x1, 390.0f + 1.0f);
    }
    // The second link is tapped first, so the expected order shows that the targets follow the
    // taps and not the order of the links. A link can have more than one box, hence back and
    // front.
    TapLocal(Centre(terms.back()));
    TapLocal(Centre(privacy.front()));
    TapLocal({-389.0f, 150.0f});  // the rectangle's corner, far from both spans
    EXPECT_EQ(mTapped,
              (std::vector<std::string>{"https://terms.example", "https://privacy.example"}));
}

TEST_F(LinkTextTest, ALinkThatMarksNoSpanIsLeftOutAndLogged) {
    // The first label matches no coloured span. It must not use one up or stop the search, so the
    // second link still finds its words and becomes the only entry.
    mLinks->SetLinkText("<link=a>NoSuchWords</link> <link=b>PrivacyPolicy</link>");
    mLinks->Rebuild();
    ASSERT_EQ(mLinks->Links().size(), 1u);
    EXPECT_EQ(mLinks->Links()[0].target, "b");
    EXPECT_TRUE(Log::CapturedContains("the link NoSuchWords marks no coloured span"));
    // A plain text has no coloured spans: nothing links, nothing is underlined.
    mText->richText = false;
    // The rebuild must also clear the links and runs left from the first one.
    mLinks->Rebuild();
    EXPECT_TRUE(mLinks->Links().empty());
    EXPECT_TRUE(mText->Runs().empty());
}

}  // namespace
}  // namespace engine
