// The desktop services' start-up files on arbitrary bytes: the remote configuration (the
// same bytes also as the consent file) and, after a line "--leaderboard--", the local
// leaderboard. The backend reads both when it is
// made; then the game asks for configuration values and submits a score, which writes
// the leaderboard back. Nothing crashes; every configuration answer is a value of the
// kind asked for; the leaderboard written is a JSON object that holds the new score; and
// a leaderboard file that was not a JSON object is never lost: its bytes are still in
// the folder afterwards.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

#include "FuzzFolder.h"
#include "engine/base/Log.h"
#include "services/SdkCodes.h"
#include "services/desktop/DesktopBackend.h"

namespace fs = std::filesystem;

namespace {

void Check(bool ok) {
    if (!ok) {
        std::abort();
    }
}

const fs::path& Folder() {
    return fuzz::Folder("desktop");
}

void Write(const fs::path& p, std::string_view bytes) {
    std::ofstream out(p, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

constexpr const char* kSdk = "com.plonkit.fuzz.Sdk";
constexpr const char* kBoard = "fuzz_board";
constexpr int32_t kScore = 2'000'000'000;

bool IsText(const engine::BridgeResult& r) {
    return std::holds_alternative<std::string>(r);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::Log::SetEcho(false);
        return true;
    }();
    (void)quiet;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(Folder(), ec)) {
        fs::remove_all(e.path(), ec);
    }
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string_view marker = "\n--leaderboard--\n";
    const size_t at = input.find(marker);
    const std::string_view remote = input.substr(0, at);
    const bool hasBoard = at != std::string_view::npos;
    const std::string board(hasBoard ? input.substr(at + marker.size()) : std::string_view());
    Write(Folder() / DesktopBackend::kRemoteConfigFile, remote);
    Write(Folder() / DesktopBackend::kConsentFile, remote);
    if (hasBoard) {
        Write(Folder() / DesktopBackend::kLeaderboardFile, board);
    }
    {
        DesktopBackendConfig cfg;
        cfg.sdkClassName = kSdk;
        cfg.dataFolder = Folder().string();
        cfg.online = false;
        DesktopBackend b(cfg);
        using M = SdkMethod;
        for (int32_t slot : {0, 1, 2, 7, -1}) {
            Check(IsText(b.Call(kSdk, M::getFirebaseTestVaule1, {slot})));
            Check(IsText(b.Call(kSdk, M::getFirebaseTestVaule2, {slot})));
        }
        Check(IsText(b.Call(kSdk, M::getFirebaseTestGroupID, {})));
        Check(IsText(b.Call(kSdk, M::getFirebaseTestTestID, {})));
        for (const char* key : {"", "adGap", "reviveCount", "x"}) {
            Check(IsText(b.Call(kSdk, M::getFireBaseCfgString, {std::string(key)})));
            engine::BridgeResult n = b.Call(kSdk, M::getFireBaseCfgLong, {std::string(key)});
            Check(std::holds_alternative<int64_t>(n));
        }
        // The consent as the file gave it, or as configured: a text, and a region of 0 or 1.
        Check(IsText(b.Call(kGdprTcfJavaClass, GdprTcfMethod::getTcfString, {})));
        const engine::BridgeResult region = b.Call(kSdk, M::isGDPRRegion, {});
        Check(std::holds_alternative<int32_t>(region) &&
              (std::get<int32_t>(region) == 0 || std::get<int32_t>(region) == 1));
        b.Call(kSdk, M::submitScoreToCatagory, {kScore, std::string(kBoard)});
        b.Flush();
    }
    // The leaderboard as written: an object whose board holds the new score.
    const nlohmann::json written =
        nlohmann::json::parse(Read(Folder() / DesktopBackend::kLeaderboardFile), nullptr, false);
    Check(written.is_object() && written.contains("boards") && written["boards"].is_object());
    bool found = false;
    for (const auto& row : written["boards"].value(kBoard, nlohmann::json::array())) {
        found = found || (row.is_object() && row.value("score", 0) == kScore);
    }
    Check(found);
    // A file the backend could not read is kept, not overwritten.
    const nlohmann::json original = nlohmann::json::parse(board, nullptr, false);
    if (hasBoard && !original.is_object()) {
        bool kept = false;
        for (const auto& e : fs::directory_iterator(Folder(), ec)) {
            kept = kept || (e.is_regular_file() && Read(e.path()) == board);
        }
        Check(kept);
    }
    return 0;
}
