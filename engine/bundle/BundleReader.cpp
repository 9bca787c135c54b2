/*
 * Turns a zip archive held in memory into asset objects. ReadFile loads the bytes and hands them
 * to ReadMemory, which opens the archive over them, parses manifest.json and builds the assets in
 * manifest order. A failure of the archive or the manifest ends the read with ok still false;
 * after that point a bad entry adds an error and the loop goes on. Texture names wanted by
 * materials are collected on the way and resolved after the loop, when every texture is known.
 */
#include "BundleReader.h"

#include <zip.h>

#include <cstring>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/bundle/Background.h"
#include "engine/bundle/ImageCodec.h"
#include "engine/scene/JsonRead.h"
#include "engine/scene/TemplateReader.h"

namespace engine {
namespace {

// Owns the open archive, so each early return in ReadMemory closes it. zip_discard is used because
// nothing is ever written back.
struct Archive {
    zip_t* zip = nullptr;
    ~Archive() {
        if (zip != nullptr) {
            zip_discard(zip);
        }
    }
};

// Unpacks one entry into *out and demands the exact size that the archive states for it. On
// failure it sets *err and returns false, and the caller must not use *out, which may already be
// resized.
bool ReadEntry(zip_t* z, const std::string& name, std::vector<uint8_t>* out, std::string* err) {
    zip_int64_t idx = zip_name_locate(z, name.c_str(), 0);
    if (idx < 0) {
        *err = "missing file " + name;
        return false;
    }
    zip_stat_t st;
    zip_stat_init(&st);
    // zip_stat_index can succeed without knowing the size, so the valid bit has to be checked
    // before st.size is used.
    if (zip_stat_index(z, static_cast<zip_uint64_t>(idx), 0, &st) != 0 ||
        (st.valid & ZIP_STAT_SIZE) == 0) {
        *err = "cannot stat " + name;
        return false;
    }
    // The limit must be tested before the resize below, because st.size decides how much memory is
    // allocated.
    if (st.size > BundleReader::kMaxEntryBytes) {
        *err = name + " is too large";
        return false;
    }
    zip_file_t* f = zip_fopen_index(z, static_cast<zip_uint64_t>(idx), 0);
    if (f == nullptr) {
        *err = "cannot open " + name;
        return false;
    }
    out->resize(static_cast<size_t>(st.size));
    // An empty entry skips the read, since data() of an empty vector may be null; got is then 0,
    // equals st.size, and the entry counts as read.
    zip_int64_t got = out->empty() ? 0 : zip_fread(f, out->data(), out->size());
    zip_fclose(f);
    // A short read is an error too: an entry stated as 100 bytes that yields 60 is rejected rather
    // than left with 40 zero bytes at its end.
    if (got < 0 || static_cast<zip_uint64_t>(got) != st.size) {
        *err = "cannot read " + name;
        return false;
    }
    return true;
}

// Takes the PNG bytes by value so that they can be moved into the texture at the end. The size
// comes from the header alone; without a decoder rgba is not filled and the texture carries just
// its encoded bytes.
std::shared_ptr<Texture2D> MakeTexture(const std::string& name, std::vector<uint8_t> png,
                                       std::string* err) {
    auto tex = std::make_shared<Texture2D>();
    tex->SetName(name);
    if (!ImageCodec::PngSize(png.data(), png.size(), &tex->width, &tex->height)) {
        *err = name + " is not a PNG image";
        return nullptr;
    }
    if (ImageCodec::HasDecoder()) {
        int w = 0;
        int h = 0;
        // The decoded size must agree with the header size, because width and height were already
        // set from the header and describe the rgba buffer.
        if (!ImageCodec::Decode(png.data(), png.size(), &w, &h, &tex->rgba) || w != tex->width ||
            h != tex->height) {
            *err = name + " cannot be decoded";
            return nullptr;
        }
    }
    tex->encoded = std::move(png);
    return tex;
}

}  // namespace

// Walks the RIFF chunks from offset 12 and divides the data chunk's bytes by the byte rate from
// the fmt chunk. With 176400 bytes per second, a data chunk of 352800 bytes gives 2 seconds.
float WavLength(const uint8_t* data, size_t size) {
    if (data == nullptr || size < 12 || std::memcmp(data, "RIFF", 4) != 0 ||
        std::memcmp(data + 8, "WAVE", 4) != 0) {
        return 0.0f;
    }
    auto le32 = [](const uint8_t* p) {
        return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) |
               (uint32_t{p[3]} << 24);
    };
    uint32_t byteRate = 0;
    size_t pos = 12;
    while (pos + 8 <= size) {
        uint32_t len = le32(data + pos + 4);
        // The byte rate ends 12 bytes into the chunk body, so that much must be present before it
        // is read.
        if (std::memcmp(data + pos, "fmt ", 4) == 0 && pos + 8 + 12 <= size) {
            // 1: integer PCM, 3: float PCM, 0xFFFE: extensible (PCM in practice). Compressed
            // formats have no fixed byte rate to measure by.
            uint32_t format = uint32_t{data[pos + 8]} | (uint32_t{data[pos + 9]} << 8);
            if (format != 1 && format != 3 && format != 0xFFFE) {
                return 0.0f;
            }
            byteRate = le32(data + pos + 8 + 8);
        } else if (std::memcmp(data + pos, "data", 4) == 0) {
            // A data chunk that comes before any usable fmt chunk cannot be measured, and this
            // also avoids a division by zero.
            if (byteRate == 0) {
                return 0.0f;
            }
            // The stated length may run past the end of the buffer, so a cut-off file is measured
            // by the bytes that are really there.
            size_t avail = size - (pos + 8);
            return static_cast<float>(std::min<size_t>(len, avail)) / static_cast<float>(byteRate);
        }
        // RIFF pads chunks of odd length to an even offset: len 5 advances by 8 + 5 + 1 = 14.
        // Without the pad byte, every later chunk header would be misread.
        pos += 8 + static_cast<size_t>(len) + (len & 1u);
    }
    return 0.0f;
}

