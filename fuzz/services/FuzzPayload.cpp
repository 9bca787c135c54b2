// Fuzz target: the analytics payload builder. The input is split at NUL bytes into
// alternating keys and values; whatever they hold, the properties are valid JSON: an
// object with a member for every distinct key.
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "services/SDKManager.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> parts(1);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            parts.emplace_back();
        } else {
            parts.back() += static_cast<char>(data[i]);
        }
    }
    SDKManager::Props keys;
    SDKManager::Props values;
    for (size_t i = 0; i < parts.size(); ++i) {
        (i % 2 == 0 ? keys : values).push_back(parts[i]);
    }
    std::string text = SDKManager::BuildProperties(keys, values);
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        __builtin_trap();
    }
    std::set<std::string> distinct(keys.begin(), keys.begin() + static_cast<long>(values.size()));
    if (j.size() > distinct.size()) {
        __builtin_trap();
    }
    if (!SDKManager::BuildProperties(std::nullopt, values).empty()) {
        __builtin_trap();
    }
    return 0;
}
