// The privacy web view's component: its receiver path and platform tools, and the page's
// messages, which run only the actions registered under their names.
#include "services/WebViewTools.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "ServicesFixture.h"
#include "engine/scene/World.h"

namespace {

using Args = std::vector<std::optional<std::string>>;

// Fixture that builds the UICanvas/SettingUI node with the component on it and registers two
// recording actions. Each run of a recording action appends to both mRan and mArgs, so equal
// indexes in the two lists belong to the same run.
class WebViewToolsTest : public ServicesFixture {
  protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        engine::Node* canvas = engine::World::Get().CreateRoot("UICanvas");
        mRoot = canvas->CreateChild("SettingUI");
        mTools = mRoot->AddComponent<WebViewTools>();
        for (const char* name : {"DeletePlayerData", "OpenEmail"}) {
            // The name is captured by value because the loop variable ends with each round. The
            // pointer itself stays valid, since it points at a string literal.
            WebViewTools::RegistJsInterfaceAction(name, [this, name](const auto& arg) {
                // Recording comes before the throw, so a failing action still counts as having
                // run. The "OpenEmail?throw" case relies on this order.
                mRan.push_back(name);
                mArgs.push_back(arg);
                if (arg == std::optional<std::string>("throw")) {
                    throw std::runtime_error("action failed");
                }
            });
        }
        Frames(1);  // the component starts
    }
    // A message of the page, delivered to the dialog's root by its path.
    void Page(const std::string& method, std::optional<std::string> msg) {
        // Pushing queues the message and dispatching delivers it within this call, so a test can
        // check the effects as soon as Page returns.
        engine::RecordingBackend::PushCallback("UICanvas/SettingUI", method, std::move(msg));
        engine::NativeBridge::DispatchAnswers();
    }
    static bool WrongLogged(const std::string& msg) {
        // The escaped bytes are a single non-ASCII character in UTF-8, so a pattern written with a
        // plain colon would not match this log line. The last escape ends before the W, which is
        // not a hex digit.
        return engine::Log::CapturedContains("WebViewTools\xEF\xBC\x9AWrong JS Msg [" + msg + "]");
    }

    engine::Node* mRoot = nullptr;
    WebViewTools* mTools = nullptr;
    std::vector<std::string> mRan;
    Args mArgs;
};

TEST_F(WebViewToolsTest, StartRegistersTheRootsPathWithTheWebViewObject) {
    EXPECT_EQ(mTools->ReceiverPath(), "UICanvas/SettingUI");
    ASSERT_NE(mTools->viewTools, nullptr);
    auto made = mRec->CallsOf(engine::RecordingBackend::kNew);
    // Must be exactly one: its object is compared below with the one closeHtml is called on, which
    // shows that a single web view serves the whole life of the component.
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].className, "com.varnholt.privacywebtools.WebViewTools");
    EXPECT_TRUE(made[0].args.empty()) << "made without arguments";
    EXPECT_EQ(ArgsOf("registerReceiverPath"),
              (std::vector<std::vector<std::string>>{{"text:UICanvas/SettingUI"}}));
    mTools->OpenPrivacyWeb("#", "0", "#", "#");
    mTools->CloseHtml();
    EXPECT_EQ(ArgsOf("openPrivacyWeb"),
              (std::vector<std::vector<std::string>>{{"text:#", "text:0", "text:#", "text:#"}}));
    EXPECT_EQ(mRec->CountOf("closeHtml"), 1u);
    EXPECT_EQ(mRec->CallsOf("closeHtml")[0].object, made[0].object);
}

struct PageCase {
    const char* name;
    const char* method;
    // No value and an empty text are different inputs here, and the same holds in args:
    // "OpenEmail" hands the action no argument, while "OpenEmail?" hands it an empty one.
    std::optional<std::string> msg;
    std::vector<std::string> ran;
    Args args;
    bool wrong;  // logged as a wrong message
};
void PrintTo(const PageCase& c, std::ostream* os) {
    *os << c.name;
}

class PageMessage : public WebViewToolsTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(PageMessage, RunsOnlyTheActionItNames) {
    const PageCase& c = GetParam();
    mRoot->SetActive(false);  // the page covers the game: the dialog may well be hidden
    Page(c.method, c.msg);
    EXPECT_EQ(mRan, c.ran);
    EXPECT_EQ(mArgs, c.args);
    // The log shows the message in its printable form, so the expected text takes the same
    // conversion. A missing message is looked up as an empty one.
    EXPECT_EQ(WrongLogged(engine::NativeBridge::Printable(c.msg.value_or(""))), c.wrong);
    // The two calls allowed are those made at start: the creation of the web view object and the
    // registration of its receiver path.
    EXPECT_TRUE(mRec->Calls().size() <= 2u) << "a message makes no native call of its own";
}

