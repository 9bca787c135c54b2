#pragma once
// The analytics seam as the services facade answers it: each call goes to SDKManager's
// operation of the same name. Stateless; the shell registers the one instance before
// the player record starts.
#include "core/IAnalytics.h"

class SdkAnalytics final : public IAnalytics {
  public:
    static SdkAnalytics& Instance();

    void SendTGAEvent(const std::string& eventStr, const std::optional<Props>& keys,
                      const std::optional<Props>& values) override;
    void SendFirebaseEvent(const std::string& eventStr, const std::optional<Props>& keys,
                           const std::optional<Props>& values) override;
    void SendTGAUserProperties(const std::string& property, const std::string& param) override;
    void SendTGAPublicProperties(const std::string& property, const std::string& param) override;
    void SetTGAFirstUserProperties() override;
    std::string GetNowVersion() override;
};
