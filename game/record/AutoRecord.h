#pragma once
// Value holders that keep themselves in the key-value store: created with a key, they
// load at once and write the store when set to something new. A small library; the
// game's own player record uses hand-written write-through properties instead.
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

namespace BrindleFramework::Attribution {

// A value with an optional read hook and an optional write hook.
template <class T>
class CustomAttribution {
  public:
    using Getter = std::function<T(T)>;
    using Setter = std::function<T(T oldValue, T newValue)>;

    explicit CustomAttribution(T initValue = T{}, Getter initGetter = nullptr,
                               Setter initSetter = nullptr)
        : value(std::move(initValue)),
          getter(std::move(initGetter)),
          setter(std::move(initSetter)) {}
    virtual ~CustomAttribution() = default;

    T Value() const { return getter ? getter(value) : value; }
    void SetValue(T v) {
        if (setter) {
            value = setter(value, std::move(v));
        } else {
            value = std::move(v);
        }
    }

    T value;
    Getter getter;
    Setter setter;
};

namespace AutoRecord {

class AutoRecordBool : public CustomAttribution<bool> {
  public:
    explicit AutoRecordBool(std::string key);
    const std::string recordID;
};

class AutoRecordInt : public CustomAttribution<int> {
  public:
    explicit AutoRecordInt(std::string key);
    const std::string recordID;
};

class AutoRecordFloat : public CustomAttribution<float> {
  public:
    explicit AutoRecordFloat(std::string key);
    const std::string recordID;
};

class AutoRecordString : public CustomAttribution<std::string> {
  public:
    explicit AutoRecordString(std::string key);
    const std::string recordID;
};

// Holds a JSON value; members are read and written by dotted paths ("a.b").
// A key never written holds no value (reads give nothing).
class AutoRecordJson : public CustomAttribution<std::optional<nlohmann::json>> {
  public:
    explicit AutoRecordJson(std::string key);

    // The member's JSON text when it is an object, else its plain text; none if missing.
    std::optional<std::string> Get(const std::string& path) const;
    std::optional<std::string> operator[](const std::string& path) const { return Get(path); }
    // Sets the member (creating objects on the way) to the text as a JSON string; writes
    // the whole value to the store when the text differs from the current one.
    void Set(const std::string& path, const std::string& text);

    const std::string recordID;
};

}  // namespace AutoRecord
}  // namespace BrindleFramework::Attribution
