// The bundle reader on arbitrary bytes: the zip archive, its manifest, and the assets it
// lists (pictures by their PNG header, materials, clips by their WAV header, templates,
// texts). Reading never crashes; what it hands back is whole: named assets, pictures of a
// size the game can hold, clips with a length their bytes can carry, sprites and
// materials whose pictures are among the bundle's own. The header readers also run on
// the raw bytes.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>

#include "engine/bundle/BundleReader.h"
#include "engine/bundle/ImageCodec.h"
#include "engine/scene/Asset.h"

namespace {

void Check(bool ok) {
    if (!ok) {
        std::abort();
    }
}

bool PictureSize(int w, int h) {
    return w >= 1 && h >= 1 && w <= 16384 && h <= 16384;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    int w = 0;
    int h = 0;
    if (engine::ImageCodec::PngSize(data, size, &w, &h)) {
        Check(PictureSize(w, h));
    }
    const float seconds = engine::WavLength(data, size);
    Check(std::isfinite(seconds) && seconds >= 0.0f && seconds <= static_cast<float>(size));

    engine::BundleContents c = engine::BundleReader::ReadMemory(data, size);
    Check(c.ok || c.assets.empty());
    std::set<const engine::Texture2D*> textures;
    for (const auto& a : c.assets) {
        Check(a != nullptr && !a->Name().empty());
        if (auto* t = dynamic_cast<const engine::Texture2D*>(a.get())) {
            Check(PictureSize(t->width, t->height) && !t->encoded.empty());
            textures.insert(t);
        }
    }
    for (const auto& a : c.assets) {
        if (auto* s = dynamic_cast<const engine::Sprite*>(a.get())) {
            Check(s->texture != nullptr && textures.count(s->texture.get()) == 1);
            Check(s->rect.w == static_cast<float>(s->texture->width) &&
                  s->rect.h == static_cast<float>(s->texture->height));
        } else if (auto* m = dynamic_cast<const engine::Material*>(a.get())) {
            Check(m->texture == nullptr || textures.count(m->texture.get()) == 1);
        } else if (auto* clip = dynamic_cast<const engine::AudioClip*>(a.get())) {
            Check(std::isfinite(clip->length) && clip->length > 0.0f &&
                  clip->length <= static_cast<float>(clip->data.size()));
        } else if (auto* tpl = dynamic_cast<const engine::Template*>(a.get())) {
            Check(tpl->prototype != nullptr);
        }
    }
    return 0;
}
