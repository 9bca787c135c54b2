// The key-value store's file on arbitrary bytes (the database, and after a line
// "--wal--" the write-ahead log a killed process leaves): opening never crashes; a file
// that is not a usable store is kept aside byte for byte and an empty store takes its
// place; and whatever store comes out keeps every value it read and every value written
// to it across a close and a new open.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "FuzzFolder.h"
#include "engine/base/Log.h"
#include "engine/store/KeyValueStore.h"

namespace fs = std::filesystem;

namespace {

void Check(bool ok) {
    if (!ok) {
        std::abort();
    }
}

const fs::path& Folder() {
    return fuzz::Folder("store");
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

nlohmann::json Values(const engine::KeyValueStore& store) {
    nlohmann::json j = nlohmann::json::parse(store.DumpJson(), nullptr, false);
    Check(j.is_object());  // the dump always parses
    return j;
}

// Keys of the check's own values; the leading control byte keeps them apart from any key
// the input holds.
const std::string kIntKey = "\x01fuzz.int";
const std::string kTextKey = "\x01fuzz.text";
const std::string kFloatKey = "\x01fuzz.float";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::Log::SetEcho(false);  // a bad file is logged; thousands a second are noise
        return true;
    }();
    (void)quiet;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(Folder(), ec)) {
        fs::remove_all(e.path(), ec);
    }
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::string_view marker = "\n--wal--\n";
    const size_t at = input.find(marker);
    const std::string_view main = input.substr(0, at);
    const fs::path path = Folder() / "prefs.db";
    if (!main.empty()) {
        Write(path, main);
    }
    if (at != std::string_view::npos) {
        Write(fs::path(path.string() + "-wal"), input.substr(at + marker.size()));
    }

    nlohmann::json before;
    {
        engine::KeyValueStore store;
        const bool opened = store.Open(path.string());
        before = Values(store);
        // A file that was not usable is kept aside exactly as it was.
        bool aside = false;
        for (const auto& e : fs::directory_iterator(Folder(), ec)) {
            const std::string name = e.path().filename().string();
            if (name.rfind("prefs.db.corrupt-", 0) == 0 && name.find("-wal") == std::string::npos &&
                name.find("-shm") == std::string::npos) {
                Check(Read(e.path()) == main);
                aside = true;
            }
        }
        // Memory only, or a new empty store in its place (a store like the empty seed's):
        // nothing of the input's to keep.
        if (!opened || (aside && before.empty())) {
            return 0;
        }
        store.SetInt(kIntKey, -123456);
        store.SetString(kTextKey, std::string("two\0words", 9));
        store.SetFloat(kFloatKey, 0.25f);
        store.Close();
    }
    engine::KeyValueStore again;
    Check(again.Open(path.string()));
    nlohmann::json after = Values(again);
    Check(after.value(kIntKey, 0) == -123456);
    Check(again.GetString(kTextKey) == std::string("two\0words", 9));
    Check(again.GetFloat(kFloatKey) == 0.25f);
    // Nothing that was read is lost.
    for (const auto& [key, value] : before.items()) {
        Check(after.contains(key) && after[key] == value);
    }
    again.Close();
    return 0;
}
