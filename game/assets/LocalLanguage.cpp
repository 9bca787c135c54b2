/*
 * Turns the device language into a column number and loads that column of the text table into
 * TxtArray, from which GetStringById answers. ReadLocalText drives the work as a job: it binds the
 * language, waits for the file, parses it and raises IsLodingEnd. The language must be bound
 * first, because its enum value is the column index ParseTable receives. All state is static, so a
 * second load replaces the texts of the first.
 */
#include "LocalLanguage.h"

#include <string>

#include "engine/base/Log.h"
#include "engine/base/Paths.h"
#include "engine/bundle/Background.h"
#include "engine/render/FontLanguage.h"

namespace {

// Texts 0 to 114 are used by the game.
constexpr size_t kTextCount = 115;

bool StartsWith(std::string_view s, std::string_view prefix) {
    return s.size() >= prefix.size() && s.compare(0, prefix.size(), prefix) == 0;
}

// Replaces every invalid UTF-8 sequence with U+FFFD, as a UTF-8 decoder would.
std::string SanitiseUtf8(std::string_view in) {
    std::string out;
    out.reserve(in.size());
    size_t i = 0;
    while (i < in.size()) {
        auto c = static_cast<unsigned char>(in[i]);
        // The lead byte's top bits give the sequence length. A stray continuation byte, or a lead
        // of 0xF8 and above, gets 0 and so counts as invalid.
        size_t len = c < 0x80           ? 1
                     : (c >> 5) == 0x6  ? 2
                     : (c >> 4) == 0xE  ? 3
                     : (c >> 3) == 0x1E ? 4
                                        : 0;
        bool ok = len != 0 && i + len <= in.size();
        uint32_t cp = 0;
        if (ok && len > 1) {
            // The mask keeps the lead byte's value bits and each continuation byte adds six more.
            // For E4 B8 AD the mask is 0x0F, and the value grows from 0x4 to 0x138 to 0x4E2D.
            cp = c & (0xFF >> (len + 1));
            for (size_t k = 1; k < len; ++k) {
                auto cc = static_cast<unsigned char>(in[i + k]);
                if ((cc & 0xC0) != 0x80) {
                    ok = false;
                    break;
                }
                cp = (cp << 6) | (cc & 0x3F);
            }
            // Overlong forms, surrogates and values past U+10FFFF are invalid.
            if (ok &&
                ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) ||
                 (len == 4 && cp < 0x10000) || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)) {
                // Bytes C0 80 end here: they spell the value 0 in two bytes where one is enough.
                ok = false;
            }
        }
        if (ok) {
            out.append(in.substr(i, len));
            i += len;
        } else {
            // Only one byte is skipped, so a separator after a broken character survives. E4 B8
            // followed by a comma gives two replacement marks and then the comma, and the columns
            // stay aligned.
            out.append("\xEF\xBF\xBD");
            ++i;
        }
    }
    return out;
}

// Counts the bytes that are not continuation bytes, which equals the number of characters only for
// valid UTF-8; ParseTable therefore sanitises first.
size_t CodePoints(std::string_view s) {
    size_t n = 0;
    for (char ch : s) {
        n += (static_cast<unsigned char>(ch) & 0xC0) != 0x80 ? 1 : 0;
    }
    return n;
}

std::string_view TrimChar(std::string_view s, char c) {
    while (!s.empty() && s.front() == c) {
        s.remove_prefix(1);
    }
    while (!s.empty() && s.back() == c) {
        s.remove_suffix(1);
    }
    return s;
}

}  // namespace

// Matches case-sensitive prefixes, and whatever matches none of them, the empty string included,
// is English.
LanguageType LocalLanguage::LanguageFor(std::string_view lang) {
    LanguageType t = LanguageType::English;
    // The longer prefixes must be tried before plain "zh", which would match them too. "zh_TW"
    // fails here and becomes ChineseZN.
    if (StartsWith(lang, "zh_CN") || StartsWith(lang, "zh_HANS")) {
        t = LanguageType::ChineseCN;
    } else if (StartsWith(lang, "zh")) {
        t = LanguageType::ChineseZN;
    }
    if (StartsWith(lang, "pt")) {
        t = LanguageType::Portuguese;
    } else if (StartsWith(lang, "ja")) {
        t = LanguageType::Japanese;
    } else if (StartsWith(lang, "ru")) {
        t = LanguageType::Russian;
    }
    return t;
}

void LocalLanguage::BindLanguageType(std::string_view deviceLanguage) {
    NowLanguage = LanguageFor(deviceLanguage);
    // Han characters take the shapes of the chosen language.
    switch (NowLanguage) {
        case LanguageType::ChineseCN:
            engine::FontLanguage::Set("zh-Hans");
            break;
        case LanguageType::ChineseZN:
            engine::FontLanguage::Set("zh-Hant");
            break;
        case LanguageType::Japanese:
            engine::FontLanguage::Set("ja");
            break;
        // English, Portuguese and Russian share this tag.
        default:
            engine::FontLanguage::Set("en");
            break;
    }
}

