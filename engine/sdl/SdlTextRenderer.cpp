/*
 * Lays out UTF-8 text and turns it into cached SDL textures, a fill and an optional outline ring
 * per request. Font hands out the faces and first calls Sync, which follows the current language;
 * Layout then breaks the text into the shared lines buffer. Rasterize looks a request up by hash
 * and calls Make on a miss, while Measure, Locate and Lines stop at the layout. BeginFrame comes
 * before a frame's requests: it advances the clock, destroys textures retired earlier and evicts
 * old pictures. The methods share scratch buffers, so calls must not overlap.
 */
#include "SdlTextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <unordered_map>
#include <utility>

#include "engine/base/Log.h"
#include "engine/scene/Graphic.h"

// Index: UTF-8 and line-break rules | fonts | layout | pictures | public interface.

namespace engine {
namespace {

// ---- UTF-8 and line-break rules

// Decodes the code point at `i` and moves past it; a broken byte reads as U+FFFD.
uint32_t NextCodePoint(std::string_view s, size_t& i) {
    auto b = static_cast<unsigned char>(s[i]);
    if (b < 0x80) {
        ++i;
        return b;
    }
    // The lead byte's high bits give the number of bytes that follow; -1 marks a stray
    // continuation byte or an invalid lead.
    int extra = (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
    // A sequence cut off by the end of the text also reads as broken. Moving on by one byte
    // guarantees progress, so loops over the text end on any input.
    if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    // The mask keeps the lead byte's payload bits. For E3 81 82 it leaves 3, and the two following
    // bytes add six bits each: 3, then 0xC1, then 0x3042.
    uint32_t cp = b & (0x3Fu >> extra);
    for (int k = 1; k <= extra; ++k) {
        auto c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
        // Only the lead byte is skipped here, so the byte that broke the sequence is read again as
        // a start of its own.
        if ((c >> 6) != 0x2) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (c & 0x3Fu);
    }
    i += static_cast<size_t>(extra) + 1;
    return cp;
}

uint32_t CodePointAt(std::string_view s, size_t i) {
    return NextCodePoint(s, i);
}

// The code point boundary before `i` (not before `floor`).
size_t PreviousBoundary(std::string_view s, size_t floor, size_t i) {
    // UTF-8 is decoded forwards from floor, which must itself be a boundary, so broken bytes split
    // just as they do in NextCodePoint. When i is not beyond floor, the result is floor.
    size_t j = floor;
    size_t last = floor;
    while (j < i) {
        last = j;
        NextCodePoint(s, j);
    }
    return last;
}

// Scripts written without spaces, where a line may break between most characters. Hangul syllables
// lie outside these ranges, so two of them are parted only at a space.
bool IsCjk(uint32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) ||
           (c >= 0x20000 && c <= 0x2FFFF);
}

// Characters that never start a line (closing punctuation, small kana, the long vowel mark).
bool NoLineStart(uint32_t c) {
    static const char32_t kList[] =
        U"、。，．！？）」』】〕〉》］｝・ー…‥：；％ぁぃぅぇぉっゃゅょゎァィゥェォッャュョヮヵヶ々"
        U"〜～"
        U")]}!?,.:;%";
    for (char32_t k : kList) {
        // The array ends with the literal's terminator, which a zero code point in the text must
        // not match.
        if (k != 0 && static_cast<uint32_t>(k) == c) {
            return true;
        }
    }
    return false;
}

// Characters that never end a line (opening punctuation).
bool NoLineEnd(uint32_t c) {
    static const char32_t kList[] = U"（「『【〔〈《［｛([{";
    for (char32_t k : kList) {
        if (k != 0 && static_cast<uint32_t>(k) == c) {
            return true;
        }
    }
    return false;
}

// Decides whether a line may end after prev and start with next. In "ab cd" the only break is
// before the c, so the space stays with the line it ends and is trimmed there.
bool BreakBetween(uint32_t prev, uint32_t next) {
    if (next == ' ') {
        return false;  // break after the spaces instead
    }
    if (prev == ' ') {
        return true;
    }
    // One CJK neighbour is enough, so a Latin word next to a kana can be parted from it. Two Latin
    // letters reach the end and stay together.
    if (IsCjk(prev) || IsCjk(next)) {
        return !NoLineStart(next) && !NoLineEnd(prev);
    }
    return false;
}

// Each byte is xored in and the hash multiplied. Passing an earlier result as h continues a hash.
uint64_t Fnv(std::string_view s, uint64_t h = 1469598103934665603ull) {
    for (char c : s) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

// Feeds all eight bytes of v, lowest first, so the order of the Mix calls matters and every field
// has the same weight in length.
uint64_t Mix(uint64_t h, int64_t v) {
    for (int i = 0; i < 8; ++i) {
        h ^= static_cast<uint64_t>(v >> (i * 8)) & 0xFFu;
        h *= 1099511628211ull;
    }
    return h;
}

// The four-letter script names that SDL_ttf takes for shaping. All three CJK languages share one,
// as their differences lie in the font file.
const char* ScriptName(FontLanguage::Script s) {
    switch (s) {
        case FontLanguage::Script::Japanese:
        case FontLanguage::Script::SimplifiedChinese:
        case FontLanguage::Script::TraditionalChinese:
            return "Hani";
        case FontLanguage::Script::Other:
            break;
    }
    return "Latn";
}

// Byte offsets into the laid-out text, with end exclusive. The text itself is not kept, so a range
// means something only together with the string it came from.
struct Range {
    size_t begin;
    size_t end;
};

Uint8 ColorByte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// Red goes into the lowest byte, so pure red packs to 0xFF. Alpha is left out, and KeyOf uses the
// free bits above 23 for its flags.
uint32_t PackRgb(const Color& c) {
    return uint32_t{ColorByte(c.r)} | (uint32_t{ColorByte(c.g)} << 8) |
           (uint32_t{ColorByte(c.b)} << 16);
}

}  // namespace

// Holds all state of the text renderer. The fonts and textures in it are raw SDL pointers without
// destructors: fonts are closed by DropFonts or by Font's eviction, and textures pass through Bury
// into the graveyard.
struct SdlTextRenderer::Impl {
    // A font file of the current language, read into memory when small enough (the
    // shipped subsets), else opened by path each time (a system collection of 19 MB).
    struct FontFile {
        FontFace face;
        // Open fonts read from this buffer for as long as they live, so it may be released only
        // after they are closed. Null means that Font opens the file by its path.
        std::shared_ptr<std::vector<uint8_t>> bytes;
    };
    // One opened size of a face. Bold, pixel size and outline form the key, because SDL_ttf keeps
    // size and outline as state of the font object.
    struct OpenFont {
        bool bold = false;
        int px = 0;
        int outline = 0;
        TTF_Font* font = nullptr;
        uint64_t lastUse = 0;
    };
    // A cached text. It repeats the request's fields so that Same can tell a real hit from two
    // requests with equal hashes.
    struct Picture {
        std::string text;
        int px = 0;
        bool bold = false;
        int wrap = 0;
        TextHAlign align = TextHAlign::Center;
        int spacing = 0;  // line spacing in thousandths
        int outline = 0;
        std::vector<TextRun> runs;  // a rich picture's spans, and the colour of the rest
        // Stays 0 without runs, as the picture is then white and fits any text colour.
        uint32_t base = 0;
        SDL_Texture* fill = nullptr;
        SDL_Texture* ring = nullptr;
        int w = 0;
        int h = 0;
        // Four bytes per pixel, fill and ring together; this amount is taken off pictureBytes when
        // the picture goes.
        size_t bytes = 0;
        uint64_t lastUse = 0;
    };

