// Fuzz target: the leaderboard answer ("count#json") with any bytes. Whatever arrives,
// the list keeps its 25 rows with ranks 1 to 25 where they were set, and nothing crashes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/Log.h"
#include "services/MySdkTool.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = [] {
        engine::Log::SetEcho(false);
        return true;
    }();
    (void)quiet;
    MySdkTool::ResetForTests();
    MySdkTool tool;
    std::string content(reinterpret_cast<const char*>(data), size);
    // Twice: the second answer may be read as the player's own row.
    tool.OnGetGameCenterScoresCallBack(content);
    tool.OnGetGameCenterScoresCallBack(content);
    const auto& rows = MySdkTool::GetGameCenterDate();
    if (!rows.empty() && rows.size() != MySdkTool::kLeaderboardRows) {
        __builtin_trap();
    }
    for (size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].Rank() != static_cast<int>(i + 1)) {
            __builtin_trap();  // a row may only hold the rank of its own place
        }
    }
    engine::Log::ClearRecent();
    return 0;
}
