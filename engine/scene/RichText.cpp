/*
 * Turns tagged text into visible bytes plus spans over them, and estimates where such a span lies
 * when no font can measure it. ParseColorTags gives ordered runs, MergeUnderlines splits them
 * against underline ranges, and EstimateSpanBoxes places a byte range of the same visible text
 * line by line. Offsets count bytes, not characters, so a multi-byte character weighs more than
 * once in the width estimate. No state is kept between calls.
 */
#include "RichText.h"

#include <algorithm>
#include <optional>

namespace engine {
namespace {

int Hex(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Takes 7 or 9 characters, '#' included. The even number of digits this leaves is what keeps s[i +
// 1] inside the view in the loop.
std::optional<Color> ParseHexColor(std::string_view s) {
    if (s.empty() || s[0] != '#' || (s.size() != 7 && s.size() != 9)) {
        return std::nullopt;
    }
    // Alpha starts at 255, so a six-digit colour is opaque: "#0000FF" gives 0, 0, 255, 255.
    int bytes[4] = {0, 0, 0, 255};
    for (size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
        int hi = Hex(s[i]);
        int lo = Hex(s[i + 1]);
        if (hi < 0 || lo < 0) {
            return std::nullopt;
        }
        bytes[k] = hi * 16 + lo;
    }
    return Color::FromBytes(bytes[0], bytes[1], bytes[2], bytes[3]);
}

constexpr std::string_view kColorOpen = "<color=";
constexpr std::string_view kColorClose = "</color>";
constexpr std::string_view kLinkOpen = "<link=";
constexpr std::string_view kLinkClose = "</link>";

}  // namespace

void ParseColorTags(std::string_view markup, std::string* visible, std::vector<TextRun>* runs) {
    visible->clear();
    runs->clear();
    // The open colours, innermost last. A closing tag pops one, which brings the enclosing colour
    // back.
    std::vector<Color> stack;
    // Appends visible bytes in the current colour, extending the last run when it matches.
    auto add = [&](std::string_view part) {
        if (part.empty()) {
            return;
        }
        const auto begin = static_cast<uint32_t>(visible->size());
        visible->append(part);
        const auto end = static_cast<uint32_t>(visible->size());
        // Text outside any colour gets no run, so a gap between runs means the text's own colour.
        if (stack.empty()) {
            return;
        }
        // Literal '<' characters arrive as separate parts. "<color=#FF0000>a<b</color>" adds "a",
        // "<" and "b", and this keeps them one run [0, 3) instead of three.
        if (!runs->empty() && runs->back().end == begin && runs->back().color == stack.back()) {
            runs->back().end = end;
        } else {
            runs->push_back({begin, end, stack.back(), true, false});
        }
    };
    size_t i = 0;
    while (i < markup.size()) {
        size_t lt = markup.find('<', i);
        if (lt == std::string_view::npos) {
            add(markup.substr(i));
            break;
        }
        add(markup.substr(i, lt - i));
        std::string_view rest = markup.substr(lt);
        // A tag that fails a test here falls through to the bottom of the loop, which emits just
        // its '<' and goes on one byte later. The rest of the malformed tag then comes out as
        // ordinary text.
        if (rest.substr(0, kColorOpen.size()) == kColorOpen) {
            size_t gt = rest.find('>');
            if (gt != std::string_view::npos) {
                if (auto c =
                        ParseHexColor(rest.substr(kColorOpen.size(), gt - kColorOpen.size()))) {
                    stack.push_back(*c);
                    // `gt` counts from the start of `rest`, so `lt` is added to get back to an
                    // offset in the markup.
                    i = lt + gt + 1;
                    continue;
                }
            }
        } else if (rest.substr(0, kColorClose.size()) == kColorClose && !stack.empty()) {
            stack.pop_back();
            i = lt + kColorClose.size();
            continue;
        }
        add(markup.substr(lt, 1));  // a '<' that starts no tag is text
        i = lt + 1;
    }
}

std::vector<TextLinkTag> ParseLinkTags(std::string_view linkForm) {
    std::vector<TextLinkTag> out;
    size_t i = 0;
    while (true) {
        size_t open = linkForm.find(kLinkOpen, i);
        if (open == std::string_view::npos) {
            break;
        }
        size_t targetAt = open + kLinkOpen.size();
        size_t gt = linkForm.find('>', targetAt);
        // An unfinished tag ends the scan; the links found before it are still returned.
        if (gt == std::string_view::npos) {
            break;
        }
        size_t close = linkForm.find(kLinkClose, gt + 1);
        if (close == std::string_view::npos) {
            break;
        }
        std::string_view label = linkForm.substr(gt + 1, close - gt - 1);
        // In "<link=a>x<link=b>y</link>" the label reads "x<link=b>y". It is dropped, and since
        // the scan resumes after the closing tag, the inner link goes with it.
        if (label.find('<') == std::string_view::npos) {  // a nested tag: not a link
            out.push_back(
                {std::string(label), std::string(linkForm.substr(targetAt, gt - targetAt))});
        }
        i = close + kLinkClose.size();
    }
    return out;
}

std::vector<TextRun> MergeUnderlines(const std::vector<TextRun>& colored,
                                     const std::vector<std::pair<uint32_t, uint32_t>>& underlines,
                                     uint32_t length) {
    if (underlines.empty()) {
        return colored;
    }
    // The places where a run or underline starts or ends. Colour [0, 10) with underline [5, 15)
    // gives cuts 0, 5, 10, 15: a coloured piece, a coloured and underlined one, then an underlined
    // one.
    std::vector<uint32_t> cuts;
    for (const TextRun& r : colored) {
        cuts.push_back(r.begin);
        cuts.push_back(r.end);
    }
    for (const auto& [b, e] : underlines) {
        // An underline wholly past `length` has both ends clipped to the same value, so it adds no
        // piece.
        cuts.push_back(std::min(b, length));
        cuts.push_back(std::min(e, length));
    }
    std::sort(cuts.begin(), cuts.end());
    cuts.erase(std::unique(cuts.begin(), cuts.end()), cuts.end());
    std::vector<TextRun> out;
    // Nothing starts or ends between two neighbouring cuts, so a span either contains the whole
    // piece or misses it. Pieces with neither colour nor underline are left out.
    for (size_t k = 0; k + 1 < cuts.size(); ++k) {
        const uint32_t a = cuts[k];
        const uint32_t b = cuts[k + 1];
        TextRun run{a, b, {}, false, false};
        for (const TextRun& r : colored) {
            if (r.begin <= a && b <= r.end) {
                run.color = r.color;
                run.colored = true;
            }
        }
        for (const auto& [ub, ue] : underlines) {
            if (ub <= a && b <= ue) {
                run.underline = true;
            }
        }
        if (run.colored || run.underline) {
            out.push_back(run);
        }
    }
    return out;
}

void EstimateSpanBoxes(std::string_view text, float fontSize, float wrapWidth, float lineSpacing,
                       int column, uint32_t begin, uint32_t end, TextBlockBoxes* out) {
    *out = {};
    const float perByte = 0.55f * fontSize;
    const float lineHeight = 1.2f * fontSize;
    struct Line {
        size_t begin;
        size_t end;
    };
    std::vector<Line> lines;
    size_t p = 0;
    // The `<=` gives an empty text, or the text after a final newline, its own empty line.
    while (p <= text.size()) {
        size_t nl = text.find('\n', p);
        size_t paraEnd = nl == std::string_view::npos ? text.size() : nl;
        size_t s = p;
        if (s == paraEnd) {
            lines.push_back({s, s});
        }
        while (s < paraEnd) {
            size_t e = paraEnd;
            // At font size 20 a byte is 11 wide, so a width of 60 fits 5 bytes: "hello world"
            // breaks at the blank at index 5. A line takes at least one byte and a blank at its
            // very start is not used, so the loop moves on even when the width is tiny.
            if (wrapWidth > 0.0f && static_cast<float>(e - s) * perByte > wrapWidth) {
                // The last blank that leaves the line short enough; a longer word is cut.
                size_t fit = s + std::max<size_t>(1, static_cast<size_t>(wrapWidth / perByte));
                size_t blank = text.rfind(' ', fit);
                e = blank != std::string_view::npos && blank > s ? blank : std::min(fit, paraEnd);
            }
            // Trailing blanks don't count towards the width, which matters for centred and
            // right-aligned lines. The stored offsets still refer to the original text.
            size_t trimmed = e;
            while (trimmed > s && text[trimmed - 1] == ' ') {
                --trimmed;
            }
            lines.push_back({s, trimmed});
            s = e;
            while (s < paraEnd && text[s] == ' ') {
                ++s;
            }
        }
        if (nl == std::string_view::npos) {
            break;
        }
        p = nl + 1;
    }
    for (const Line& l : lines) {
        out->width = std::max(out->width, static_cast<float>(l.end - l.begin) * perByte);
    }
    // Spacing stretches the step between lines, not the last line itself: three lines at size 10
    // and spacing 1.5 step by 18 and are 2 * 18 + 12 = 48 high.
    const float skip = lineHeight * std::max(0.0f, lineSpacing);
    out->height = lines.empty() ? 0.0f : static_cast<float>(lines.size() - 1) * skip + lineHeight;
    for (size_t i = 0; i < lines.size(); ++i) {
        // The part of the span on this line. It is empty for lines the span misses and for blanks
        // dropped at a wrap.
        const size_t a = std::max<size_t>(lines[i].begin, begin);
        const size_t b = std::min<size_t>(lines[i].end, end);
        if (a >= b) {
            continue;
        }
        const float w = static_cast<float>(lines[i].end - lines[i].begin) * perByte;
        const float x = column == 0 ? 0.0f : column == 1 ? (out->width - w) * 0.5f : out->width - w;
        const float y = static_cast<float>(i) * skip;
        out->boxes.push_back({x + static_cast<float>(a - lines[i].begin) * perByte, y,
                              x + static_cast<float>(b - lines[i].begin) * perByte,
                              y + lineHeight});
    }
}

}  // namespace engine
