#pragma once
// Reads an asset bundle: a zip archive with a manifest.json that lists its assets.
//
// manifest.json: {"assets": [{"name": "...", "kind": "sprite|texture|template|material|clip|text",
//                             "file": "...", ...kind-specific fields}]}
// Safe on a worker thread: it builds free objects only (templates are not in the world).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/Asset.h"

namespace engine {

struct BundleContents {
    bool ok = false;                             // the archive and its manifest could be read
    std::vector<std::shared_ptr<Asset>> assets;  // textures (Texture2D) included
    std::vector<std::string> errors;             // one plain line per bad asset
};

class BundleReader {
  public:
    static BundleContents ReadFile(const std::string& path);
    static BundleContents ReadMemory(const uint8_t* data, size_t size);

    // Size limits that keep a hostile archive from exhausting memory.
    static constexpr size_t kMaxEntryBytes = 64u << 20;
    static constexpr size_t kMaxEntries = 4096;
};

// Seconds of audio in a WAV file, 0 when the bytes are not a PCM WAV.
float WavLength(const uint8_t* data, size_t size);

}  // namespace engine
