/*
 * Checks how JSON templates become node trees and how those trees are copied into the world. A
 * text goes through TemplateReader::Parse, which needs the component types registered beforehand,
 * and gives a prototype that stays outside the world; Instantiate then copies the prototype under
 * a parent, and behaviours wake if that parent is live and active. Broken structure rejects the
 * whole text, while a field of the wrong type or range only keeps its default. The fixture
 * registers the types before each test and removes the asset lookup afterwards, because both are
 * shared static state.
 */
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "engine/scene/Assets.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Graphic.h"
#include "engine/scene/ParticleBurst.h"
#include "engine/scene/TemplateReader.h"
#include "engine/scene/World.h"
#include "tests/engine/EngineTest.h"
#include "tests/engine/Recorder.h"

namespace engine {
namespace {

using testing::Comp;
using testing::EngineTest;
using testing::Events;
using testing::EventsOf;
using testing::Must;
using testing::Recorder;
using Strings = std::vector<std::string>;

// Sample shared by several tests. It covers a component on the top node, a stretched child,
// colours both as text and as a list, and a child that is switched off.
constexpr const char* kPanel = R"({
  "name": "Panel", "size": [400, 300],
  "components": [{"type": "CanvasGroup", "alpha": 0.5, "blocksRaycasts": false}],
  "children": [
    {"name": "Icon", "pos": [10, 20], "scale": [2, 3], "rot": 45, "pivot": [0, 1],
     "anchorMin": [0, 0], "anchorMax": [1, 1],
     "components": [{"type": "Image", "sprite": "Block_2", "color": "#FF000080", "raycast": false}]},
    {"name": "Label",
     "components": [{"type": "Text", "text": "Hello", "fontSize": 50, "alignment": "UpperLeft",
                     "color": [0, 1, 0]}]},
    {"name": "Ok", "active": false,
     "components": [{"type": "Image"}, {"type": "Button", "interactable": false},
                    {"type": "Recorder"}]}
  ]
})";

// Fixture for the template tests, including the table of rejected texts that derives from it.
class TemplateTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        ComponentRegistry::RegisterEngineComponents();
        // The recorder is a test type and not among the engine's own, so templates that name
        // "Recorder" fail to parse without this line.
        ComponentRegistry::Register<Recorder>("Recorder");
        Events().clear();
    }
    void TearDown() override {
        // The lookup is static and may hold a lambda with a sprite of the finished test; without
        // the reset it would carry over to the next one.
        Assets::SetLookup(nullptr);
        EngineTest::TearDown();
    }
    // Parses a text that should be valid and shows the parser's reason if it isn't. ASSERT macros
    // need a function that returns void, so this one only expects: the result can still be null,
    // and callers may have to check it.
    static std::unique_ptr<Node> ParseOk(const char* json) {
        std::string err;
        auto n = TemplateReader::Parse(json, &err);
        EXPECT_NE(n, nullptr) << err;
        return n;
    }
};

TEST_F(TemplateTest, ReadsNodesAndComponents) {
    auto panel = ParseOk(kPanel);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Name(), "Panel");
    EXPECT_EQ(panel->Size(), (Vec2{400, 300}));
    auto* group = panel->GetComponent<CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_FLOAT_EQ(group->alpha, 0.5f);
    EXPECT_FALSE(group->blocksRaycasts);
    // The text doesn't mention this field, so it keeps its default.
    EXPECT_TRUE(group->interactable);

    Node* icon = panel->Find("Icon");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->AnchoredPosition(), (Vec2{10, 20}));
    // The text gives only two numbers; z stays 1.
    EXPECT_EQ(icon->LocalScale(), (Vec3{2, 3, 1}));
    EXPECT_FLOAT_EQ(icon->LocalRotation(), 45);
    EXPECT_EQ(icon->Pivot(), (Vec2{0, 1}));
    EXPECT_EQ(icon->AnchorMax(), (Vec2{1, 1}));
    auto* image = icon->GetComponent<Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->SpriteName(), "Block_2");
    // The last two digits of "#FF000080" are the opacity, 80 hex or 128.
    EXPECT_EQ(image->color, Color::FromBytes(255, 0, 0, 128));
    EXPECT_FALSE(image->raycastTarget);

    auto* text = &Comp<Text>(panel->Find("Label"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text, "Hello");
    EXPECT_EQ(text->fontSize, 50);
    EXPECT_EQ(text->alignment, TextAnchor::UpperLeft);
    // Three numbers give an opaque colour, with the opacity filled in as 1.
    EXPECT_EQ(text->color, (Color{0, 1, 0, 1}));
    EXPECT_FALSE(text->raycastTarget) << "texts do not catch touches unless asked";

    Node* ok = panel->Find("Ok");
    ASSERT_NE(ok, nullptr);
    EXPECT_FALSE(ok->ActiveSelf());
    ASSERT_NE(ok->GetComponent<Button>(), nullptr);
    EXPECT_FALSE(Comp<Button>(ok).interactable);
    EXPECT_TRUE(Comp<Image>(ok).raycastTarget);
    // The Recorder on "Ok" exists by now, but Awake waits until its node is in the world and
    // active.
    EXPECT_TRUE(Events().empty()) << "a parsed template is not in the world";
}

