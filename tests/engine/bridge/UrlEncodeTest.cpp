/*
 * Compares two URL encoders, a UTF-8 repair function and a JSON nesting check against fixed
 * inputs. A form field writes a blank as plus, and bytes that are not valid UTF-8 come out as the
 * encoded replacement character. An address keeps its plus and at signs and writes a blank as %20.
 * The form cases sit in a table whose names become the test names.
 */
#include "engine/bridge/UrlEncode.h"

#include <gtest/gtest.h>

#include <ostream>

#include "engine/bridge/JsonDepth.h"

namespace engine {
namespace {

struct EncodeCase {
    const char* name;
    std::string in;
    std::string form;
};

void PrintTo(const EncodeCase& c, std::ostream* os) {
    // The input may hold line breaks and broken UTF-8: its encoded form says it plainly.
    *os << c.in.size() << " bytes encoded as \"" << c.form << '"';
}

class FormEncoding : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(FormEncoding, EncodesAsAFormField) {
    EXPECT_EQ(UrlEncodeForm(GetParam().in), GetParam().form);
}

// The input a, FF, b is split into two literals because a hex escape would take the b as one more
// digit. A broken sequence yields one replacement per byte: E4 B8 gives two, ED A0 80 gives three.
INSTANTIATE_TEST_SUITE_P(
    Texts, FormEncoding,
    ::testing::Values(EncodeCase{"BlanksBecomePlus", "Plonkit v1 Feedback", "Plonkit+v1+Feedback"},
                      EncodeCase{"SafeMarksStay", "a-b_c.d*e", "a-b_c.d*e"},
                      EncodeCase{"QueryMarksAreEncoded", "a&b=c?d#e+f", "a%26b%3Dc%3Fd%23e%2Bf"},
                      EncodeCase{"Utf8BytesArePercentEncoded", "\xC3\xBC\xE4\xB8\xAD",
                                 "%C3%BC%E4%B8%AD"},
                      EncodeCase{"LineBreaks", "a\r\nb", "a%0D%0Ab"},
                      EncodeCase{"InvalidUtf8BecomesReplacement",
                                 "a\xFF"
                                 "b",
                                 "a%EF%BF%BDb"},
                      EncodeCase{"CutSequence", "\xE4\xB8", "%EF%BF%BD%EF%BF%BD"},
                      EncodeCase{"Surrogate", "\xED\xA0\x80", "%EF%BF%BD%EF%BF%BD%EF%BF%BD"},
                      EncodeCase{"Empty", "", ""}),
    [](const auto& c) { return c.param.name; });

TEST(AddressEncoding, KeepsAddressesAndEncodesWhatCouldAddFields) {
    EXPECT_EQ(UrlEncodeAddress("first.last+tag@mail.example"), "first.last+tag@mail.example");
    EXPECT_EQ(UrlEncodeAddress("a@b.c?cc=x&body=y"), "a@b.c%3Fcc%3Dx%26body%3Dy");
    EXPECT_EQ(UrlEncodeAddress("a b@c"), "a%20b@c");
}

TEST(Utf8, ValidTextIsUnchanged) {
    std::string s = "plain \xF0\x9F\x91\x91 \xE4\xB8\xAD";
    EXPECT_EQ(ToValidUtf8(s), s);
    EXPECT_EQ(ToValidUtf8("\xC0\xAF"), "\xEF\xBF\xBD\xEF\xBF\xBD") << "overlong form";
}

TEST(JsonDepth, CountsNestingOutsideStrings) {
    EXPECT_TRUE(JsonDepthWithin("[[1]]", 2));
    EXPECT_FALSE(JsonDepthWithin("[[[1]]]", 2));
    EXPECT_TRUE(JsonDepthWithin("[\"[[[[\"]", 1)) << "brackets inside a string";
    EXPECT_TRUE(JsonDepthWithin("[\"\\\"[[[\"]", 1)) << "an escaped quote does not end the string";
    // These brackets are never closed, so the limit has to be noticed on the way in: the 65th
    // already decides the answer.
    EXPECT_FALSE(JsonDepthWithin(std::string(100000, '['), 64));
}

}  // namespace
}  // namespace engine
