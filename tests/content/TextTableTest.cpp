// Checks the shipped text table against the rules its reader applies, with a small splitter of
// its own so that a fault in the game's reader cannot hide a fault in the data.
#include <gtest/gtest.h>

#include <cstddef>
#include <fstream>
#include <optional>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr std::size_t kFieldCount = 8;
constexpr std::size_t kTextCount = 115;  // the highest number the screens ask for is 114
constexpr std::string_view kFullWidthComma = "\xEF\xBC\x8C";  // U+FF0C

// Strict decoder check: no overlong forms, no surrogates, nothing above U+10FFFF.
bool IsValidUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto lead = static_cast<unsigned char>(s[i]);
        std::size_t extra = 0;
        char32_t cp = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1;
            cp = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2;
            cp = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3;
            cp = lead & 0x07;
        } else {
            return false;
        }
        if (i + extra >= s.size()) {
            return false;
        }
        for (std::size_t k = 1; k <= extra; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80) {
                return false;
            }
            cp = (cp << 6) | (c & 0x3F);
        }
        const bool overlong = (extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000);
        if (overlong || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
            return false;
        }
        i += extra + 1;
    }
    return true;
}

// The reader measures a line in decoded characters, not in bytes.
std::size_t CountCodePoints(std::string_view s) {
    std::size_t n = 0;
    for (const char c : s) {
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
            ++n;
        }
    }
    return n;
}

std::vector<std::string> Split(std::string_view s, std::string_view sep) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = s.find(sep, start);
        if (at == std::string_view::npos) {
            parts.emplace_back(s.substr(start));
            return parts;
        }
        parts.emplace_back(s.substr(start, at - start));
        start = at + sep.size();
    }
}

std::size_t CountOccurrences(std::string_view s, std::string_view needle) {
    std::size_t n = 0;
    for (std::size_t at = s.find(needle); at != std::string_view::npos;
         at = s.find(needle, at + needle.size())) {
        ++n;
    }
    return n;
}

bool IsBlank(std::string_view s) {
    return s.find_first_not_of(" \t") == std::string_view::npos;
}

// One accepted line: its fields and the line number in the file (for messages).
struct AcceptedLine {
    std::size_t fileLine = 0;
    std::vector<std::string> fields;
};

// Heading skipped, a carriage return dropped at either end, lines of four characters or
// fewer and lines without a comma skipped; every other line takes the next text number.
std::vector<AcceptedLine> SplitTable(std::string_view file) {
    std::vector<AcceptedLine> accepted;
    const std::vector<std::string> lines = Split(file, "\n");
    for (std::size_t n = 1; n < lines.size(); ++n) {
        std::string_view line = lines[n];
        if (!line.empty() && line.front() == '\r') {
            line.remove_prefix(1);
        }
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (CountCodePoints(line) <= 4) {
            continue;
        }
        std::vector<std::string> fields = Split(line, ",");
        if (fields.size() == 1) {
            continue;
        }
        accepted.push_back({n, std::move(fields)});
    }
    return accepted;
}

// What the game shows: the column's field without the double quotes at its ends.
std::string TextOf(const AcceptedLine& line, std::size_t column) {
    std::string_view field = line.fields.at(column);
    while (!field.empty() && field.front() == '"') {
        field.remove_prefix(1);
    }
    while (!field.empty() && field.back() == '"') {
        field.remove_suffix(1);
    }
    return std::string(field);
}

