// The consent-string report: decoding, the bit test by kind of consent screen, and the
// once-per-installation rule through the SDK's real consent answer.
#include "services/GDPRTcfTools.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <ostream>
#include <string>

#include "ServicesFixture.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "record/UserData.h"
#include "services/ServicesComponents.h"

namespace {

using json = nlohmann::json;

// A core string of `length` bits, all 0 but those listed.
std::string Bits(size_t length, std::initializer_list<int> ones) {
    // Every listed position must be below length, because the index is not checked.
    std::string bits(length, '0');
    for (int b : ones) {
        bits[static_cast<size_t>(b)] = '1';
    }
    return bits;
}

// Every tested bit of "Accept All" set, plus the kind bits asked for.
std::string AllTested(size_t length, bool high, bool low, int clear = -1) {
    // The length must be at least 186, since bit 185 is written unchecked. The tested positions
    // are 140, 152 to 161, 177, 178 and 180 to 185; 179 is left at 0 on purpose.
    std::string bits(length, '0');
    for (int b : {140, 177, 178}) {
        bits[static_cast<size_t>(b)] = '1';
    }
    for (int b = 152; b <= 161; ++b) {
        bits[static_cast<size_t>(b)] = '1';
    }
    for (int b = 180; b <= 185; ++b) {
        bits[static_cast<size_t>(b)] = '1';
    }
    // Bits 106 and 107 form the kind as a two-bit number, high bit first: false and true give kind
    // 1, true and false give kind 2.
    bits[106] = high ? '1' : '0';
    bits[107] = low ? '1' : '0';
    // Clearing comes last so that it wins over the bits set above; -1 clears nothing.
    if (clear >= 0) {
        bits[static_cast<size_t>(clear)] = '0';
    }
    return bits;
}

// The bits as the consent dialog stores them: URL-safe Base64 without padding, whole
// bytes (the last one filled with 0s), then a further segment after a '.'.
std::string Encode(const std::string& bits) {
    static const char* kAlphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
    std::string padded = bits;
    // The outer remainder keeps a whole number of bytes unchanged. 186 bits gain 6 zeros and
    // become 192, which is 32 characters; 256 bits gain none.
    padded.append((8 - padded.size() % 8) % 8, '0');
    std::string out;
    for (size_t i = 0; i < padded.size(); i += 6) {
        int v = 0;
        for (size_t k = 0; k < 6; ++k) {
            // Positions past the end count as 0, which fills the last character. 256 bits make 43
            // characters, the last holding 4 real bits and 2 zeros.
            v = v * 2 + (i + k < padded.size() && padded[i + k] == '1' ? 1 : 0);
        }
        out += kAlphabet[v];
    }
    return out + ".YAAAAAAAAAAA";
}

// One core string with the button it must report; firstZeroBit is -1 when no tested bit decided
// the result.
struct ChoiceCase {
    const char* name;
    std::string bits;
    std::string button;
    int firstZeroBit;
};
void PrintTo(const ChoiceCase& c, std::ostream* os) {
    *os << c.name;
}

class TcfChoice : public ::testing::TestWithParam<ChoiceCase> {};

// Evaluate is run on the raw bits and again after an encode and decode round trip, so bits added
// as byte padding must not change the button.
TEST_P(TcfChoice, TheKindAndTheTestedBitsGiveTheButton) {
    const ChoiceCase& c = GetParam();
    GDPRTcfTools::Choice got = GDPRTcfTools::Evaluate(c.bits);
    EXPECT_EQ(got.button, c.button);
    EXPECT_EQ(got.firstZeroBit, c.firstZeroBit);
    // And the same bits through the stored string's encoding.
    EXPECT_EQ(GDPRTcfTools::Evaluate(GDPRTcfTools::String2Unicode(Encode(c.bits))).button,
              c.button);
}

// Kind 1 is settled by bits 106 and 107 alone, so 108 bits suffice. The other kinds scan the
// tested bits upwards and stop at the first 0: in the last case the string is cut to 160 bits, yet
// the 0 at bit 153 is met before the missing bits 160 and 161 matter.
INSTANTIATE_TEST_SUITE_P(
    Kinds, TcfChoice,
    ::testing::Values(
        ChoiceCase{"KindOneContinuesWithNoOtherBit", Bits(256, {107}), "Continue", -1},
        ChoiceCase{"KindOneContinuesWhateverTheOtherBits", AllTested(256, false, true, 157),
                   "Continue", -1},
        ChoiceCase{"KindOneNeedsNoBitBeyond107", Bits(108, {107}), "Continue", -1},
        ChoiceCase{"KindZeroAllTestedAcceptsAll", AllTested(256, false, false), "Accept All", -1},
        ChoiceCase{"KindTwoAllTestedAcceptsAll", AllTested(256, true, false), "Accept All", -1},
        ChoiceCase{"KindThreeAllTestedAcceptsAll", AllTested(186, true, true), "Accept All", -1},
        ChoiceCase{"Bit179IsNotLookedAt", AllTested(256, false, false, 179), "Accept All", -1},
        ChoiceCase{"Bit140FirstConfirms", AllTested(256, false, false, 140), "Confirm choice", 140},
        ChoiceCase{"Bit157Confirms", AllTested(256, true, false, 157), "Confirm choice", 157},
        ChoiceCase{"Bit185LastConfirms", AllTested(256, true, true, 185), "Confirm choice", 185},
        ChoiceCase{"TheFirstZeroIsTheOneLogged", Bits(256, {}), "Confirm choice", 140},
        ChoiceCase{"AZeroBeforeTheEndNeedsNoMoreBits",
                   AllTested(186, false, false, 153).substr(0, 160), "Confirm choice", 153}),
    [](const auto& p) { return std::string(p.param.name); });

struct BadStringCase {
    const char* name;
    std::string tcf;
};
void PrintTo(const BadStringCase& c, std::ostream* os) {
    *os << c.name;
}

class TcfBadString : public ::testing::TestWithParam<BadStringCase> {};

// Decoding and evaluation are wrapped together, so either may be the one that throws.
TEST_P(TcfBadString, FailsRatherThanGuessing) {
    EXPECT_ANY_THROW(GDPRTcfTools::Evaluate(GDPRTcfTools::String2Unicode(GetParam().tcf)));
}

// "ALoneCharacterLeftOver" has 9 characters, and the ninth carries only 6 bits, too few for a
// byte. "EndsBeforeTheKind" pads 100 bits to 104, short of bit 106. "EndsBeforeATestedBit" keeps
// 28 characters, or 168 bits, so bits 140 and 152 to 161 pass and bit 177 is missing.
INSTANTIATE_TEST_SUITE_P(
    Strings, TcfBadString,
    ::testing::Values(BadStringCase{"NotBase64", "CP$AAAAPqAAAAA"},
                      BadStringCase{"ALoneCharacterLeftOver", "CPAAAAAPq"},
                      BadStringCase{"PaddingInside", "CP=AAAAA"},
                      BadStringCase{"NoCoreString", ".YAAAAAAAAAAA"},
                      BadStringCase{"EndsBeforeTheKind", Encode(Bits(100, {}))},
                      BadStringCase{"EndsBeforeATestedBit",
                                    Encode(AllTested(186, false, false)).substr(0, 28)},
                      BadStringCase{"Blank", " CPAAAAAPqAAAA"}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(TcfDecoding, UrlSafeCharactersAndPaddingAsTheStoredStringHasThem) {
    // "-_8" is "+/8=" in plain Base64: 0xFB 0xFF.
    EXPECT_EQ(GDPRTcfTools::String2Unicode("-_8"), "1111101111111111");
    // Only the part before the first '.' is decoded; the later segments need not be valid Base64.
    EXPECT_EQ(GDPRTcfTools::String2Unicode("-_8.ignored.too"), "1111101111111111");
    // AQ gives 000000 010000; the first 8 bits make the byte and the 4 left over are dropped.
    EXPECT_EQ(GDPRTcfTools::String2Unicode("AQ=="), "00000001");
    EXPECT_EQ(GDPRTcfTools::String2Unicode(""), "");
}

// ---------------------------------------------------------------- the report in the game

class ConsentReport : public ServicesFixture {
  protected:
    // The components are registered before one is created by name, and the node carries the name
    // that the callbacks are addressed to. The frame lets the component start, and Clear then
    // removes what that recorded.
    void SetUp() override {
        ServicesFixture::SetUp();
        RegisterServicesComponents();
        engine::Node* node = engine::World::Get().CreateRoot("MySdkTool", "Start");
        node->AttachComponent(engine::ComponentRegistry::Create("MySdkTool"));
        Frames(1);
        mRec->Clear();
    }

    void StoredString(const std::string& tcf) {
        mRec->Script(GDPRTcfTools::kGetTcfString, engine::BridgeResult{tcf});
    }
    // A pushed callback is delivered by the frame loop, so a frame has to run before its effects
    // can be checked.
    void Answer(const std::string& text) {
        engine::RecordingBackend::PushCallback("MySdkTool", "OnShowGDPRDialogCallBack", text);
        Frames(1);
    }
    // Reads the mark from the key-value store, which is kept apart from RuntimeParam and so
    // outlasts a reset of it.
    static int Sent() {
        return engine::KeyValueStore::Get().GetInt(UserData::KeyGDPRTcfHaveSend, 0);
    }
};

TEST_F(ConsentReport, IsSentOnceThroughTheEventChannelAndRemembered) {
    // Kind 0 with only bit 160 cleared: the scan passes 140 and 152 to 159, stops at 160 and
    // reports "Confirm choice".
    StoredString(Encode(AllTested(256, false, false, 160)));
    Answer("1#a#b");
    auto events = Events("gga_GDPR_TCF");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].second, json({{"button", "Confirm choice"}}));
    EXPECT_EQ(mRec->CallsOf(GDPRTcfTools::kGetTcfString).at(0).className,
              "com.varnholt.GDPRTcf.GDPRTcfTools");
    EXPECT_EQ(Sent(), 1);
    EXPECT_TRUE(engine::Log::CapturedContains("bit 160 is 0"));
    EXPECT_FALSE(engine::Log::CapturedContains("gga_GDPR_TCF,")) << "TGAEvent, not SendTGAEvent";

    // Later answers, in this run and in the next, send nothing more.
    Answer("0#a#b");
    // Stands for a new run: the run's state is dropped while the stored mark stays, and the mark
    // alone must stop a second report.
    RuntimeParam::ResetForTests();
    Answer("1#a#b");
    EXPECT_EQ(Events("gga_GDPR_TCF").size(), 1u);
    EXPECT_EQ(mRec->CountOf(GDPRTcfTools::kGetTcfString), 1u) << "not even read again";
}

// The mark is written only after a successful report, so a string that cannot be decoded leaves it
// at 0 and the next answer reads the string again.
TEST_F(ConsentReport, AFailureIsLoggedSendsNothingAndTheNextAnswerTriesAgain) {
    StoredString("CP$AAA");
    Answer("0#a#b");
    EXPECT_TRUE(engine::Log::CapturedContains("gdpr tcf exception:"));
    EXPECT_TRUE(Events("gga_GDPR_TCF").empty());
    EXPECT_EQ(Sent(), 0);
    EXPECT_EQ(mRec->CountOf("shB"), 1u) << "the banner step has run before the report";

    // 120 bits end before the first tested bit, 140, but bit 107 makes this kind 1, which needs
    // none of them.
    StoredString(Encode(Bits(120, {107})));
    Answer("1#a#b");
    ASSERT_EQ(Events("gga_GDPR_TCF").size(), 1u);
    EXPECT_EQ(Events("gga_GDPR_TCF")[0].second, json({{"button", "Continue"}}));
    EXPECT_EQ(Sent(), 1);
}

TEST_F(ConsentReport, NoStringOrABadAnswerSendsNothing) {
    StoredString("");
    Answer("1#a#b");
    EXPECT_EQ(mRec->CountOf(GDPRTcfTools::kGetTcfString), 1u);
    EXPECT_FALSE(engine::Log::CapturedContains("gdpr tcf exception:"));
    StoredString(Encode(Bits(256, {107})));
    // These split into two, four, one and two fields. The stored string is now a valid one, so
    // only the field count can be what prevents the report.
    for (const char* bad : {"1#a", "1#a#b#c", "", "#"}) {
        Answer(bad);
    }
    EXPECT_EQ(mRec->CountOf(GDPRTcfTools::kGetTcfString), 1u) << "not three fields: no report";
    EXPECT_TRUE(Events("gga_GDPR_TCF").empty());
    EXPECT_EQ(Sent(), 0);
    // The first answer of this test set the flag, so it is lowered here to show that the next
    // answer does not raise it.
    RuntimeParam::GetInstance().IsGetGDPRCallBack = false;
    Answer("x#a#b");  // a first field that is no number reads as 0: the banner, and the report
    EXPECT_EQ(Sent(), 1);
    EXPECT_FALSE(RuntimeParam::GetInstance().IsGetGDPRCallBack);
}

// The failure comes from the call itself rather than from decoding, and it must end in the same
// log line, with its text after the prefix. Since the flag is still set, the error must not escape
// into the handling of the answer.
TEST_F(ConsentReport, AFailingHelperIsLoggedAndSendsNothing) {
    mRec->Fail(GDPRTcfTools::kGetTcfString, "helper missing");
    Answer("1#a#b");
    EXPECT_TRUE(engine::Log::CapturedContains("gdpr tcf exception:helper missing"));
    EXPECT_TRUE(RuntimeParam::GetInstance().IsGetGDPRCallBack) << "the answer itself still counts";
    EXPECT_EQ(Sent(), 0);
}

}  // namespace
