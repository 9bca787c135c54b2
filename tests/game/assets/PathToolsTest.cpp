/*
 * Checks the byte scrambling of PathTools, its key length and its fixed names, on bytes made in
 * memory. The scrambling combines each byte with a repeating key by XOR, so the same call both
 * scrambles and restores. DecryptABFull does this to the whole buffer, DecryptAB to the first 50
 * bytes at most.
 */
#include <gtest/gtest.h>

#include <numeric>
#include <ostream>
#include <string>
#include <vector>

#include "assets/PathTools.h"

using GameFrameWork::AssetHelper::PathTools;

namespace {

std::vector<uint8_t> Bytes(size_t n) {
    std::vector<uint8_t> v(n);
    std::iota(v.begin(), v.end(), static_cast<uint8_t>(7));
    return v;
}

// Walks by the length of `a`, so `b` must be at least as long; the caller checks the sizes first.
size_t Changed(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
    size_t n = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        n += a[i] != b[i] ? 1 : 0;
    }
    return n;
}

TEST(PathTools, KeyHasFortyNineCharacters) {
    EXPECT_EQ(PathTools::ENCRYPTKEY().size(), 49u);
}

struct XorCase {
    size_t size;
    bool full;
    size_t changed;
};

void PrintTo(const XorCase& c, std::ostream* os) {
    *os << c.size << " bytes, " << (c.full ? "every byte" : "the first 50 bytes") << ", "
        << c.changed << " changed";
}

// "Head10Bytes": the first 50 bytes scrambled; "Full100Bytes": every byte.
std::string XorName(const ::testing::TestParamInfo<XorCase>& p) {
    return (p.param.full ? "Full" : "Head") + std::to_string(p.param.size) + "Bytes";
}

class Scramble : public ::testing::TestWithParam<XorCase> {};

TEST_P(Scramble, ChangesTheRightBytesAndUndoesItself) {
    const auto& c = GetParam();
    auto in = Bytes(c.size);
    auto once = c.full ? PathTools::DecryptABFull(in) : PathTools::DecryptAB(in);
    ASSERT_EQ(once.size(), in.size());
    // An exact count also needs every key character used to be non-zero, because XOR with zero
    // leaves a byte as it was.
    EXPECT_EQ(Changed(in, once), c.changed);
    auto twice = c.full ? PathTools::DecryptABFull(once) : PathTools::DecryptAB(once);
    EXPECT_EQ(twice, in);
    if (!c.full && c.size > 50) {
        EXPECT_TRUE(std::equal(in.begin() + 50, in.end(), once.begin() + 50));
    }
}

// The sizes cover an empty buffer, one shorter than the 50-byte head, one exactly as long and one
// beyond it.
INSTANTIATE_TEST_SUITE_P(Sizes, Scramble,
                         ::testing::Values(XorCase{0, false, 0}, XorCase{10, false, 10},
                                           XorCase{100, false, 50}, XorCase{100, true, 100},
                                           XorCase{50, false, 50}),
                         XorName);

TEST(PathTools, ByteIUsesKeyCharacterIModulo49) {
    // Zero XOR k is k, so the output shows the key itself: byte 49 is character 0 again and byte
    // 99 is character 1.
    std::vector<uint8_t> zeros(100, 0);
    auto out = PathTools::DecryptABFull(zeros);
    const auto& key = PathTools::ENCRYPTKEY();
    for (size_t i = 0; i < out.size(); ++i) {
        ASSERT_EQ(out[i], static_cast<uint8_t>(key[i % 49])) << "byte " << i;
    }
}

TEST(PathTools, FixedNames) {
    EXPECT_EQ(PathTools::GetBuildABName(), "ab_local");
    EXPECT_NE(PathTools::GetABOutPath().find("/ab_local"), std::string::npos);
    EXPECT_NE(PathTools::GetABResourcesPath().find("/GameRes"), std::string::npos);
}

}  // namespace