std::optional<std::string> ReadWholeFile(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

TEST(TextTableSplitter, NumbersOnlyTheLinesTheReaderAccepts) {
    const std::string file =
        "id,key,en,zh,tw,pt,ja,ru\n"
        "0,a,Hello,b,c,d,e,f\r\n"
        "\n"
        "ok\n"
        "\r1,b,\"Play\",b,c,d,e,f\r\n"
        "\xE4\xB8\x80\xE4\xBA\x8C,\xE4\xB8\x89\n"  // four characters in ten bytes: skipped
        "abcdef\n"                                 // no comma: skipped
        "2,c,Yes, please,b,c,d,e,f\n";
    const std::vector<AcceptedLine> lines = SplitTable(file);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(TextOf(lines[0], 2), "Hello");
    EXPECT_EQ(TextOf(lines[0], 7), "f");
    EXPECT_EQ(TextOf(lines[1], 0), "1");
    EXPECT_EQ(TextOf(lines[1], 2), "Play");
    EXPECT_EQ(lines[2].fields.size(), 9u);  // the comma splits the text and shifts the columns
    EXPECT_EQ(TextOf(lines[2], 2), "Yes");
}

TEST(TextTableSplitter, Utf8CheckRejectsBrokenSequences) {
    EXPECT_TRUE(IsValidUtf8("Plonkit \xE7\xBB\xA7\xE7\xBB\xAD \xF0\x9F\x91\x8D"));
    EXPECT_FALSE(IsValidUtf8("\xC0\xAF"));          // overlong slash
    EXPECT_FALSE(IsValidUtf8("\xED\xA0\x80"));      // surrogate
    EXPECT_FALSE(IsValidUtf8("abc\xE7\xBB"));       // cut short
    EXPECT_FALSE(IsValidUtf8("\x80"));              // stray continuation byte
    EXPECT_FALSE(IsValidUtf8("\xF4\x90\x80\x80"));  // above U+10FFFF
}

class TextTableFile : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        sRaw = ReadWholeFile(PLONKIT_TEXT_TABLE);
        if (sRaw) {
            sLines = SplitTable(*sRaw);
        }
    }
    static void TearDownTestSuite() {
        sRaw.reset();
        sLines.clear();
    }
    void SetUp() override {
        ASSERT_TRUE(sRaw.has_value()) << "cannot read " << PLONKIT_TEXT_TABLE;
        ASSERT_GE(sLines.size(), kTextCount) << "the table must hold texts 0 to 114";
    }

    // Text `id` of `column`; the caller has checked the line count.
    static std::string Text(std::size_t id, std::size_t column) {
        return TextOf(sLines.at(id), column);
    }

    static inline std::optional<std::string> sRaw;
    static inline std::vector<AcceptedLine> sLines;
};

TEST_F(TextTableFile, IsPlainUtf8WithLineFeeds) {
    EXPECT_TRUE(IsValidUtf8(*sRaw));
    EXPECT_NE(sRaw->rfind("\xEF\xBB\xBF", 0), 0u) << "byte-order mark at the start";
    EXPECT_EQ(sRaw->find('\r'), std::string::npos) << "carriage return in the file";
}

TEST_F(TextTableFile, EachLineHasItsNumberAndEightFields) {
    std::set<std::string> keys;
    for (std::size_t i = 0; i < sLines.size(); ++i) {
        const AcceptedLine& line = sLines[i];
        SCOPED_TRACE("file line " + std::to_string(line.fileLine));
        ASSERT_EQ(line.fields.size(), kFieldCount) << "a comma inside a text shifts the columns";
        EXPECT_EQ(line.fields[0], std::to_string(i));
        const std::string& key = line.fields[1];
        EXPECT_FALSE(key.empty());
        EXPECT_EQ(key.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789_"), std::string::npos)
            << "key '" << key << "' is not a short lower-case ASCII name";
        EXPECT_TRUE(keys.insert(key).second) << "key '" << key << "' is used twice";
    }
}

struct Language {
    std::size_t column;
    const char* name;
};

void PrintTo(const Language& language, std::ostream* os) {
    *os << language.name;
}

// A text that the code splits, formats or searches, and what it must hold for that.
struct MarkerCase {
    std::size_t id;
    std::string_view marker;
    std::size_t minCount;
    std::size_t maxCount;
    const char* why;
};

constexpr MarkerCase kMarkerCases[] = {
    {11, "\\n", 1, 99, "the rating text breaks its lines at backslash-n"},
    {23, "{0}", 1, 1, "the score share text takes the best score once"},
    {24, "20", 1, 1, "the milestone share text names its number once; every 20 is replaced"},
    {32, kFullWidthComma, 2, 2, "the notification text splits into three parts"},
};

class TextColumn : public TextTableFile, public ::testing::WithParamInterface<Language> {};

TEST_P(TextColumn, EveryTextIsPresentAndUnquoted) {
    const std::size_t column = GetParam().column;
    for (std::size_t id = 0; id < sLines.size(); ++id) {
        SCOPED_TRACE("text " + std::to_string(id));
        const std::string& field = sLines[id].fields.at(column);
        EXPECT_FALSE(IsBlank(field)) << "empty text";
        ASSERT_FALSE(field.empty());
        EXPECT_NE(field.front(), '"') << "the reader would strip this quote";
        EXPECT_NE(field.back(), '"') << "the reader would strip this quote";
        for (const char c : field) {
            EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20) << "control character";
        }
    }
}

