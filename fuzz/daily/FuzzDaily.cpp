// The calendar reader on arbitrary bytes: it never crashes, keeps one record per day,
// and what it would write reads back as exactly the same records with nothing to draw.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unordered_set>

#include "daily/DailyDate.h"
#include "engine/base/Random.h"
#include "util/SafeFile.h"

namespace {

void Check(bool ok) {
    if (!ok) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Random::InitState(1);  // tasks drawn for short lines repeat between runs
    const std::string text =
        SafeFile::DecodeUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
    DailyDate::Records records;
    (void)DailyDate::ParseText(text, &records);

    std::unordered_set<int32_t> keys;
    for (const auto& [key, item] : records) {
        Check(keys.insert(key).second);
        Check(item.isGreenHand == (key % 100 < 3));
    }
    const std::string written = DailyDate::BuildText(records);
    DailyDate::Records back;
    Check(!DailyDate::ParseText(written, &back));
    Check(back == records);
    Check(DailyDate::BuildText(back) == written);
    return 0;
}