struct BadTemplate {
    const char* label;
    // A std::string and not a literal, because the too_deep text is built at run time.
    std::string json;
};

void PrintTo(const BadTemplate& c, std::ostream* os) {
    // Keeps the output short: the too_deep text has 200 * 16 + 2 = 3202 characters.
    constexpr size_t kShown = 60;
    *os << "template " << c.json.substr(0, kShown) << (c.json.size() > kShown ? "..." : "");
}

class TemplateRejects : public TemplateTest, public ::testing::WithParamInterface<BadTemplate> {};

// Parses twice, once with a place for the reason and once without, since the error pointer is
// optional.
TEST_P(TemplateRejects, WithAReasonAndWithoutCrashing) {
    std::string err;
    auto n = TemplateReader::Parse(GetParam().json, &err);
    EXPECT_EQ(n, nullptr);
    EXPECT_FALSE(err.empty()) << "the reason goes into the bundle's error list";
    EXPECT_EQ(TemplateReader::Parse(GetParam().json, nullptr), nullptr)
        << "no error holder: no crash";
}

// Builds valid JSON in which only the depth can be the reason for a refusal. Nested(0) is "{}",
// and Nested(1) is {"children": [{}]}.
std::string Nested(int depth) {
    std::string s;
    for (int i = 0; i < depth; ++i) {
        s += R"({"children": [)";
    }
    s += "{}";
    for (int i = 0; i < depth; ++i) {
        s += "]}";
    }
    return s;
}

// The cases cover texts that aren't complete JSON, a top level that isn't an object, lists of the
// wrong kind, and components without a known type. One bad component two levels down is enough to
// reject the whole tree.
INSTANTIATE_TEST_SUITE_P(
    Texts, TemplateRejects,
    ::testing::Values(BadTemplate{"empty", ""}, BadTemplate{"cut_off", R"({"name": "a")"},
                      BadTemplate{"array", "[]"}, BadTemplate{"number", "42"},
                      BadTemplate{"children_not_array", R"({"children": 5})"},
                      BadTemplate{"child_not_object", R"({"children": [5]})"},
                      BadTemplate{"components_not_array", R"({"components": {}})"},
                      BadTemplate{"unknown_type", R"({"components": [{"type": "Nope"}]})"},
                      BadTemplate{"type_missing", R"({"components": [{}]})"},
                      BadTemplate{"type_not_text", R"({"components": [{"type": 7}]})"},
                      BadTemplate{
                          "unknown_type_deep",
                          R"({"children": [{"children": [{"components": [{"type": "X"}]}]}]})"},
                      BadTemplate{"too_deep", Nested(200)}),
    [](const auto& p) { return std::string(p.param.label); });

