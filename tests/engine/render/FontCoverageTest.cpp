// The fonts the build ships: every character the game can show (the text table's, and their
// capitals for the titles shown in upper case) has a glyph in every face, and all of them
// together stay small.
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/render/FontSet.h"

namespace engine {
namespace {

// Turns the text table's UTF-8 bytes into code points, adds derived capitals, printable ASCII and
// a few symbols, and asks SDL_ttf whether each font file, opened in turn by script tag and weight,
// provides them. A separate test adds up the font folder's size and checks which files FontSet
// picks for a script and prefix. The two tests share only the font folder named by a build macro,
// so neither depends on the other having run.
std::vector<uint32_t> CodePoints(const std::string& s) {
    std::vector<uint32_t> out;
    for (size_t i = 0; i < s.size();) {
        auto b = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the sequence length, and the mask keeps its payload. For
        // É, bytes C3 89: 0xC3 >> 5 is 6, so n is 2, 0xC3 & 0x1F is 3, and (3 << 6) | 9 is 0xC9.
        int n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : 4;
        uint32_t cp = n == 1 ? b : (b & (0x7Fu >> n));
        // The size check keeps a sequence cut off at the end of the string from reading past it.
        for (int k = 1; k < n && i + static_cast<size_t>(k) < s.size(); ++k) {
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0x3Fu);
        }
        out.push_back(cp);
        i += static_cast<size_t>(n);
    }
    return out;
}

// The capital of a small letter of the table's scripts (Latin-1, Cyrillic), else the letter.
uint32_t Capital(uint32_t cp) {
    // Capitals here sit 0x20 lower, so é 0xE9 gives É 0xC9. 0xF7 is the division sign, which has
    // no capital.
    if ((cp >= 0x61 && cp <= 0x7A) || (cp >= 0xE0 && cp <= 0xFE && cp != 0xF7) ||
        (cp >= 0x430 && cp <= 0x44F)) {
        return cp - 0x20;
    }
    // This Cyrillic row lies 0x50 above its capitals: ё 0x451 gives Ё 0x401.
    if (cp >= 0x450 && cp <= 0x45F) {
        return cp - 0x50;
    }
    return cp;
}

TEST(FontCoverageTest, EveryFaceHasEveryCharacterOfTheTextTableAndItsCapital) {
    std::ifstream in(PLONKIT_TEST_TEXT_TABLE, std::ios::binary);
    ASSERT_TRUE(in) << PLONKIT_TEST_TEXT_TABLE;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    const std::string table = bytes.str();
    std::vector<uint32_t> wanted;
    for (uint32_t cp : CodePoints(table)) {
        // Line breaks, other control characters and a byte order mark need no glyph.
        if (cp >= 0x20 && cp != 0xFEFF) {
            wanted.push_back(cp);
            // Some titles are shown in upper case: "Troféus" as TROFÉUS needs an É.
            if (const uint32_t cap = Capital(cp); cap != cp) {
                wanted.push_back(cap);
            }
        }
    }
    for (uint32_t cp = 0x20; cp < 0x7F; ++cp) {
        wanted.push_back(cp);
    }
    for (uint32_t cp : {0xD7u, 0xB7u, 0x2026u, 0x2605u}) {  // × · … ★
        wanted.push_back(cp);
    }
    ASSERT_EQ(TTF_Init(), 0);
    int faces = 0;
    for (const char* tag : {"jp", "sc", "tc"}) {
        for (const char* weight : {"regular", "bold"}) {
            std::string path =
                std::string(PLONKIT_TEST_FONT_DIR) + "/plonkit-" + tag + "-" + weight + ".otf";
            TTF_Font* f = TTF_OpenFont(path.c_str(), 20);
            ASSERT_NE(f, nullptr) << path;
            ++faces;
            int missing = 0;
            for (uint32_t cp : wanted) {
                // The count rises only when a glyph is absent, so each face reports at most five
                // failures.
                if (TTF_GlyphIsProvided32(f, cp) == 0 && missing++ < 5) {
                    ADD_FAILURE() << path << " has no glyph for U+" << std::hex << cp;
                }
            }
            TTF_CloseFont(f);
        }
    }
    TTF_Quit();
    EXPECT_EQ(faces, 6);
}

TEST(FontCoverageTest, ShippedFontsStaySmallAndAreFound) {
    uintmax_t total = 0;
    for (const auto& e : std::filesystem::directory_iterator(PLONKIT_TEST_FONT_DIR)) {
        total += e.file_size();
    }
    // The limit is 4 MiB, counted over every entry in the folder.
    EXPECT_LT(total, uintmax_t{4} << 20);
    FontSet set = FontSet::FromFolder(PLONKIT_TEST_FONT_DIR, PLONKIT_TEST_FONT_PREFIX);
    using S = FontLanguage::Script;
    EXPECT_NE(set.For(S::Japanese).regular.path.find("plonkit-jp-regular"), std::string::npos);
    EXPECT_NE(set.For(S::SimplifiedChinese).bold.path.find("plonkit-sc-bold"), std::string::npos);
    EXPECT_NE(set.For(S::TraditionalChinese).regular.path.find("plonkit-tc-regular"),
              std::string::npos);
    // A script without its own face must still get a usable path.
    EXPECT_FALSE(set.For(S::Other).regular.path.empty());
    EXPECT_TRUE(FontSet::FromFolder("/nonexistent", PLONKIT_TEST_FONT_PREFIX).Empty());
    EXPECT_TRUE(FontSet::FromFolder(PLONKIT_TEST_FONT_DIR, "other").Empty())
        << "only the files of the prefix the game names";
    EXPECT_TRUE(FontSet::FromCollections("/nonexistent.ttc", "/nonexistent-bold.ttc").Empty());
}

}  // namespace
}  // namespace engine
