/*
 * Builds test input in memory or on disk: a zip archive from name and byte pairs, an RGBA PNG of
 * one colour, and a WAV body of zero samples. The PNG and WAV writers share the byte-order helpers
 * in `detail` and compute each length and checksum themselves, so they need no image or audio
 * library. Their results are plain byte vectors, which can go straight into the zip writer as
 * entries.
 */
#pragma once
// Builds small bundles for tests: zip archives (through libzip), PNG and WAV files.
#include <zip.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace engine::testing {

using Bytes = std::vector<uint8_t>;

inline Bytes BytesOf(const std::string& s) {
    return Bytes(s.begin(), s.end());
}

// Writes a zip with the given entries to `path` and returns its bytes ({} on failure).
inline Bytes WriteZip(const std::filesystem::path& path,
                      const std::vector<std::pair<std::string, Bytes>>& entries) {
    std::filesystem::create_directories(path.parent_path());
    int err = 0;
    // ZIP_TRUNCATE ignores what an existing archive at this path holds, so entries of an earlier
    // run cannot mix with the new ones.
    zip_t* z = zip_open(path.string().c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
    if (z == nullptr) {
        return {};
    }
    for (const auto& [name, data] : entries) {
        // libzip reads the buffer at zip_close; `entries` outlives that.
        zip_source_t* src = zip_source_buffer(z, data.data(), data.size(), 0);
        // A successful add hands `src` to the archive; after a failed one it still belongs to the
        // caller and must be freed here. zip_source_free accepts null, so both failures share this
        // branch.
        if (src == nullptr || zip_file_add(z, name.c_str(), src, ZIP_FL_OVERWRITE) < 0) {
            zip_source_free(src);
            zip_discard(z);
            return {};
        }
    }
    // The archive is written only here. A failed close leaves `z` open, hence the discard. With no
    // entries libzip leaves no file behind, so the read below yields {} as well.
    if (zip_close(z) != 0) {
        zip_discard(z);
        return {};
    }
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

namespace detail {

// Bitwise CRC-32 as PNG needs it. The inversion on entry undoes the one on exit, so an earlier
// result passed as `crc` continues that sum over further bytes.
inline uint32_t Crc32(const uint8_t* p, size_t n, uint32_t crc = 0) {
    crc = ~crc;
    for (size_t i = 0; i < n; ++i) {
        crc ^= p[i];
        for (int k = 0; k < 8; ++k) {
            // `0u - (crc & 1u)` is all ones when the low bit is set and zero otherwise, so the
            // polynomial is applied without a branch.
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    return ~crc;
}

inline void Be32(Bytes& out, uint32_t v) {
    for (int s = 24; s >= 0; s -= 8) {
        out.push_back(static_cast<uint8_t>(v >> s));
    }
}

// Writes the low `bytes` bytes, lowest first: Le(out, 5, 4) appends 05 00 00 00. `bytes` must not
// exceed 4, as a shift by 32 is undefined.
inline void Le(Bytes& out, uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    }
}

// The length field counts only `data`, while the CRC covers the type and the data; `typed` joins
// those two for it.
inline void Chunk(Bytes& out, const char* type, const Bytes& data) {
    Be32(out, static_cast<uint32_t>(data.size()));
    Bytes typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    out.insert(out.end(), typed.begin(), typed.end());
    Be32(out, Crc32(typed.data(), typed.size()));
}

}  // namespace detail

// A valid RGBA PNG of one colour (zlib stream of stored, uncompressed blocks).
inline Bytes MakePng(uint32_t width, uint32_t height, uint32_t rgba = 0xFF8040FFu) {
    using namespace detail;
    Bytes png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    Bytes ihdr;
    Be32(ihdr, width);
    Be32(ihdr, height);
    // Bit depth 8, colour type 6 (RGBA), then the standard compression and filter methods and no
    // interlacing.
    ihdr.insert(ihdr.end(), {8, 6, 0, 0, 0});
    Chunk(png, "IHDR", ihdr);
    Bytes raw;
    for (uint32_t y = 0; y < height; ++y) {
        raw.push_back(0);  // filter: none
        for (uint32_t x = 0; x < width; ++x) {
            Be32(raw, rgba);
        }
    }
    Bytes z = {0x78, 0x01};
    size_t pos = 0;
    // The body runs at least once, so even an image without rows gets the final block that a
    // deflate stream must end with.
    do {
        // A stored block keeps its length in 16 bits, followed by the complement. An 8x4 image has
        // 4 * (1 + 32) = 132 raw bytes: one block with length 84 00 and complement 7B FF.
        size_t len = std::min<size_t>(65535, raw.size() - pos);
        bool last = pos + len == raw.size();
        z.push_back(last ? 1 : 0);
        Le(z, static_cast<uint32_t>(len), 2);
        Le(z, static_cast<uint32_t>(~len & 0xFFFF), 2);
        z.insert(z.end(), raw.begin() + static_cast<long>(pos),
                 raw.begin() + static_cast<long>(pos + len));
        pos += len;
    } while (pos < raw.size());
    // Adler-32 of the uncompressed bytes, which closes the zlib stream; it is big-endian, unlike
    // the block lengths.
    uint32_t a = 1, b = 0;
    for (uint8_t c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    Be32(z, (b << 16) | a);
    Chunk(png, "IDAT", z);
    Chunk(png, "IEND", {});
    return png;
}

struct WavOptions {
    uint32_t rate = 22050;
    uint16_t channels = 1;
    uint16_t bits = 16;
    uint16_t format = 1;             // 1: PCM
    bool listChunkFirst = false;     // an odd-sized LIST chunk before "fmt "
    // Changes only the size written in the data chunk's header; the samples and the RIFF size
    // still follow the real length.
    int64_t declaredDataBytes = -1;  // -1: the real size
};

// A WAV file of `frames` sample frames of silence.
inline Bytes MakeWav(uint32_t frames, WavOptions o = {}) {
    using detail::Le;
    uint32_t blockAlign = o.channels * (o.bits / 8u);
    uint32_t dataBytes = frames * blockAlign;
    Bytes body = {'W', 'A', 'V', 'E'};
    if (o.listChunkFirst) {
        body.insert(body.end(), {'L', 'I', 'S', 'T'});
        // The size excludes the pad byte, so a reader must skip 6 bytes to reach "fmt ".
        Le(body, 5, 4);
        body.insert(body.end(), {'a', 'b', 'c', 'd', 'e', 0});  // 5 bytes and a pad byte
    }
    body.insert(body.end(), {'f', 'm', 't', ' '});
    Le(body, 16, 4);
    Le(body, o.format, 2);
    Le(body, o.channels, 2);
    Le(body, o.rate, 4);
    Le(body, o.rate * blockAlign, 4);
    Le(body, blockAlign, 2);
    Le(body, o.bits, 2);
    body.insert(body.end(), {'d', 'a', 't', 'a'});
    Le(body, o.declaredDataBytes < 0 ? dataBytes : static_cast<uint32_t>(o.declaredDataBytes), 4);
    body.insert(body.end(), dataBytes, 0);
    Bytes wav = {'R', 'I', 'F', 'F'};
    // The RIFF size covers all that follows it: 100 mono 16-bit frames give 36 + 200 = 236 without
    // the LIST chunk.
    Le(wav, static_cast<uint32_t>(body.size()), 4);
    wav.insert(wav.end(), body.begin(), body.end());
    return wav;
}

}  // namespace engine::testing