TEST_P(TextColumn, TextsTheCodeWorksOnHoldTheirMarkers) {
    const std::size_t column = GetParam().column;
    for (const MarkerCase& c : kMarkerCases) {
        SCOPED_TRACE("text " + std::to_string(c.id) + ": " + c.why);
        const std::size_t n = CountOccurrences(Text(c.id, column), c.marker);
        EXPECT_GE(n, c.minCount);
        EXPECT_LE(n, c.maxCount);
    }
}

TEST_P(TextColumn, NotificationPartsAreNotEmpty) {
    const std::vector<std::string> parts = Split(Text(32, GetParam().column), kFullWidthComma);
    ASSERT_EQ(parts.size(), 3u);
    for (const std::string& part : parts) {
        EXPECT_FALSE(IsBlank(part)) << "an emoji would stand alone";
    }
}

TEST_P(TextColumn, ScoreShareTextFormatsWithOneArgument) {
    const std::string text = Text(23, GetParam().column);
    // Any brace besides the one placeholder breaks formatting with a single value.
    EXPECT_EQ(CountOccurrences(text, "{"), 1u);
    EXPECT_EQ(CountOccurrences(text, "}"), 1u);
}

TEST_P(TextColumn, ShareTextsLeaveRoomForTheStoreAddress) {
    // The store address is appended directly; a trailing blank keeps it apart from the text.
    for (const std::size_t id : {23u, 24u}) {
        SCOPED_TRACE("text " + std::to_string(id));
        const std::string text = Text(id, GetParam().column);
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(text.back(), ' ');
    }
}

TEST_P(TextColumn, LabelsDoNotEndInThePunctuationTheCodeAppends) {
    // Text 2 is shown with "?" after it, texts 69 and 98 with ":".
    for (const std::size_t id : {2u, 69u, 98u}) {
        SCOPED_TRACE("text " + std::to_string(id));
        const std::string text = Text(id, GetParam().column);
        for (const std::string_view end : {"?", ":", "\xEF\xBC\x9F", "\xEF\xBC\x9A"}) {
            EXPECT_FALSE(text.size() >= end.size() &&
                         std::string_view(text).substr(text.size() - end.size()) == end)
                << "'" << text << "' ends with " << end;
        }
    }
}

TEST_P(TextColumn, MonthNamesAreTwelveDifferentTexts) {
    std::set<std::string> names;
    for (std::size_t id = 76; id <= 87; ++id) {
        names.insert(Text(id, GetParam().column));
    }
    EXPECT_EQ(names.size(), 12u);
}

INSTANTIATE_TEST_SUITE_P(Languages, TextColumn,
                         ::testing::Values(Language{2, "English"}, Language{3, "ChineseCN"},
                                           Language{4, "ChineseTW"}, Language{5, "Portuguese"},
                                           Language{6, "Japanese"}, Language{7, "Russian"}),
                         [](const ::testing::TestParamInfo<Language>& param) {
                             return std::string(param.param.name);
                         });

}  // namespace
