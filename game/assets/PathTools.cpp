/*
 * Builds the bundle folders' paths and XORs bundle bytes with the build's key, either over the
 * head of the data or over all of it. XOR undoes itself, so the same call both scrambles and
 * restores.
 */
#include "PathTools.h"

#include <algorithm>

#include "engine/base/Paths.h"

#ifndef PLONKIT_ENCRYPT_KEY
#error "PLONKIT_ENCRYPT_KEY must be set by the build"
#endif

namespace GameFrameWork::AssetHelper {
namespace {

// Works on a copy and leaves the input alone. The caller must keep count within data.size(), since
// the loop does not check it.
std::vector<uint8_t> Xor(const std::vector<uint8_t>& data, size_t count) {
    std::vector<uint8_t> out = data;
    const std::string& key = PathTools::ENCRYPTKEY();
    if (key.empty()) {
        return out;
    }
    for (size_t i = 0; i < count; ++i) {
        out[i] = static_cast<uint8_t>(out[i] ^ static_cast<uint8_t>(key[i % key.size()]));
    }
    return out;
}

}  // namespace

const std::string& PathTools::ENCRYPTKEY() {
    static const std::string key = PLONKIT_ENCRYPT_KEY;
    // sizeof counts the literal's closing zero, hence the minus one. A key of another length stops
    // the build.
    static_assert(sizeof(PLONKIT_ENCRYPT_KEY) - 1 == 49, "the scrambling key has 49 characters");
    return key;
}

std::string PathTools::GetABResourcesPath() {
    return engine::Paths::DataPath() + "/" + AB_RESOURCES;
}

std::string PathTools::GetABOutPath() {
    return GetPlatformPath() + "/" + BUILD_AB_ROOT;
}

std::string PathTools::GetPlatformPath() {
    // Desktop builds keep bundles with the shipped data.
    return engine::Paths::StreamingAssetsPath();
}

std::string PathTools::GetBuildABName() {
    return BUILD_AB_ROOT;
}

std::vector<uint8_t> PathTools::DecryptAB(const std::vector<uint8_t>& data) {
    // The smaller of the two lengths keeps short data in range. With 50 bytes or more, the key
    // wraps once: byte 49 uses key[0] again.
    return Xor(data, std::min<size_t>(data.size(), ENCRYPTKEY_DATA_LENGTH));
}

std::vector<uint8_t> PathTools::DecryptABFull(const std::vector<uint8_t>& data) {
    return Xor(data, data.size());
}

}  // namespace GameFrameWork::AssetHelper