// A text's number is its position among the rows kept, not anything written in the row. Inserting
// a row that passes the filter shifts the number of every text after it, while a blank line shifts
// nothing.
std::vector<std::string> LocalLanguage::ParseTable(std::string_view raw, LanguageType column) {
    std::vector<std::string> texts;
    std::string text = SanitiseUtf8(raw);
    std::string_view all(text);
    size_t col = static_cast<size_t>(column);
    size_t lineNo = 0;
    size_t start = 0;
    while (start <= all.size()) {
        size_t nl = all.find('\n', start);
        std::string_view line =
            all.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        // Moving past the end after the last line stops the loop, so a final line without a
        // newline is still read once.
        start = nl == std::string_view::npos ? all.size() + 1 : nl + 1;
        if (lineNo++ == 0) {
            continue;  // the heading
        }
        line = TrimChar(line, '\r');
        // Length is measured in characters, not bytes: three Chinese characters and a comma take
        // ten bytes but count as 4, so that line is dropped.
        if (CodePoints(line) <= 4 || line.find(',') == std::string_view::npos) {
            continue;
        }
        // The field of the chosen column; a short line still takes its number (empty text).
        size_t fieldStart = 0;
        std::string_view field;
        bool found = false;
        // Columns count from 0, so English (2) is the third field: "7,x,Hello,y" steps over the
        // commas at 1 and 3 and yields "Hello". Quotes do not protect a comma, so a text cannot
        // contain one.
        for (size_t f = 0; f <= col; ++f) {
            size_t comma = line.find(',', fieldStart);
            if (f == col) {
                field =
                    line.substr(fieldStart, comma == std::string_view::npos ? std::string_view::npos
                                                                            : comma - fieldStart);
                found = true;
                break;
            }
            if (comma == std::string_view::npos) {
                break;
            }
            fieldStart = comma + 1;
        }
        // The characters are copied into a new string here, as the views point into a local buffer
        // that ends with this call.
        texts.emplace_back(found ? TrimChar(field, '"') : std::string_view{});
    }
    return texts;
}

// The language is taken by value so that the coroutine holds its own copy, whenever its body runs.
engine::Job LocalLanguage::ReadLocalText(std::string deviceLanguage) {
    BindLanguageType(deviceLanguage);
    auto req = engine::FileRequest::Read(engine::Paths::StreamingAssetsPath() + "/Txt/Local.txt");
    while (!req->IsDone()) {
        co_await engine::NextFrame{};
    }
    if (req->ok) {
        std::string_view bytes(reinterpret_cast<const char*>(req->bytes.data()), req->bytes.size());
        if (bytes.find('\0') != std::string_view::npos) {
            // No text file holds a zero byte: this one is not a table at all.
            engine::Log::Error("LocalLanguage: the text table is not text; every text is empty");
            TxtArray.clear();
        } else {
            TxtArray = ParseTable(bytes, NowLanguage);
            // A text whose bytes are not UTF-8 was damaged on the way: it shows as nothing
            // rather than as garbage.
            size_t damaged = 0;
            // ParseTable has already turned bad bytes into U+FFFD, so that mark is what to look
            // for; one written in the file itself counts as damage too. The entry is emptied
            // rather than removed, which keeps the later numbers right.
            for (std::string& t : TxtArray) {
                if (t.find("\xEF\xBF\xBD") != std::string::npos) {
                    t.clear();
                    ++damaged;
                }
            }
            if (damaged > 0) {
                engine::Log::Error("LocalLanguage: damaged texts left empty: " +
                                   std::to_string(damaged));
            }
            // A short table is still used; the numbers it lacks read as empty texts.
            if (TxtArray.size() < kTextCount) {
                engine::Log::Error("LocalLanguage: the text table holds " +
                                   std::to_string(TxtArray.size()) + " texts, " +
                                   std::to_string(kTextCount) + " expected");
            }
        }
    } else {
        engine::Log::Error("LocalLanguage: " + req->error);
        TxtArray.clear();
    }
    // Raised after a failure as well, so that code waiting for it can go on. It means the attempt
    // is over, not that texts exist.
    IsLodingEnd = true;
}

std::string LocalLanguage::GetStringById(int id) {
    if (id < 0 || static_cast<size_t>(id) >= TxtArray.size()) {
        return {};
    }
    return TxtArray[static_cast<size_t>(id)];
}

// The font language chosen by BindLanguageType is left as it was.
void LocalLanguage::ResetForTests() {
    TxtArray.clear();
    IsLodingEnd = false;
    NowLanguage = LanguageType::English;
}