    SDL_Renderer* renderer = nullptr;
    FontSet fonts;
    FontLanguage::Script script = FontLanguage::Script::Other;
    // The FontLanguage revision that the loaded files belong to. Clearing synced forces a new look
    // even when the revision is unchanged.
    uint32_t seenRevision = 0;
    bool synced = false;
    bool ttfReady = false;
    FontFile files[2];  // regular, bold
    std::vector<OpenFont> open;
    std::unordered_map<uint64_t, Picture> pictures;
    // Retired textures wait here because a draw list built in this frame may still point at them.
    std::vector<SDL_Texture*> graveyard;  // destroyed at the next frame start
    std::unordered_map<uint64_t, float> measures;
    // The sum of bytes over all entries of pictures; every insertion, replacement and removal has
    // to keep it in step.
    size_t pictureBytes = 0;
    size_t made = 0;
    uint64_t frame = 1;
    // Limits font errors to one log line, since Font is asked again for every text of every frame.
    bool warned = false;

    // Scratch, reused so that steady frames allocate nothing.
    std::string scratch;
    // The result of the latest Layout call, overwritten by the next one.
    std::vector<Range> lines;
    // Byte offsets where a line may be cut, in ascending order, as Fit searches them by halving.
    std::vector<size_t> candidates;
    std::vector<SDL_Surface*> fillLines;
    std::vector<SDL_Surface*> ringLines;
    std::vector<std::pair<uint64_t, uint64_t>> lru;

    static constexpr size_t kMaxOpenFonts = 24;

    // ---- fonts

    void Sync() {
        uint32_t rev = FontLanguage::Revision();
        if (synced && rev == seenRevision) {
            return;
        }
        synced = true;
        seenRevision = rev;
        FontLanguage::Script s = FontLanguage::ScriptOf(FontLanguage::Get());
        const FontPair& want = fonts.For(s);
        // The index counts as well as the path, because one collection file holds several faces.
        bool same = files[0].face.path == want.regular.path &&
                    files[0].face.index == want.regular.index &&
                    files[1].face.path == want.bold.path && files[1].face.index == want.bold.index;
        script = s;
        // With the same faces already open, the fonts, pictures and measures all stay.
        if (same && !open.empty()) {
            return;
        }
        // Has to come before the files are replaced, since the open fonts still read from the old
        // buffers.
        DropFonts();
        files[0] = Load(want.regular);
        files[1] = Load(want.bold);
    }