// The name ends at the first question mark and the rest is the argument, later question marks
// included: "OpenEmail?a?b=c" runs OpenEmail with "a?b=c". An action that throws both appears in
// ran and is logged as a wrong message.
INSTANTIATE_TEST_SUITE_P(
    Messages, PageMessage,
    ::testing::Values(
        PageCase{"DeleteWithItsArgument",
                 "OnJsCall",
                 "DeletePlayerData?x",
                 {"DeletePlayerData"},
                 {"x"},
                 false},
        PageCase{
            "ArgumentRunsToTheEnd", "OnJsCall", "OpenEmail?a?b=c", {"OpenEmail"}, {"a?b=c"}, false},
        PageCase{
            "BareNameHasNoArgument", "OnJsCall", "OpenEmail", {"OpenEmail"}, {std::nullopt}, false},
        PageCase{"EmptyArgument", "OnJsCall", "OpenEmail?", {"OpenEmail"}, {""}, false},
        PageCase{"NoName", "OnJsCall", "?DeletePlayerData", {}, {}, true},
        PageCase{"EmptyMessage", "OnJsCall", "", {}, {}, true},
        PageCase{"NoMessageAtAll", "OnJsCall", std::nullopt, {}, {}, true},
        PageCase{"UnknownName", "OnJsCall", "FormatDisk?all", {}, {}, true},
        PageCase{"NamesAreExact", "OnJsCall", "openemail", {}, {}, true},
        PageCase{"NoActionForTheWebState", "OnJsCall", "OpenWebSate?1", {}, {}, true},
        PageCase{
            "FailingActionIsLogged", "OnJsCall", "OpenEmail?throw", {"OpenEmail"}, {"throw"}, true},
        PageCase{"HugeArgumentIsPassedAndCutInTheLog",
                 "OnJsCall",
                 "DeletePlayerData?" + std::string(100000, 'x'),
                 {"DeletePlayerData"},
                 {std::string(100000, 'x')},
                 false},
        PageCase{"DirectDelete", "DeletePlayerData", "y", {"DeletePlayerData"}, {"y"}, false},
        PageCase{"DirectMail", "OpenEmail", std::nullopt, {"OpenEmail"}, {std::nullopt}, false},
        PageCase{"DirectWebStateIsOnlyLogged", "OpenWebSate", "state", {}, {}, false}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(WebViewToolsTest, EachMessageIsLoggedAsTheNativeSideSentIt) {
    Page("OnJsCall", "OpenEmail?line\nbreak");
    Page("OpenWebSate", "s");
    Page("DeletePlayerData", "d");
    Page("OpenEmail", "m");
    // The doubled backslash makes the expected text a literal \x0a: the line break arrives in the
    // log as an escape, so one message cannot spread over two log lines.
    EXPECT_TRUE(engine::Log::CapturedContains("WebViewTools:OnJsCall:OpenEmail?line\\x0abreak"));
    EXPECT_TRUE(engine::Log::CapturedContains("WebViewTools:open web state:s"));
    EXPECT_TRUE(engine::Log::CapturedContains("WebViewTools:Delete Player Data:d"));
    EXPECT_TRUE(engine::Log::CapturedContains("WebViewTools:openEmail:m"));
    Page("Start", "x");  // not a message of the page
    EXPECT_TRUE(engine::Log::CapturedContains("has no method Start"));
}

TEST_F(WebViewToolsTest, RegisteringANameAgainReplacesItsActionAndTheTableGoesWithTheView) {
    int second = 0;
    // The action keeps a reference to the local counter. The node is destroyed further down, while
    // the counter still exists, and the table is emptied with it.
    WebViewTools::RegistJsInterfaceAction("OpenEmail", [&](const auto&) { ++second; });
    Page("OnJsCall", "OpenEmail");
    EXPECT_TRUE(mRan.empty());
    EXPECT_EQ(second, 1);
    engine::Node::Destroy(mRoot);
    // The check waits for a frame after Destroy, so that the removal of the node and its component
    // has been carried out.
    Frames(1);
    EXPECT_FALSE(WebViewTools::HasAction("OpenEmail"))
        << "no action outlives the screen it reaches";
}

}  // namespace
