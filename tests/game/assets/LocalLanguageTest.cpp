/*
 * Checks how LocalLanguage picks a language from the device's tag, reads the comma-separated text
 * table and looks texts up by number. The table tests build a small file in memory, mostly with
 * Line, and pass it to ParseTable with one language; the result holds that language's column, one
 * text for each line kept. A text's number is its index in that result, so which lines are skipped
 * decides the numbers of all later texts. Only the lookup test touches the shared static table,
 * and it resets it before and after.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "assets/LocalLanguage.h"

namespace {

// The names also become test names in the column suite, so they must differ from each other and
// hold only letters, digits or underscores. With no default case, a compiler can warn about a
// language missing from the switch.
const char* Name(LanguageType lang) {
    switch (lang) {
        case LanguageType::English:
            return "English";
        case LanguageType::ChineseCN:
            return "ChineseCN";
        case LanguageType::ChineseZN:
            return "ChineseZN";
        case LanguageType::Portuguese:
            return "Portuguese";
        case LanguageType::Japanese:
            return "Japanese";
        case LanguageType::Russian:
            return "Russian";
    }
    return "Unknown";
}

struct LangCase {
    const char* device;
    LanguageType expected;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of LangCase;
// without it a failure would show the raw bytes of the struct.
void PrintTo(const LangCase& c, std::ostream* os) {
    *os << "device \"" << c.device << "\" reads " << Name(c.expected);
}

class LanguageChoice : public ::testing::TestWithParam<LangCase> {};

// Several prefixes can fit one tag: "zh_CN" also begins with "zh", and the longer prefix has to
// win. Tags that fit none, such as "fr_FR", the empty tag or the upper-case "ZH_CN", read as
// English.
TEST_P(LanguageChoice, ByCaseSensitivePrefix) {
    EXPECT_EQ(LocalLanguage::LanguageFor(GetParam().device), GetParam().expected)
        << "device language " << GetParam().device;
}

INSTANTIATE_TEST_SUITE_P(
    Devices, LanguageChoice,
    ::testing::Values(
        LangCase{"zh_CN", LanguageType::ChineseCN}, LangCase{"zh_HANS", LanguageType::ChineseCN},
        LangCase{"zh_TW", LanguageType::ChineseZN}, LangCase{"zh_Hans", LanguageType::ChineseZN},
        LangCase{"zh", LanguageType::ChineseZN}, LangCase{"pt_BR", LanguageType::Portuguese},
        LangCase{"pt", LanguageType::Portuguese}, LangCase{"ja_JP", LanguageType::Japanese},
        LangCase{"ru", LanguageType::Russian}, LangCase{"ru_RU", LanguageType::Russian},
        LangCase{"fr_FR", LanguageType::English}, LangCase{"en_US", LanguageType::English},
        LangCase{"", LanguageType::English}, LangCase{"ZH_CN", LanguageType::English}),
    // The device's tag as given ("zh_Hans" and "zh_HANS" are different cases).
    [](const auto& p) {
        // gtest refuses an empty test name, so the empty tag needs a name of its own.
        return *p.param.device == '\0' ? std::string("NoTag") : std::string(p.param.device);
    });

// Fields 0 and 1 are fillers and English is field 2; then come ChineseCN, ChineseZN, Portuguese,
// Japanese and Russian in fields 3 to 7.
std::string Line(const std::string& english) {
    return "a,b," + english + ",cn,tw,pt,ja,ru";
}

// Of the five lines, the heading, the empty one and "ok" are dropped. Skipped lines take no
// number: "Play" is on the fifth line but gets number 1.
TEST(TextTable, SkipsHeadingShortAndEmptyLinesAndStripsQuotes) {
    std::string file = "heading,x,y\n" + Line("Hello") + "\n\nok\n" + Line("\"Play\"") + "\n";
    auto texts = LocalLanguage::ParseTable(file, LanguageType::English);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0], "Hello");
    EXPECT_EQ(texts[1], "Play");
}

// Quoting or escaping plays no part: the line splits into a, b, Yes, " please", cn and so on.
// Field 2 is "Yes", and field 3, which ChineseCN reads, is " please" with its leading space kept.
TEST(TextTable, ACommaInsideATextSplitsIt) {
    std::string file = "h\n" + std::string("a,b,Yes, please,cn,tw,pt,ja,ru") + "\n";
    auto en = LocalLanguage::ParseTable(file, LanguageType::English);
    auto cn = LocalLanguage::ParseTable(file, LanguageType::ChineseCN);
    ASSERT_EQ(en.size(), 1u);
    EXPECT_EQ(en[0], "Yes");
    EXPECT_EQ(cn[0], " please") << "later columns move by one";
}

struct ColumnCase {
    LanguageType lang;
    const char* text;
};

void PrintTo(const ColumnCase& c, std::ostream* os) {
    *os << Name(c.lang) << " reads \"" << c.text << '"';
}

class TextColumns : public ::testing::TestWithParam<ColumnCase> {};

// Russian is the case that proves the line-end rule: its field is the last, so a carriage return
// left in place would give "ru\r".
TEST_P(TextColumns, EachLanguageReadsItsColumn) {
    std::string file = "h\r\n" + Line("en") + "\r\n";
    auto texts = LocalLanguage::ParseTable(file, GetParam().lang);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0], GetParam().text) << "carriage returns at the line end are removed";
}

INSTANTIATE_TEST_SUITE_P(Columns, TextColumns,
                         ::testing::Values(ColumnCase{LanguageType::English, "en"},
                                           ColumnCase{LanguageType::ChineseCN, "cn"},
                                           ColumnCase{LanguageType::ChineseZN, "tw"},
                                           ColumnCase{LanguageType::Portuguese, "pt"},
                                           ColumnCase{LanguageType::Japanese, "ja"},
                                           ColumnCase{LanguageType::Russian, "ru"}),
                         [](const auto& p) { return std::string(Name(p.param.lang)); });

// The first line is long enough but has no comma, so it is dropped. "a,b,c" is kept, and although
// field 7 is missing it adds an empty text as number 0; otherwise "after" would move from 1 to 0
// in this language only.
TEST(TextTable, ALineWithoutCommasIsSkippedAndAShortLineStillTakesItsNumber) {
    std::string file = "h\nno commas at all\na,b,c\n" + Line("after") + "\n";
    auto ru = LocalLanguage::ParseTable(file, LanguageType::Russian);
    ASSERT_EQ(ru.size(), 2u);
    EXPECT_EQ(ru[0], "") << "a line of three fields has no Russian column";
    EXPECT_EQ(ru[1], "ru");
}

// Each of the three characters takes three bytes in UTF-8, so the kept line has 11 bytes but 5
// characters. The text expected below is its third field, the English column.
TEST(TextTable, FourCharactersOrFewerAreSkippedCountingCharactersNotBytes) {
    // "中,文,字" has 5 characters: kept. "a,bc" has 4: skipped.
    std::string file = "h\na,bc\n\xE4\xB8\xAD,\xE6\x96\x87,\xE5\xAD\x97\n";
    auto en = LocalLanguage::ParseTable(file, LanguageType::English);
    ASSERT_EQ(en.size(), 1u);
    EXPECT_EQ(en[0], "\xE5\xAD\x97");
}

TEST(TextTable, InvalidUtf8BecomesTheReplacementCharacter) {
    // The byte FF cannot occur in valid UTF-8. The escape ends at the "y" because that is no hex
    // digit; a letter from a to f there would be read as part of the number.
    std::string file = "h\na,b,x\xFFy,c,d,e,f,g\n";
    auto en = LocalLanguage::ParseTable(file, LanguageType::English);
    ASSERT_EQ(en.size(), 1u);
    // Only the bad byte is replaced, by U+FFFD (EF BF BD in UTF-8); its neighbours and the rest of
    // the line stay.
    EXPECT_EQ(en[0], "x\xEF\xBF\xBDy");
}

TEST(TextTable, NumbersBeyondTheTableGiveTheEmptyText) {
    LocalLanguage::ResetForTests();
    // Two entries make 0 and 1 the valid numbers, so 2 is the first one past the end and -1 checks
    // the lower side. The checks below are not fatal, so the reset at the end is reached even when
    // one fails.
    LocalLanguage::TxtArray = {"zero", "one"};
    EXPECT_EQ(LocalLanguage::GetStringById(1), "one");
    EXPECT_EQ(LocalLanguage::GetStringById(2), "");
    EXPECT_EQ(LocalLanguage::GetStringById(-1), "");
    LocalLanguage::ResetForTests();
}

}  // namespace