    // The face is kept even when the file can't be read, so that Font can try the path and log the
    // failure.
    static FontFile Load(const FontFace& face) {
        FontFile f;
        f.face = face;
        if (face.path.empty()) {
            return f;
        }
        // Opened at its end, so that tellg gives the size.
        std::ifstream in(face.path, std::ios::binary | std::ios::ate);
        if (!in) {
            return f;
        }
        auto size = static_cast<std::streamoff>(in.tellg());
        // Up to 8 MiB, or 8388608 bytes, is held in memory. For a larger file bytes stays null.
        if (size > 0 && size <= (8 << 20)) {
            auto bytes = std::make_shared<std::vector<uint8_t>>(static_cast<size_t>(size));
            in.seekg(0);
            if (in.read(reinterpret_cast<char*>(bytes->data()), size)) {
                f.bytes = std::move(bytes);
            }
        }
        return f;
    }

    // Pictures and measured widths were made with the fonts being closed, so they go too. This can
    // happen in the middle of a frame through Sync, which is why the textures are buried and not
    // destroyed.
    void DropFonts() {
        for (OpenFont& f : open) {
            TTF_CloseFont(f.font);
        }
        open.clear();
        DropPictures();
        measures.clear();
    }

    void DropPictures() {
        for (auto& [key, p] : pictures) {
            Bury(p);
        }
        pictures.clear();
        pictureBytes = 0;
    }

    // Only moves the textures to the graveyard. Erasing the entry and correcting pictureBytes is
    // left to the caller.
    void Bury(Picture& p) {
        if (p.fill != nullptr) {
            graveyard.push_back(p.fill);
        }
        if (p.ring != nullptr) {
            graveyard.push_back(p.ring);
        }
        p.fill = p.ring = nullptr;
    }

    // Finds or opens the font for this key. The list keeps ownership: the pointer holds until
    // DropFonts closes it or an eviction does, so callers fetch it anew for each job. Null means
    // no size, no SDL_ttf or no usable file.
    TTF_Font* Font(bool bold, int px, int outline) {
        Sync();
        if (!ttfReady || px <= 0) {
            return nullptr;
        }
        for (OpenFont& f : open) {
            if (f.bold == bold && f.px == px && f.outline == outline) {
                f.lastUse = frame;
                return f.font;
            }
        }
        // Without a bold file the regular one is opened, and SDL_ttf thickens it further down.
        const bool boldFile = bold && !files[1].face.path.empty();
        const FontFile& file = boldFile ? files[1] : files[0];
        if (file.face.path.empty()) {
            if (!warned) {
                Log::Error("No font for texts");
                warned = true;
            }
            return nullptr;
        }
        TTF_Font* font = nullptr;
        if (file.bytes) {
            SDL_RWops* rw =
                SDL_RWFromConstMem(file.bytes->data(), static_cast<int>(file.bytes->size()));
            // The 1 gives rw to SDL_ttf, which closes it along with the font. The memory behind it
            // stays ours.
            font = rw != nullptr ? TTF_OpenFontIndexRW(rw, 1, px, file.face.index) : nullptr;
        } else {
            font = TTF_OpenFontIndex(file.face.path.c_str(), px, file.face.index);
        }
        if (font == nullptr) {
            if (!warned) {
                Log::Error(std::string("Font failed to open: ") + file.face.path + ": " +
                           TTF_GetError());
                warned = true;
            }
            return nullptr;
        }
        // Light hinting keeps the CJK outlines' shapes; full hinting distorts them.
        TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
        TTF_SetFontKerning(font, 1);
        TTF_SetFontDirection(font, TTF_DIRECTION_LTR);
        TTF_SetFontScriptName(font, ScriptName(script));
        if (bold && !boldFile) {
            TTF_SetFontStyle(font, TTF_STYLE_BOLD);
        }
        if (outline > 0) {
            TTF_SetFontOutline(font, outline);
        }
        // Makes room before the insertion, so at most 24 fonts are open and the new one can't be
        // picked as the oldest.
        if (open.size() >= kMaxOpenFonts) {
            auto oldest = std::min_element(
                open.begin(), open.end(),
                [](const auto& a, const auto& b) { return a.lastUse < b.lastUse; });
            TTF_CloseFont(oldest->font);
            open.erase(oldest);
        }
        open.push_back({bold, px, outline, font, frame});
        return font;
    }

    // ---- layout

    int Width(TTF_Font* font, std::string_view text, size_t a, size_t b) {
        if (b <= a) {
            return 0;
        }
        scratch.assign(text.data() + a, b - a);
        int w = 0;
        int h = 0;
        if (TTF_SizeUTF8(font, scratch.c_str(), &w, &h) != 0) {
            return 0;
        }
        return w;
    }

