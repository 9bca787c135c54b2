#pragma once
// The PNG decoder of the bundles (ImageCodec::SetDecoder) through SDL_image: any image
// SDL_image reads, converted to straight-alpha RGBA. Safe to call from the bundle thread.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class SdlImageDecoder {
  public:
    // Installs the decoder (idempotent). Needs no SDL_Init.
    static void Install();
    static bool Decode(const uint8_t* data, size_t size, int* w, int* h,
                       std::vector<uint8_t>* rgba);
};

}  // namespace engine