// The opposite of the rejects above: the structure is sound, so the tree is built and only the bad
// fields are skipped. The numbers are valid as doubles but too large for the field: 1e39 is above
// the largest float, about 3.4e38, and -1e20 doesn't fit an int.
TEST_F(TemplateTest, MistypedAndOutOfRangeFieldsKeepTheirDefaults) {
    auto n = ParseOk(R"({"name": 5, "pos": "x", "size": [1e300, 20], "rot": -1e300,
        "components": [{"type": "Text", "fontSize": 1e300, "text": 7, "lineSpacing": 1e39},
                       {"type": "Image", "color": "#12", "fillOrigin": -1e20, "fillAmount": "half"}]})");
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->Name(), "Node");
    EXPECT_EQ(n->AnchoredPosition(), (Vec2{0, 0}));
    // The pair is taken or left as a whole: the valid 20 is dropped together with the 1e300.
    EXPECT_EQ(n->SizeDelta(), (Vec2{100, 100})) << "a size that a float cannot hold is ignored";
    EXPECT_FLOAT_EQ(n->LocalRotation(), 0);
    auto* t = n->GetComponent<Text>();
    EXPECT_EQ(t->fontSize, 40);
    EXPECT_EQ(t->text, "");
    EXPECT_FLOAT_EQ(t->lineSpacing, 1.0f);
    auto* img = n->GetComponent<Image>();
    EXPECT_EQ(img->color, Color{});
    EXPECT_EQ(img->fillOrigin, 0);
    EXPECT_FLOAT_EQ(img->fillAmount, 1.0f);
}

TEST_F(TemplateTest, InstantiateMakesAnIndependentCopy) {
    Template tpl;
    tpl.SetName("Panel");
    tpl.prototype = ParseOk(kPanel);
    int protoClicks = 0;
    // Added before the copy is made; otherwise the test couldn't tell whether listeners are copied
    // along.
    Comp<Button>(tpl.prototype->Find("Ok")).AddListener([&] { ++protoClicks; });

    Node* root = World::Get().CreateRoot("root");
    Node* copy = Instantiate(&tpl, root);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Parent(), root);
    EXPECT_NE(copy, tpl.prototype.get());

    // Changes the copy at several levels, its own name, its children's components, a flag and the
    // child list, so that anything still shared would show in the prototype below.
    copy->SetName("Changed");
    Must(copy->Find("Icon")).SetLocalPosition({-50, -50, 0});
    Comp<Image>(copy->Find("Icon")).color = Color{0, 0, 1, 1};
    Comp<Image>(copy->Find("Icon")).SetSpriteByName("Other");
    Comp<Text>(copy->Find("Label")).text = "Bye";
    Comp<CanvasGroup>(copy).alpha = 0.0f;
    Must(copy->Find("Ok")).SetActive(true);
    copy->CreateChild("Extra");

    const Node* proto = tpl.prototype.get();
    EXPECT_EQ(proto->Name(), "Panel");
    EXPECT_EQ(proto->ChildCount(), 3u);
    EXPECT_EQ(Must(proto->Find("Icon")).AnchoredPosition(), (Vec2{10, 20}));
    EXPECT_EQ(Comp<Image>(proto->Find("Icon")).color, Color::FromBytes(255, 0, 0, 128));
    EXPECT_EQ(Comp<Image>(proto->Find("Icon")).SpriteName(), "Block_2");
    EXPECT_EQ(Comp<Text>(proto->Find("Label")).text, "Hello");
    EXPECT_FLOAT_EQ(Comp<CanvasGroup>(proto).alpha, 0.5f);
    EXPECT_FALSE(Must(proto->Find("Ok")).ActiveSelf());

    auto* button = &Comp<Button>(copy->Find("Ok"));
    EXPECT_FALSE(button->interactable) << "fields are copied";
    int copyClicks = 0;
    // Click called from code runs the listeners even though the button isn't interactable, as the
    // count after the second click shows.
    button->Click();
    EXPECT_EQ(protoClicks, 0) << "listeners belong to the prototype, not to its copies";
    button->AddListener([&] { ++copyClicks; });
    button->Click();
    EXPECT_EQ(copyClicks, 1);
    EXPECT_EQ(protoClicks, 0);
}

