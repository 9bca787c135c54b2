/*
 * Ties each value holder to one store key: the constructor reads the key, then installs a write
 * hook that the base class's SetValue runs. The hook returns the new value, which SetValue puts in
 * memory, so assigning the public value field directly would bypass the store. The JSON holder
 * keeps a whole document under its key, and a member change passes through a modified copy and the
 * same hook.
 */
#include "AutoRecord.h"

#include <vector>

#include "engine/base/Log.h"
#include "engine/store/KeyValueStore.h"

namespace BrindleFramework::Attribution::AutoRecord {
namespace {

engine::KeyValueStore& Store() {
    return engine::KeyValueStore::Get();
}

// Empty parts are dropped: "a..b" and "a.b." both give {a, b}, and "." gives no parts at all. A
// key without a dot is returned as it is.
std::vector<std::string> SplitPath(const std::string& key) {
    std::vector<std::string> parts;
    if (key.find('.') == std::string::npos) {
        parts.push_back(key);
        return parts;
    }
    size_t start = 0;
    while (start <= key.size()) {
        size_t dot = key.find('.', start);
        std::string part =
            key.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (!part.empty()) {
            parts.push_back(part);
        }
        if (dot == std::string::npos) {
            break;
        }
        start = dot + 1;
    }
    return parts;
}

// Objects as JSON text, other values in their plain form (a string without quotes).
std::string PlainText(const nlohmann::json& j) {
    if (j.is_string()) {
        return j.get<std::string>();
    }
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace

// The base class is built before recordID, so Store() reads the key before it is moved from.
AutoRecordBool::AutoRecordBool(std::string key)
    : CustomAttribution<bool>(Store().GetInt(key) == 1), recordID(std::move(key)) {
    // The hook captures this, so the holder has to stay at the address where it was built.
    setter = [this](bool oldValue, bool newValue) {
        if (newValue != oldValue) {
            Store().SetInt(recordID, newValue ? 1 : 0);
        }
        return newValue;
    };
}

AutoRecordInt::AutoRecordInt(std::string key)
    : CustomAttribution<int>(Store().GetInt(key)), recordID(std::move(key)) {
    setter = [this](int oldValue, int newValue) {
        if (newValue != oldValue) {
            Store().SetInt(recordID, newValue);
        }
        return newValue;
    };
}

AutoRecordFloat::AutoRecordFloat(std::string key)
    : CustomAttribution<float>(Store().GetFloat(key)), recordID(std::move(key)) {
    setter = [this](float oldValue, float newValue) {
        if (newValue != oldValue) {
            Store().SetFloat(recordID, newValue);
        }
        return newValue;
    };
}

AutoRecordString::AutoRecordString(std::string key)
    : CustomAttribution<std::string>(Store().GetString(key)), recordID(std::move(key)) {
    setter = [this](const std::string& oldValue, const std::string& newValue) {
        if (newValue != oldValue) {
            Store().SetString(recordID, newValue);
        }
        return newValue;
    };
}

AutoRecordJson::AutoRecordJson(std::string key) : recordID(std::move(key)) {
    std::string text = Store().GetString(recordID);
    // With exceptions turned off, unreadable text gives a discarded result and the holder stays
    // without a value.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_discarded()) {
        value = std::move(j);
    }
    setter = [this](const std::optional<nlohmann::json>&, std::optional<nlohmann::json> newValue) {
        // Setting no value clears memory only; the stored text stays.
        if (newValue) {
            try {
                Store().SetString(recordID, PlainText(*newValue));
            } catch (const std::exception& e) {
                // A failed write is only logged, and the new value is still kept in memory.
                engine::Log::Error(std::string("AutoRecordJson write failed: ") + e.what());
            }
        }
        return newValue;
    };
}

std::optional<std::string> AutoRecordJson::Get(const std::string& path) const {
    if (!value) {
        return std::nullopt;
    }
    const nlohmann::json* cur = &*value;
    // A path with no parts, such as ".", skips the loop and gives the whole value.
    for (const auto& part : SplitPath(path)) {
        if (!cur->is_object()) {
            return std::nullopt;
        }
        auto it = cur->find(part);
        if (it == cur->end()) {
            return std::nullopt;
        }
        cur = &*it;
    }
    return PlainText(*cur);
}

void AutoRecordJson::Set(const std::string& path, const std::string& text) {
    std::vector<std::string> parts = SplitPath(path);
    if (parts.empty()) {
        return;
    }
    // Edits go to a copy, so an early return leaves both the value and the store as they were.
    nlohmann::json root = value ? *value : nlohmann::json::object();
    nlohmann::json* cur = &root;
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        if (!cur->is_object()) {
            engine::Log::Error("AutoRecordJson: " + path +
                               " passes through a value that is not an object");
            return;
        }
        if (!cur->contains(parts[i])) {
            (*cur)[parts[i]] = nlohmann::json::object();
        }
        cur = &(*cur)[parts[i]];
    }
    if (!cur->is_object()) {
        engine::Log::Error("AutoRecordJson: " + path +
                           " passes through a value that is not an object");
        return;
    }
    const std::string& last = parts.back();
    auto it = cur->find(last);
    // The comparison uses plain text, so a stored number 5 set to "5" stays a number and nothing
    // is written.
    if (it != cur->end() && PlainText(*it) == text) {
        return;
    }
    (*cur)[last] = text;
    // For example, "a.b" set to "5" on an empty holder stores {"a":{"b":"5"}}.
    SetValue(std::move(root));
}

}  // namespace BrindleFramework::Attribution::AutoRecord