    // Trailing spaces take no part in fitting or alignment. Only the ASCII space counts, so an
    // ideographic space keeps its width.
    static size_t TrimEnd(std::string_view text, size_t a, size_t b) {
        while (b > a && text[b - 1] == ' ') {
            --b;
        }
        return b;
    }

    // Splits at newlines and wraps each paragraph; a wrap of 0 or less keeps paragraphs whole.
    // There is always at least one line: "a" followed by a newline gives the ranges 0 to 1 and 2
    // to 2.
    void Layout(TTF_Font* font, std::string_view text, int wrap) {
        lines.clear();
        size_t p = 0;
        while (true) {
            size_t nl = text.find('\n', p);
            size_t end = nl == std::string_view::npos ? text.size() : nl;
            // Drops the carriage return of a CR LF pair, which would otherwise be measured and
            // drawn.
            size_t paraEnd = end > p && text[end - 1] == '\r' ? end - 1 : end;
            if (wrap <= 0) {
                lines.push_back({p, paraEnd});
            } else {
                Wrap(font, text, p, paraEnd, wrap);
            }
            if (nl == std::string_view::npos) {
                break;
            }
            p = nl + 1;
        }
    }

    // Takes lines greedily: each turn of the loop emits the longest piece that fits. If "ab cd"
    // fits out of "ab cd ef", the cuts offered are 3 and 6, Fit picks 6, the line is trimmed to 0
    // to 5 and the next one starts at 6.
    void Wrap(TTF_Font* font, std::string_view text, size_t begin, size_t end, int wrap) {
        size_t s = begin;
        if (s >= end) {
            lines.push_back({s, s});  // an empty paragraph still takes a line
            return;
        }
        while (s < end) {
            // The whole remainder is tried first, so the break search runs only when another line
            // is needed.
            if (Width(font, text, s, TrimEnd(text, s, end)) <= wrap) {
                lines.push_back({s, TrimEnd(text, s, end)});
                return;
            }
            // Where a break may go.
            candidates.clear();
            size_t i = s;
            uint32_t prev = NextCodePoint(text, i);
            while (i < end) {
                size_t at = i;
                uint32_t next = NextCodePoint(text, i);
                if (BreakBetween(prev, next)) {
                    candidates.push_back(at);
                }
                prev = next;
            }
            size_t cut = Fit(font, text, s, wrap);
            // 0 can stand for "none", because a candidate always lies at least one character after
            // s.
            if (cut == 0) {
                // No break fits: cut the word at the last character that fits (one at least).
                candidates.clear();
                size_t j = s;
                NextCodePoint(text, j);
                size_t firstChar = j;
                while (j < end) {
                    candidates.push_back(j);
                    NextCodePoint(text, j);
                }
                cut = Fit(font, text, s, wrap);
                if (cut == 0) {
                    // Taking one character even when it is too wide moves s forward, without which
                    // a narrow wrap would loop forever.
                    cut = firstChar;
                }
                // Even a forced cut keeps closing marks off the next line's start.
                while (cut > firstChar && cut < end && NoLineStart(CodePointAt(text, cut))) {
                    cut = PreviousBoundary(text, s, cut);
                }
            }
            lines.push_back({s, TrimEnd(text, s, cut)});
            s = cut;
            // The spaces at the break belong to neither line, so the next one starts flush.
            while (s < end && text[s] == ' ') {
                ++s;
            }
        }
    }