TEST_F(TemplateTest, InstantiatedBehavioursWakeOnlyInTheWorld) {
    Template tpl;
    tpl.prototype = ParseOk(R"({"name": "T", "components": [{"type": "Recorder"}]})");
    Node* root = World::Get().CreateRoot("root");
    Node* hidden = root->CreateChild("hidden");
    // Switched off before the copy is made, so the second instance starts under an inactive
    // parent.
    hidden->SetActive(false);

    Instantiate(&tpl, root);
    // Awake and OnEnable run inside Instantiate, before any frame; Start waits for the next frame.
    EXPECT_EQ(Events(), (Strings{"r:Awake", "r:OnEnable"}));
    Events().clear();
    Node* second = Instantiate(&tpl, hidden);
    EXPECT_TRUE(Events().empty()) << "under an inactive parent nothing wakes";
    Frames(1);
    // One Start and one Update, both from the first copy; the second is still asleep.
    EXPECT_EQ(Events(), (Strings{"r:Start", "r:Update"}));
    Events().clear();
    // Switching the parent on wakes the second copy on the spot, with the same pair of events as
    // the first.
    hidden->SetActive(true);
    EXPECT_EQ(Events(), (Strings{"r:Awake", "r:OnEnable"}));
    EXPECT_EQ(Comp<Recorder>(second).GetNode(), second);
}

// Three ways to have nothing to do: no template, a template without a prototype, and no parent.
// Each gives null, and root stays without children.
TEST_F(TemplateTest, InstantiateWithoutTemplateOrParentGivesNone) {
    Node* root = World::Get().CreateRoot("root");
    EXPECT_EQ(Instantiate(nullptr, root), nullptr);
    EXPECT_TRUE(Log::CapturedContains("Instantiate: missing template"));
    Template empty;
    EXPECT_EQ(Instantiate(&empty, root), nullptr);
    Template tpl;
    tpl.SetName("T");
    tpl.prototype = ParseOk(R"({"name": "T"})");
    EXPECT_EQ(Instantiate(&tpl, nullptr), nullptr);
    EXPECT_EQ(root->ChildCount(), 0u);
}

TEST_F(TemplateTest, ImagesFindTheirSpritesByNameWhenTheyJoinTheWorld) {
    auto sprite = std::make_shared<Sprite>();
    sprite->SetName("Block_2");
    // The lambda holds the shared pointer, so the sprite lives as long as the lookup is set. The
    // return type is spelled out because the lookup deals in Asset, not Sprite.
    Assets::SetLookup([sprite](const std::string& name) -> std::shared_ptr<Asset> {
        return name == "Block_2" ? sprite : nullptr;
    });
    Template tpl;
    tpl.prototype = ParseOk(kPanel);
    // The lookup is in place before the copy joins the world, as that is when the image turns its
    // sprite name into a sprite.
    Node* copy = Instantiate(&tpl, World::Get().CreateRoot("root"));
    auto* image = &Comp<Image>(copy->Find("Icon"));
    EXPECT_EQ(image->GetSprite(), sprite.get());
    // In the world the name is looked up at once. A miss clears the old sprite and logs the name.
    image->SetSpriteByName("Block_missing");
    EXPECT_EQ(image->GetSprite(), nullptr);
    EXPECT_TRUE(Log::CapturedContains("Missing sprite: Block_missing"));
}

TEST_F(TemplateTest, ParticleBurstReadsItsTuningAndPlaysOnEnable) {
    Template tpl;
    tpl.prototype = ParseOk(R"({"name": "Fx", "components": [{"type": "ParticleBurst",
        "count": 5000, "lifeMin": 0.1, "lifeMax": 0.2, "duration": 0.3, "gravity": 0}]})");
    auto* proto = tpl.prototype->GetComponent<ParticleBurst>();
    ASSERT_NE(proto, nullptr);
    EXPECT_EQ(proto->count, 1000) << "the count is capped";
    // The prototype is outside the world, so nothing has enabled it; the copy below starts on
    // joining.
    EXPECT_FALSE(proto->IsPlaying());
    Node* fx = Instantiate(&tpl, World::Get().CreateRoot("root"));
    auto* burst = &Comp<ParticleBurst>(fx);
    EXPECT_TRUE(burst->IsPlaying());
    // The whole burst is there as soon as it is enabled, before the first frame, and the capped
    // count applies.
    EXPECT_EQ(burst->Particles().size(), 1000u);
    Frames(10);  // 0.17 s: every particle (life <= 0.2) is alive or just gone
    EXPECT_TRUE(burst->IsPlaying());
    Frames(10);  // 0.33 s: past the duration and every life
    EXPECT_FALSE(burst->IsPlaying());
    EXPECT_TRUE(burst->Particles().empty());
}

}  // namespace
}  // namespace engine
