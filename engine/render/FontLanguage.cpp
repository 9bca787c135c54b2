/*
 * Keeps one process-wide language tag and a counter that moves only when the tag really changes,
 * so polling the counter is enough to notice a switch. ScriptOf works on its argument alone and
 * never reads that state.
 */
#include "FontLanguage.h"

#include <cctype>

namespace engine {
namespace {

std::string& Tag() {
    static std::string tag = "en";
    return tag;
}
uint32_t& Rev() {
    static uint32_t rev = 0;
    return rev;
}

}  // namespace

void FontLanguage::Set(std::string tag) {
    if (tag == Tag()) {
        return;
    }
    Tag() = std::move(tag);
    ++Rev();
}

const std::string& FontLanguage::Get() {
    return Tag();
}
uint32_t FontLanguage::Revision() {
    return Rev();
}

FontLanguage::Script FontLanguage::ScriptOf(const std::string& tag) {
    std::string t;
    for (char ch : tag) {
        // Folds case and separator so one set of tests fits every spelling: "zh_TW" becomes
        // "zh-tw".
        t += ch == '_' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    }
    // The dash in the prefixes keeps out longer codes that merely begin alike.
    auto starts = [&](const char* p) { return t.rfind(p, 0) == 0; };
    if (t == "ja" || starts("ja-")) {
        return Script::Japanese;
    }
    if (t == "zh" || starts("zh-")) {
        if (t.find("hant") != std::string::npos || t.find("-tw") != std::string::npos ||
            t.find("-hk") != std::string::npos || t.find("-mo") != std::string::npos) {
            return Script::TraditionalChinese;
        }
        return Script::SimplifiedChinese;
    }
    return Script::Other;
}

}  // namespace engine
