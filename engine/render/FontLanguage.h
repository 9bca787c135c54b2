#pragma once
// The language whose glyph shapes the texts use: Han characters are drawn differently for
// Japanese, Simplified and Traditional Chinese. The game sets it when it picks its language;
// the window backend follows it (no SDL here, so the game can call it from anywhere).
// Main thread only.
#include <cstdint>
#include <string>

namespace engine {

class FontLanguage {
  public:
    // A language tag such as "ja", "zh-Hans", "zh_TW" or "en_US".
    static void Set(std::string tag);
    static const std::string& Get();
    // Goes up by one at every change (backends compare it to what they last saw).
    static uint32_t Revision();

    enum class Script { Japanese, SimplifiedChinese, TraditionalChinese, Other };
    // Which Han glyph set a tag asks for ("zh" alone, "zh-CN", "zh-SG": Simplified;
    // "zh-Hant", "zh-TW", "zh-HK", "zh-MO": Traditional).
    static Script ScriptOf(const std::string& tag);
};

}  // namespace engine
