#pragma once
// The analytics channels as the lower layers (the player record) send to them; the
// services facade (SDKManager) delivers them to the native SDK.
#include <optional>
#include <string>
#include <vector>

class IAnalytics {
  public:
    using Props = std::vector<std::string>;

    virtual ~IAnalytics() = default;
    // Properties: the pairs (keys[i], values[i]) for every i below both lengths.
    virtual void SendTGAEvent(const std::string& eventStr, const std::optional<Props>& keys,
                              const std::optional<Props>& values) = 0;
    virtual void SendFirebaseEvent(const std::string& eventStr, const std::optional<Props>& keys,
                                   const std::optional<Props>& values) = 0;
    virtual void SendTGAUserProperties(const std::string& property, const std::string& param) = 0;
    virtual void SendTGAPublicProperties(const std::string& property, const std::string& param) = 0;
    virtual void SetTGAFirstUserProperties() = 0;
    // The application's version code as text (a property of the login event).
    virtual std::string GetNowVersion() = 0;
};