BundleContents BundleReader::ReadFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    std::string err;
    if (!ReadWholeFile(path, &bytes, &err)) {
        BundleContents c;
        c.errors.push_back(err);
        return c;
    }
    // ReadMemory reads the archive in place, so bytes has to live until it returns.
    return ReadMemory(bytes.data(), bytes.size());
}

BundleContents BundleReader::ReadMemory(const uint8_t* data, size_t size) {
    BundleContents out;
    if (data == nullptr || size == 0) {
        out.errors.push_back("empty bundle");
        return out;
    }
    zip_error_t zerr;
    zip_error_init(&zerr);
    // The 0 tells libzip not to free the buffer: it stays the caller's and must outlive the
    // archive.
    zip_source_t* src = zip_source_buffer_create(data, size, 0, &zerr);
    if (src == nullptr) {
        out.errors.push_back(std::string("bad archive: ") + zip_error_strerror(&zerr));
        zip_error_fini(&zerr);
        return out;
    }
    Archive ar;
    ar.zip = zip_open_from_source(src, ZIP_RDONLY | ZIP_CHECKCONS, &zerr);
    if (ar.zip == nullptr) {
        // libzip takes over the source only when the open succeeds, so here it still has to be
        // freed by hand. On success the archive frees it.
        zip_source_free(src);
        out.errors.push_back(std::string("bad archive: ") + zip_error_strerror(&zerr));
        zip_error_fini(&zerr);
        return out;
    }
    zip_error_fini(&zerr);
    if (zip_get_num_entries(ar.zip, 0) > static_cast<zip_int64_t>(kMaxEntries)) {
        out.errors.push_back("too many entries");
        return out;
    }

    std::vector<uint8_t> manifestBytes;
    std::string err;
    if (!ReadEntry(ar.zip, "manifest.json", &manifestBytes, &err)) {
        out.errors.push_back(err);
        return out;
    }
    // The last argument turns exceptions off; bad JSON comes back as a discarded value, which the
    // next check catches.
    nlohmann::json manifest =
        nlohmann::json::parse(manifestBytes.begin(), manifestBytes.end(), nullptr, false);
    if (manifest.is_discarded() || !manifest.is_object() || !manifest.contains("assets") ||
        !manifest["assets"].is_array()) {
        out.errors.push_back("bad manifest");
        return out;
    }
    // From here on the bundle counts as readable. Callers can get ok together with errors and must
    // look at both.
    out.ok = true;

    std::map<std::string, std::shared_ptr<Texture2D>> textures;
    // Materials that name a texture wait here, because a manifest may list a material before its
    // texture.
    std::vector<std::pair<std::shared_ptr<Material>, std::string>> materialTextures;
    for (const auto& a : manifest["assets"]) {
        if (!a.is_object()) {
            out.errors.push_back("bad manifest entry");
            continue;
        }
        std::string name;
        std::string kind;
        std::string file;
        json_read::String(a, "name", name);
        json_read::String(a, "kind", kind);
        json_read::String(a, "file", file);
        if (name.empty() || kind.empty()) {
            out.errors.push_back("manifest entry without name or kind");
            continue;
        }
        std::vector<uint8_t> bytes;
        // A file is optional at this point. Without one, bytes stays empty and the kind decides: a
        // text becomes an empty text, while a texture, material or clip is reported as bad.
        if (!file.empty() && !ReadEntry(ar.zip, file, &bytes, &err)) {
            out.errors.push_back(name + ": " + err);
            continue;
        }
        if (kind == "sprite" || kind == "texture") {
            auto tex = MakeTexture(name, std::move(bytes), &err);
            if (!tex) {
                out.errors.push_back(err);
                continue;
            }
            json_read::Bool(a, "repeat", tex->repeat);
            // With duplicate names the later texture wins for materials, though both stay in
            // out.assets.
            textures[name] = tex;
            out.assets.push_back(tex);
            // A sprite entry yields two assets under the same name, the texture first and then the
            // sprite that covers all of it. Its texture can therefore be used by materials as
            // well.
            if (kind == "sprite") {
                auto sp = std::make_shared<Sprite>();
                sp->SetName(name);
                sp->texture = tex;
                sp->rect = {0, 0, static_cast<float>(tex->width), static_cast<float>(tex->height)};
                json_read::Vec2Field(a, "pivot", sp->pivot);
                // The border is taken when it has exactly four elements; an element that is not a
                // number leaves that side at its default.
                if (auto it = a.find("border");
                    it != a.end() && it->is_array() && it->size() == 4) {
                    for (int i = 0; i < 4; ++i) {
                        if ((*it)[i].is_number()) {
                            sp->border[i] = (*it)[i].get<float>();
                        }
                    }
                }
                out.assets.push_back(sp);
            }
        } else if (kind == "template") {
            auto root = TemplateReader::Parse(
                std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), &err);
            if (!root) {
                out.errors.push_back("template " + name + ": " + err);
                continue;
            }
            auto tpl = std::make_shared<Template>();
            tpl->SetName(name);
            tpl->prototype = std::move(root);
            out.assets.push_back(tpl);
        } else if (kind == "material") {
            nlohmann::json mj = nlohmann::json::parse(bytes.begin(), bytes.end(), nullptr, false);
            if (mj.is_discarded() || !mj.is_object()) {
                out.errors.push_back("material " + name + ": not valid JSON");
                continue;
            }
            auto mat = std::make_shared<Material>();
            mat->SetName(name);
            std::string shader;
            json_read::String(mj, "shader", shader);
            // A shader name that matches none of these is not an error; the material keeps its
            // default shader.
            if (shader == "Gray") {
                mat->shader = ShaderKind::Gray;
            } else if (shader == "HollowOut") {
                mat->shader = ShaderKind::HollowOut;
            } else if (shader == "ScrollTexture") {
                mat->shader = ShaderKind::ScrollTexture;
            } else if (shader == "Additive") {
                mat->shader = ShaderKind::Additive;
            }
            json_read::ColorField(mj, "color", mat->color);
            json_read::Vec2Field(mj, "offset", mat->textureOffset);
            json_read::Vec2Field(mj, "tiling", mat->textureScale);
            if (auto it = mj.find("floats"); it != mj.end() && it->is_object()) {
                for (auto f = it->begin(); f != it->end(); ++f) {
                    float v = 0.0f;
                    if (json_read::FloatOf(*f, v)) {
                        mat->SetFloat(f.key(), v);
                    }
                }
            }
            std::string texName;
            json_read::String(mj, "texture", texName);
            if (!texName.empty()) {
                materialTextures.push_back({mat, texName});
            }
            out.assets.push_back(mat);
        } else if (kind == "clip") {
            auto clip = std::make_shared<AudioClip>();
            clip->SetName(name);
            clip->length = WavLength(bytes.data(), bytes.size());
            // The length has to be measured before the bytes are moved into the clip. A WAV with
            // an empty data chunk measures 0 and is rejected here too.
            if (clip->length <= 0.0f) {
                out.errors.push_back("clip " + name + " is not a PCM WAV");
                continue;
            }
            clip->data = std::move(bytes);
            out.assets.push_back(clip);
        } else if (kind == "text") {
            auto t = std::make_shared<TextAsset>();
            t->SetName(name);
            t->text.assign(bytes.begin(), bytes.end());
            out.assets.push_back(t);
        } else {
            out.errors.push_back(name + ": unknown kind " + kind);
        }
    }
    for (auto& [mat, texName] : materialTextures) {
        auto it = textures.find(texName);
        if (it == textures.end()) {
            // The material is already in out.assets and stays there; it just gets no texture from
            // this loop.
            out.errors.push_back("material " + mat->Name() + ": missing texture " + texName);
            continue;
        }
        mat->texture = it->second;
    }
    return out;
}

}  // namespace engine
