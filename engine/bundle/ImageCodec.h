#pragma once
// PNG sizes, and pixel decoding through a decoder that the window backend installs
// (headless tests need sizes only).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace engine {

class ImageCodec {
  public:
    // Width and height from a PNG header; false when the bytes are not a PNG.
    static bool PngSize(const uint8_t* data, size_t size, int* width, int* height);

    // Decodes to RGBA (straight alpha). Returns false when no decoder is installed or
    // the data cannot be decoded. Thread-safe when the installed decoder is.
    using Decoder = std::function<bool(const uint8_t* data, size_t size, int* w, int* h,
                                       std::vector<uint8_t>* rgba)>;
    static void SetDecoder(Decoder d);
    static bool HasDecoder();
    static bool Decode(const uint8_t* data, size_t size, int* w, int* h,
                       std::vector<uint8_t>* rgba);
};

}  // namespace engine
