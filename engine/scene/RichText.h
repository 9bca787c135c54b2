#pragma once
// Texts with markup, one tag syntax for each of the two forms a text with links has:
//
//   colour form (what shows)   "read our <color=#0000FF>Privacy Policy</color>."
//       <color=#RRGGBB> or <color=#RRGGBBAA> ... </color>, nestable (the inner colour wins);
//       an opening tag left open colours the rest. Anything else, a '<' that starts no
//       tag, a malformed colour or a stray closing tag included, is shown as it stands.
//   link form (where links go) "read our <link=https://example.org/privacy>PrivacyPolicy</link>."
//       <link=TARGET>LABEL</link>, not nested; the target runs to the first '>'.
//       Everything outside the tags is ignored: only the links count.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Math.h"

namespace engine {

// A span of a text's visible characters: bytes [begin, end) of the visible text.
struct TextRun {
    uint32_t begin = 0;
    uint32_t end = 0;
    Color color{};
    bool colored = false;  // false: the Text's own colour
    bool underline = false;
    bool operator==(const TextRun&) const = default;
};

// The visible text of a colour form and its coloured spans, in order, not overlapping.
void ParseColorTags(std::string_view markup, std::string* visible, std::vector<TextRun>* runs);

struct TextLinkTag {
    std::string label;
    std::string target;
};
// The links of a link form, in order.
std::vector<TextLinkTag> ParseLinkTags(std::string_view linkForm);

// Where a span of a laid-out text block lies: one box per line it covers, in the block's
// units, origin at its top-left corner, y growing down.
struct TextBox {
    float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f;
};
struct TextBlockBoxes {
    float width = 0.0f;  // the block: its widest line, and its lines' height
    float height = 0.0f;
    std::vector<TextBox> boxes;
};
// The estimate used without a font: 0.55 of the font size per byte (as Text's preferred
// width estimates), lines of 1.2 font sizes times the line spacing, wrapped at blanks;
// `column` 0, 1, 2: lines left, centred, right in the block.
void EstimateSpanBoxes(std::string_view text, float fontSize, float wrapWidth, float lineSpacing,
                       int column, uint32_t begin, uint32_t end, TextBlockBoxes* out);

// The coloured spans with these spans underlined: non-overlapping runs in order, split
// where either starts or ends (spans are clipped to `length` bytes).
std::vector<TextRun> MergeUnderlines(const std::vector<TextRun>& colored,
                                     const std::vector<std::pair<uint32_t, uint32_t>>& underlines,
                                     uint32_t length);

}  // namespace engine