    // The last candidate whose line fits; 0 when none does.
    size_t Fit(TTF_Font* font, std::string_view text, size_t s, int wrap) {
        int lo = 0;
        int hi = static_cast<int>(candidates.size()) - 1;
        size_t best = 0;
        while (lo <= hi) {
            int mid = (lo + hi) / 2;
            size_t c = candidates[static_cast<size_t>(mid)];
            if (Width(font, text, s, TrimEnd(text, s, c)) <= wrap) {
                best = c;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        return best;
    }

    // ---- pictures

    SDL_Surface* RenderLine(TTF_Font* font, std::string_view text, Range r) {
        if (r.end <= r.begin) {
            return nullptr;
        }
        scratch.assign(text.data() + r.begin, r.end - r.begin);
        return TTF_RenderUTF8_Blended(font, scratch.c_str(), SDL_Color{255, 255, 255, 255});
    }

    // A line with runs: each piece in its colour, put where the whole line's shaping puts
    // it, and the underlined pieces underlined. Pieces are copied, not blended, so that
    // their soft edges keep their own colour (runs meet at blanks or word edges).
    SDL_Surface* RenderRichLine(TTF_Font* font, std::string_view text, Range r,
                                const TextRequest& req) {
        if (r.end <= r.begin) {
            return nullptr;
        }
        const int w = Width(font, text, r.begin, r.end);
        const int h = TTF_FontHeight(font);
        if (w <= 0 || h <= 0) {
            return nullptr;
        }
        SDL_Surface* line = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (line == nullptr) {
            return nullptr;
        }
        const Color base = req.baseColor;
        // Fully transparent, yet in the base colour, so that linear filtering at the glyph edges
        // mixes towards that colour and not towards black.
        SDL_FillRect(
            line, nullptr,
            SDL_MapRGBA(line->format, ColorByte(base.r), ColorByte(base.g), ColorByte(base.b), 0));
        // A sixteenth of the text size but at least one pixel: 40 gives 2.5, rounded to 3. The
        // bar's position is capped so that it stays inside the line's surface.
        const int thickness = std::max(1, static_cast<int>(std::lround(req.pixelSize / 16.0)));
        const int underlineY =
            std::min(h - thickness, TTF_FontAscent(font) + std::max(1, req.pixelSize / 10));
        size_t p = r.begin;
        size_t k = 0;
        // Cuts the line at the run borders: a run from 3 to 6 in a line from 0 to 10 gives the
        // pieces 0 to 3, 3 to 6 and 6 to 10. Runs must be sorted, as k only moves forward.
        while (p < r.end) {
            while (k < req.runCount && req.runs[k].end <= p) {
                ++k;
            }
            // begin may lie before this line, so a run that wraps goes on with its colour and
            // underline on the next one.
            const TextRun* run =
                k < req.runCount && req.runs[k].begin <= p ? &req.runs[k] : nullptr;
            size_t q = run != nullptr     ? std::min<size_t>(run->end, r.end)
                       : k < req.runCount ? std::min<size_t>(req.runs[k].begin, r.end)
                                          : r.end;
            const Color c = run != nullptr && run->colored ? run->color : base;
            const SDL_Color sc{ColorByte(c.r), ColorByte(c.g), ColorByte(c.b), 255};
            // Measured from the line's start, so kerning before the piece is included. It must
            // come before scratch is filled, because Width writes there too.
            const int x = Width(font, text, r.begin, p);
            scratch.assign(text.data() + p, q - p);
            if (SDL_Surface* piece = TTF_RenderUTF8_Blended(font, scratch.c_str(), sc)) {
                SDL_SetSurfaceBlendMode(piece, SDL_BLENDMODE_NONE);
                SDL_Rect dst{x, 0, 0, 0};
                SDL_BlitSurface(piece, nullptr, line, &dst);
                SDL_FreeSurface(piece);
            }
            if (run != nullptr && run->underline) {
                SDL_Rect bar{x, underlineY, Width(font, text, r.begin, q) - x, thickness};
                SDL_FillRect(line, &bar, SDL_MapRGBA(line->format, sc.r, sc.g, sc.b, 255));
            }
            p = q;
        }
        return line;
    }

    // Line pictures stacked into one white block; takes the single part when it is the block.
    // `copy`: lines with colours of their own are copied (lines of a rich text do not overlap).
    static SDL_Surface* Compose(std::vector<SDL_Surface*>& parts, const std::vector<int>& xs,
                                const std::vector<int>& ys, int w, int h, bool copy = false) {
        // Clearing the slot passes ownership to the caller, whose loop over the parts then doesn't
        // free the surface a second time.
        if (parts.size() == 1 && parts[0] != nullptr && xs[0] == 0 && ys[0] == 0 &&
            parts[0]->w == w && parts[0]->h == h) {
            SDL_Surface* only = parts[0];
            parts[0] = nullptr;
            return only;
        }
        SDL_Surface* block = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
        if (block == nullptr) {
            return nullptr;
        }
        // White with zero alpha, so soft edges keep white colour values and don't darken when the
        // texture is filtered.
        SDL_FillRect(block, nullptr, SDL_MapRGBA(block->format, 255, 255, 255, 0));
        for (size_t i = 0; i < parts.size(); ++i) {
            if (parts[i] == nullptr) {
                continue;
            }
            // Coverage adds up where lines overlap (line spacing below 1).
            SDL_SetSurfaceBlendMode(parts[i], copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
            SDL_Rect dst{xs[i], ys[i], 0, 0};
            SDL_BlitSurface(parts[i], nullptr, block, &dst);
        }
        return block;
    }

    // Adds the size to *bytes and doesn't reset it, so fill and ring sum up: 200 by 50 pixels add
    // 40000. The surface stays with the caller.
    SDL_Texture* Upload(SDL_Surface* s, size_t* bytes) {
        if (s == nullptr || renderer == nullptr) {
            return nullptr;
        }
        SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
        if (t != nullptr) {
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
            *bytes += static_cast<size_t>(s->w) * static_cast<size_t>(s->h) * 4;
        }
        return t;
    }

    // Lays the text out, renders each line, stacks the lines into the fill and does the same with
    // an outlined font for the ring. It fills in the textures, size and bytes of pic; the request
    // fields are set by Rasterize.
    bool Make(const TextRequest& req, Picture& pic) {
        TTF_Font* font = Font(req.bold, req.pixelSize, 0);
        if (font == nullptr) {
            return false;
        }
        Layout(font, req.text, req.wrapWidth);
        const int lineHeight = TTF_FontHeight(font);
        // Kept as a fraction and multiplied by the line number, so rounding errors don't add up: a
        // skip of 20.4 puts lines at 0, 20, 41 and 61.
        const double skip = TTF_FontLineSkip(font) * std::max(0.0f, req.lineSpacing);
        std::vector<int> xs(lines.size());
        std::vector<int> ys(lines.size());
        std::vector<int> widths(lines.size());  // the line pictures go into the block
        fillLines.assign(lines.size(), nullptr);
        int w = 0;
        for (size_t i = 0; i < lines.size(); ++i) {
            fillLines[i] = req.runCount > 0 ? RenderRichLine(font, req.text, lines[i], req)
                                            : RenderLine(font, req.text, lines[i]);
            widths[i] = fillLines[i] != nullptr ? fillLines[i]->w : 0;
            w = std::max(w, widths[i]);
            ys[i] = static_cast<int>(std::lround(static_cast<double>(i) * skip));
        }
        // The last line counts with its full height and not with the skip, so tight spacing
        // doesn't cut its descenders. Text whose lines are all empty has no width and fails below.
        const int h = lines.empty() ? 0 : ys.back() + lineHeight;
        bool ok = w > 0 && h > 0;
        if (ok) {
            for (size_t i = 0; i < lines.size(); ++i) {
                int lw = widths[i];
                xs[i] = req.align == TextHAlign::Left     ? 0
                        : req.align == TextHAlign::Center ? (w - lw) / 2
                                                          : w - lw;
            }
            SDL_Surface* fill = Compose(fillLines, xs, ys, w, h, req.runCount > 0);
            pic.fill = Upload(fill, &pic.bytes);
            SDL_FreeSurface(fill);
            ok = pic.fill != nullptr;
        }
        // ok is not touched here, so a text whose ring can't be made still appears, with a null
        // ring.
        if (ok && req.outline > 0) {
            TTF_Font* ring = Font(req.bold, req.pixelSize, req.outline);
            if (ring != nullptr) {
                ringLines.assign(lines.size(), nullptr);
                std::vector<int> rx(lines.size());
                for (size_t i = 0; i < lines.size(); ++i) {
                    ringLines[i] = RenderLine(ring, req.text, lines[i]);
                    // A ring picture reaches `outline` beyond the line's own on every side;
                    // in the ring block (origin shifted by -outline) it sits where the line does.
                    int lw = widths[i];
                    int rw = ringLines[i] != nullptr ? ringLines[i]->w : lw;
                    rx[i] = xs[i] + req.outline - (rw - lw) / 2;
                }
                std::vector<int> ry(ys);
                for (size_t i = 0; i < lines.size(); ++i) {
                    int rh = ringLines[i] != nullptr ? ringLines[i]->h : lineHeight;
                    ry[i] = ys[i] + req.outline - (rh - lineHeight) / 2;
                }
                SDL_Surface* block =
                    Compose(ringLines, rx, ry, w + 2 * req.outline, h + 2 * req.outline);
                pic.ring = Upload(block, &pic.bytes);
                SDL_FreeSurface(block);
                for (SDL_Surface* s : ringLines) {
                    SDL_FreeSurface(s);
                }
            }
        }
        for (SDL_Surface* s : fillLines) {
            SDL_FreeSurface(s);
        }
        fillLines.clear();
        if (!ok) {
            Bury(pic);
            return false;
        }
        pic.w = w;
        pic.h = h;
        ++made;
        return true;
    }

    // The language is not part of the key, because Sync empties the cache when the faces change.
    static uint64_t KeyOf(const TextRequest& r) {
        uint64_t h = Fnv(r.text);
        h = Mix(h, r.pixelSize);
        h = Mix(h, r.bold ? 1 : 0);
        h = Mix(h, r.wrapWidth);
        h = Mix(h, static_cast<int>(r.align));
        // Rounded in the same way as Picture's spacing, so that key and comparison agree on what
        // counts as equal.
        h = Mix(h, std::lround(r.lineSpacing * 1000.0f));
        h = Mix(h, r.outline);
        // Without runs the base colour is left out, so the same text in two colours shares one
        // picture.
        if (r.runCount > 0) {
            h = Mix(h, PackRgb(r.baseColor));
            for (size_t i = 0; i < r.runCount; ++i) {
                const TextRun& run = r.runs[i];
                // Both offsets go into one value: begin 2 and end 5 give 2 * 2^32 + 5.
                h = Mix(h, (int64_t{run.begin} << 32) | run.end);
                h = Mix(h, PackRgb(run.color) | (run.colored ? 1u << 24 : 0u) |
                               (run.underline ? 1u << 25 : 0u));
            }
        }
        return h;
    }

    static bool SameRuns(const Picture& p, const TextRequest& r) {
        if (p.runs.size() != r.runCount || (r.runCount > 0 && p.base != PackRgb(r.baseColor))) {
            return false;
        }
        for (size_t i = 0; i < r.runCount; ++i) {
            if (!(p.runs[i] == r.runs[i])) {
                return false;
            }
        }
        return true;
    }

    // Settles what the hash only suggests. The numbers are compared before the strings, so most
    // mismatches end early.
    static bool Same(const Picture& p, const TextRequest& r) {
        return p.px == r.pixelSize && p.bold == r.bold && p.wrap == r.wrapWidth &&
               p.align == r.align && p.spacing == std::lround(r.lineSpacing * 1000.0f) &&
               p.outline == r.outline && p.text == r.text && SameRuns(p, r);
    }

    // Goes down to three quarters of the limits and not just below them, so that the next few new
    // texts don't set off another round.
    void Evict() {
        if (pictures.size() <= kMaxPictures && pictureBytes <= kMaxPictureBytes) {
            return;
        }
        lru.clear();
        for (const auto& [key, p] : pictures) {
            // In frame 10 a picture last used in frame 8 may go and one used in frame 9 stays. The
            // cache can therefore remain over its limits while everything in it is in use.
            if (p.lastUse + 1 < frame) {  // the frame before may still be on screen
                lru.push_back({p.lastUse, key});
            }
        }
        // The pairs sort by last use first, so the longest unused pictures go first.
        std::sort(lru.begin(), lru.end());
        for (const auto& [use, key] : lru) {
            if (pictures.size() <= kMaxPictures * 3 / 4 &&
                pictureBytes <= kMaxPictureBytes * 3 / 4) {
                break;
            }
            auto it = pictures.find(key);
            pictureBytes -= it->second.bytes;
            Bury(it->second);
            pictures.erase(it);
        }
    }
};

// ---- public interface

SdlTextRenderer::SdlTextRenderer(SDL_Renderer* renderer, FontSet fonts)
    : mImpl(std::make_unique<Impl>()) {
    mImpl->renderer = renderer;
    mImpl->fonts = std::move(fonts);
    // A failure is kept in ttfReady. Font then returns null, so texts measure as 0 and draw
    // nothing.
    mImpl->ttfReady = TTF_Init() == 0;
    if (!mImpl->ttfReady) {
        Log::Error(std::string("TTF_Init failed: ") + TTF_GetError());
    }
}

SdlTextRenderer::~SdlTextRenderer() {
    // Fonts have to be closed before TTF_Quit. The cached textures reach the graveyard by the same
    // call and are destroyed in the loop, which needs the SDL_Renderer to be alive still.
    mImpl->DropFonts();
    for (SDL_Texture* t : mImpl->graveyard) {
        SDL_DestroyTexture(t);
    }
    if (mImpl->ttfReady) {
        TTF_Quit();
    }
}

void SdlTextRenderer::SetFonts(FontSet fonts) {
    mImpl->fonts = std::move(fonts);
    mImpl->synced = false;
    // The fonts are closed before the file buffers they read from are released. The new files are
    // loaded by the next Sync.
    mImpl->DropFonts();
    mImpl->files[0] = {};
    mImpl->files[1] = {};
}

// Really opens a font, so a path that leads nowhere answers false. The opened size stays in the
// list for later use.
bool SdlTextRenderer::HasFont() {
    return mImpl->Font(false, 16, 0) != nullptr;
}

// The graveyard is emptied before Sync and Evict bury more, so a texture retired here lives until
// the next call.
void SdlTextRenderer::BeginFrame() {
    Impl& m = *mImpl;
    ++m.frame;
    for (SDL_Texture* t : m.graveyard) {
        SDL_DestroyTexture(t);
    }
    m.graveyard.clear();
    m.Sync();
    m.Evict();
}

// Returns pictures that the cache keeps; their textures last at least until the next BeginFrame.
// On false, out is left empty.
bool SdlTextRenderer::Rasterize(const TextRequest& req, TextImage* out) {
    Impl& m = *mImpl;
    *out = {};
    if (req.text.empty() || req.pixelSize <= 0 || m.renderer == nullptr) {
        return false;
    }
    // Comes before the lookup because it may empty the cache. Font calls it again inside Make, but
    // with nothing left to change the iterator stays valid.
    m.Sync();
    const uint64_t key = Impl::KeyOf(req);
    auto it = m.pictures.find(key);
    if (it == m.pictures.end() || !Impl::Same(it->second, req)) {
        Impl::Picture pic;
        pic.text.assign(req.text);
        pic.px = req.pixelSize;
        pic.bold = req.bold;
        pic.wrap = req.wrapWidth;
        pic.align = req.align;
        pic.spacing = static_cast<int>(std::lround(req.lineSpacing * 1000.0f));
        pic.outline = req.outline;
        pic.runs.assign(req.runs, req.runs + req.runCount);
        pic.base = req.runCount > 0 ? PackRgb(req.baseColor) : 0;
        if (!m.Make(req, pic)) {
            return false;
        }
        if (it != m.pictures.end()) {  // a hash collision: the old picture gives way
            // The replaced picture's bytes come off here, and the new ones are added below for
            // both branches.
            m.pictureBytes -= it->second.bytes;
            m.Bury(it->second);
            it->second = std::move(pic);
        } else {
            it = m.pictures.emplace(key, std::move(pic)).first;
        }
        m.pictureBytes += it->second.bytes;
    }
    Impl::Picture& p = it->second;
    p.lastUse = m.frame;
    out->fill = p.fill;
    out->outline = p.ring;
    out->width = p.w;
    out->height = p.h;
    return true;
}

// The width of the widest line without wrapping. Results are cached until the faces change, while
// the 0 for a missing font is not, so it is tried again.
float SdlTextRenderer::Measure(std::string_view text, int pixelSize, bool bold) {
    Impl& m = *mImpl;
    if (text.empty() || pixelSize <= 0) {
        return 0.0f;
    }
    m.Sync();
    uint64_t key = Mix(Mix(Fnv(text), pixelSize), bold ? 1 : 0);
    if (auto it = m.measures.find(key); it != m.measures.end()) {
        return it->second;
    }
    TTF_Font* font = m.Font(bold, pixelSize, 0);
    if (font == nullptr) {
        return 0.0f;
    }
    m.Layout(font, text, 0);
    int w = 0;
    for (const Range& r : m.lines) {
        w = std::max(w, m.Width(font, text, r.begin, r.end));
    }
    // Emptied as a whole instead of tracking use: texts that change all the time would otherwise
    // make the map grow without end, and a lost width is soon measured again.
    if (m.measures.size() > 4096) {
        m.measures.clear();
    }
    m.measures.emplace(key, static_cast<float>(w));
    return static_cast<float>(w);
}

// Lays the text out as Make does and gives one box for each line that the bytes from begin to end
// touch, relative to the block's top-left corner. True means that the layout worked, even when no
// line was touched.
bool SdlTextRenderer::Locate(const Text& t, float wrapWidth, uint32_t begin, uint32_t end,
                             TextBlockBoxes* out) {
    Impl& m = *mImpl;
    *out = {};
    TTF_Font* font = m.Font(t.bold, t.fontSize, 0);
    const std::string& text = t.VisibleText();
    if (font == nullptr || text.empty()) {
        return false;
    }
    m.Layout(font, text, static_cast<int>(wrapWidth));
    const int lineHeight = TTF_FontHeight(font);
    const double skip = TTF_FontLineSkip(font) * std::max(0.0f, t.lineSpacing);
    // The remainder is the column: 0 left, 1 centre and 2 right, so a value of 5 is right-aligned.
    const int column = static_cast<int>(t.alignment) % 3;
    int w = 0;
    for (const Range& r : m.lines) {
        w = std::max(w, m.Width(font, text, r.begin, r.end));
    }
    out->width = static_cast<float>(w);
    // The same rule as for a picture's height: three lines with a skip of 20.4 and a line height
    // of 24 give 41 + 24 = 65.
    out->height =
        m.lines.empty()
            ? 0.0f
            : static_cast<float>(std::lround(static_cast<double>(m.lines.size() - 1) * skip)) +
                  static_cast<float>(lineHeight);
    for (size_t i = 0; i < m.lines.size(); ++i) {
        const Range r = m.lines[i];
        // The range is cut to the line, so bytes at a break, such as trimmed spaces, get no box.
        const size_t a = std::max<size_t>(r.begin, begin);
        const size_t b = std::min<size_t>(r.end, end);
        if (a >= b) {
            continue;
        }
        const int lw = m.Width(font, text, r.begin, r.end);
        const int x = column == 0 ? 0 : column == 1 ? (w - lw) / 2 : w - lw;
        const auto y = static_cast<float>(std::lround(static_cast<double>(i) * skip));
        // Both sides are measured as prefixes from the line's start, so kerning shifts the box
        // along with the glyphs.
        out->boxes.push_back({static_cast<float>(x + m.Width(font, text, r.begin, a)), y,
                              static_cast<float>(x + m.Width(font, text, r.begin, b)),
                              y + static_cast<float>(lineHeight)});
    }
    return true;
}

// Copies the laid-out lines, without the spaces trimmed at the wraps. An empty result means that
// there was no font, since even empty text gives one line.
std::vector<std::string> SdlTextRenderer::Lines(std::string_view text, int pixelSize, bool bold,
                                                int wrapWidth) {
    std::vector<std::string> out;
    TTF_Font* font = mImpl->Font(bold, pixelSize, 0);
    if (font == nullptr) {
        return out;
    }
    mImpl->Layout(font, text, wrapWidth);
    for (const Range& r : mImpl->lines) {
        out.emplace_back(text.substr(r.begin, r.end - r.begin));
    }
    return out;
}

size_t SdlTextRenderer::CachedPictures() const {
    return mImpl->pictures.size();
}
// Counts pictures ever made and doesn't fall when the cache drops some, so a rise between two
// frames shows that texts were rendered anew.
size_t SdlTextRenderer::PicturesMade() const {
    return mImpl->made;
}

}  // namespace engine
