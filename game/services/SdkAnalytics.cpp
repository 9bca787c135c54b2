/*
 * Forwards every call of the analytics seam unchanged to the static SDKManager operation of the
 * same name, so code that knows only IAnalytics reaches the native SDK without depending on the
 * facade.
 */
#include "services/SdkAnalytics.h"

#include "services/SDKManager.h"

SdkAnalytics& SdkAnalytics::Instance() {
    // Built on the first call, and C++ guarantees that happens once even with concurrent callers;
    // later calls return the same object.
    static SdkAnalytics instance;
    return instance;
}

void SdkAnalytics::SendTGAEvent(const std::string& eventStr, const std::optional<Props>& keys,
                                const std::optional<Props>& values) {
    SDKManager::SendTGAEvent(eventStr, keys, values);
}
void SdkAnalytics::SendFirebaseEvent(const std::string& eventStr, const std::optional<Props>& keys,
                                     const std::optional<Props>& values) {
    SDKManager::SendFirebaseEvent(eventStr, keys, values);
}
void SdkAnalytics::SendTGAUserProperties(const std::string& property, const std::string& param) {
    SDKManager::SendTGAUserProperties(property, param);
}
void SdkAnalytics::SendTGAPublicProperties(const std::string& property, const std::string& param) {
    SDKManager::SendTGAPublicProperties(property, param);
}
void SdkAnalytics::SetTGAFirstUserProperties() {
    SDKManager::SetTGAFirstUserProperties();
}
std::string SdkAnalytics::GetNowVersion() {
    return SDKManager::GetNowVersion();
}
