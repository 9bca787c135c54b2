// Fuzz target: the text table reader with any bytes, in every language column.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "assets/LocalLanguage.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    for (int col = 2; col <= 7; ++col) {
        auto texts = LocalLanguage::ParseTable(text, static_cast<LanguageType>(col));
        for (const auto& t : texts) {
            // Every text is valid UTF-8 after reading.
            for (size_t i = 0; i < t.size();) {
                auto c = static_cast<unsigned char>(t[i]);
                size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : 4;
                if (i + len > t.size()) {
                    __builtin_trap();
                }
                i += len;
            }
        }
    }
    LocalLanguage::LanguageFor(text);
    return 0;
}
