#pragma once
// Path and scrambling helpers for bundles. The run-time loading reads bundles as plain
// files; these serve tools and future scrambled builds.
#include <cstdint>
#include <string>
#include <vector>

namespace GameFrameWork::AssetHelper {

class PathTools {
  public:
    // The 49-character scrambling key comes from the build settings.
    static const std::string& ENCRYPTKEY();
    static constexpr int ENCRYPTKEY_DATA_LENGTH = 50;
    static constexpr const char* AB_RESOURCES = "GameRes";
    static constexpr const char* BUILD_AB_ROOT = "ab_local";

    static std::string GetABResourcesPath();
    static std::string GetABOutPath();
    static std::string GetPlatformPath();
    static std::string GetBuildABName();
    // The first min(length, 50) bytes XOR-ed with the key (byte i with key[i % 49]).
    static std::vector<uint8_t> DecryptAB(const std::vector<uint8_t>& data);
    // Every byte XOR-ed the same way.
    static std::vector<uint8_t> DecryptABFull(const std::vector<uint8_t>& data);
};

}  // namespace GameFrameWork::AssetHelper
