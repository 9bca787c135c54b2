// The saved-board reader and the text builders on arbitrary bytes: reading never fails
// and never crashes, a whole record reads back as itself, and the links text names each
// pair once.
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "board_model/ItemModel.h"
#include "util/SafeFile.h"

namespace {

void Check(bool ok) {
    if (!ok) {
        std::abort();
    }
}

// Pieces from raw bytes, six per piece: position, number, then the four link slots.
std::vector<ItemModel::PieceRecord> Pieces(std::string_view bytes) {
    std::vector<ItemModel::PieceRecord> out;
    for (size_t i = 0; i + 6 <= bytes.size() && out.size() < 64; i += 6) {
        auto b = [&](size_t k) { return static_cast<unsigned char>(bytes[i + k]); };
        ItemModel::PieceRecord p;
        p.posIndex = static_cast<int32_t>(b(0) % 60) - 6;
        p.number = static_cast<int8_t>(b(1));
        for (size_t s = 0; s < 4; ++s) {
            p.links[s] =
                b(2 + s) >= 200 ? ItemModel::kNoLink : static_cast<int32_t>(b(2 + s) % 60) - 6;
        }
        out.push_back(p);
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string text = SafeFile::DecodeUtf8(bytes);
    Check(SafeFile::DecodeUtf8(text) == text);  // the decoded text is valid UTF-8

    ItemModel::FileContent c = ItemModel::ParseRecord(text, 2031, 2020);
    size_t commas = 0;
    for (char ch : text) {
        commas += ch == ',' ? 1 : 0;
    }
    Check(c.fieldCount == commas + 1);
    (void)ItemModel::HasBoard(c.record.itemData);
    (void)ItemModel::ParseIntOrZero(c.record.scoreData);
    if (c.fieldCount >= 11) {
        const ItemModel::DailyValues& d = c.record.daily;
        Check(d.selectYear >= 2020 && d.selectMonth >= 1 && d.selectMonth <= 12 &&
              d.selectDay >= 1 && d.selectDay <= 31);
        // Fields 0 to 2 hold no comma, so a whole record reads back as itself.
        ItemModel::FileContent again =
            ItemModel::ParseRecord(ItemModel::FormatRecord(c.record), 2031, 2020);
        Check(again.fieldCount == 11 && again.record == c.record);
    }

    const std::vector<ItemModel::PieceRecord> pieces = Pieces(bytes);
    const std::string items = ItemModel::BuildItemText(pieces);
    Check(pieces.empty() ? items.empty() : ItemModel::HasBoard(items));
    const std::string links = ItemModel::BuildConnectText(pieces);
    std::set<std::pair<int32_t, int32_t>> seen;
    size_t start = 0;
    while (!links.empty() && start <= links.size()) {
        size_t end = links.find('|', start);
        std::string entry =
            links.substr(start, end == std::string::npos ? std::string::npos : end - start);
        size_t us = entry.find('_', 1);
        Check(us != std::string::npos);
        int32_t a = std::stoi(entry.substr(0, us));
        int32_t b = std::stoi(entry.substr(us + 1));
        Check(seen.insert({std::min(a, b), std::max(a, b)}).second);
        if (end == std::string::npos) {
            break;
        }
        start = end + 1;
    }
    return 0;
}
