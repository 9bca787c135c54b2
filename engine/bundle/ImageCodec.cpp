/*
 * Reads PNG dimensions straight from the header and passes pixel decoding to one process-wide
 * decoder function, guarded by a mutex.
 */
#include "ImageCodec.h"

#include <cstring>
#include <mutex>

namespace engine {
namespace {

std::mutex& M() {
    static std::mutex m;
    return m;
}
// Callers must hold the mutex from M() while they touch this reference.
ImageCodec::Decoder& D() {
    static ImageCodec::Decoder d;
    return d;
}

uint32_t Be32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

}  // namespace

bool ImageCodec::PngSize(const uint8_t* data, size_t size, int* width, int* height) {
    static const uint8_t kSig[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // The 24 bytes cover the signature, the IHDR length and type, and both sizes; width and height
    // stay untouched on failure.
    if (data == nullptr || size < 24 || std::memcmp(data, kSig, 8) != 0 ||
        std::memcmp(data + 12, "IHDR", 4) != 0) {
        return false;
    }
    uint32_t w = Be32(data + 16);
    uint32_t h = Be32(data + 20);
    if (w == 0 || h == 0 || w > 16384 || h > 16384) {
        return false;
    }
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    return true;
}

void ImageCodec::SetDecoder(Decoder d) {
    std::lock_guard lock(M());
    D() = std::move(d);
}

bool ImageCodec::HasDecoder() {
    std::lock_guard lock(M());
    return static_cast<bool>(D());
}

bool ImageCodec::Decode(const uint8_t* data, size_t size, int* w, int* h,
                        std::vector<uint8_t>* rgba) {
    Decoder d;
    {
        std::lock_guard lock(M());
        // The decoder runs on a copy, outside the lock, so a slow decode does not block other
        // threads.
        d = D();
    }
    return d && d(data, size, w, h, rgba);
}

}  // namespace engine
