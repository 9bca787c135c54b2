/*
 * Maps each script to a regular and a bold face, an empty path meaning there is none. The two
 * factories check the disk and fill the table; For then falls back from the script's own pair to
 * Other, then to the first one set. A pair counts as set by its regular path alone.
 */
#include "FontSet.h"

#include <filesystem>
#include <system_error>
#include <utility>

namespace engine {
namespace {

bool Exists(const std::string& path) {
    // With the error code, a failed lookup yields false instead of throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

FontFace FaceIfExists(const std::string& path, long index) {
    return Exists(path) ? FontFace{path, index} : FontFace{};
}

}  // namespace

void FontSet::Set(FontLanguage::Script script, FontPair faces) {
    mFaces[static_cast<int>(script)] = std::move(faces);
}

const FontPair& FontSet::For(FontLanguage::Script script) const {
    const FontPair& own = mFaces[static_cast<int>(script)];
    if (!own.regular.path.empty()) {
        return own;
    }
    const FontPair& other = mFaces[static_cast<int>(FontLanguage::Script::Other)];
    if (!other.regular.path.empty()) {
        return other;
    }
    for (const FontPair& p : mFaces) {
        if (!p.regular.path.empty()) {
            return p;
        }
    }
    // Nothing is set here, so the caller gets a pair whose regular path is empty.
    return own;
}

bool FontSet::Empty() const {
    for (const FontPair& p : mFaces) {
        if (!p.regular.path.empty()) {
            return false;
        }
    }
    return true;
}

FontSet FontSet::FromFolder(const std::string& dir, const std::string& prefix) {
    using S = FontLanguage::Script;
    FontSet set;
    const std::pair<S, const char*> faces[] = {
        {S::Japanese, "jp"}, {S::SimplifiedChinese, "sc"}, {S::TraditionalChinese, "tc"}};
    for (const auto& [script, tag] : faces) {
        std::string base = dir + "/" + prefix + "-" + tag;
        FontPair pair{FaceIfExists(base + "-regular.otf", 0), FaceIfExists(base + "-bold.otf", 0)};
        // A bold file without its regular one is dropped, since For and Empty look only at the
        // regular path.
        if (!pair.regular.path.empty()) {
            set.Set(script, pair);
        }
    }
    // With only sc and tc on disk, Other gets a copy of the sc pair.
    for (S s : {S::Japanese, S::SimplifiedChinese, S::TraditionalChinese}) {
        const FontPair& p = set.mFaces[static_cast<int>(s)];
        if (!p.regular.path.empty()) {
            set.Set(S::Other, p);
            break;
        }
    }
    return set;
}

FontSet FontSet::FromCollections(const std::string& regular, const std::string& bold,
                                 CollectionFaces faces) {
    using S = FontLanguage::Script;
    FontSet set;
    if (!Exists(regular)) {
        return set;
    }
    const std::pair<S, long> byScript[] = {{S::Japanese, faces.japanese},
                                           {S::SimplifiedChinese, faces.simplifiedChinese},
                                           {S::TraditionalChinese, faces.traditionalChinese},
                                           {S::Other, faces.japanese}};
    for (const auto& [script, index] : byScript) {
        // One index serves both files, so the two collections must order their faces alike; a
        // missing bold file leaves an empty face.
        set.Set(script, {FontFace{regular, index}, FaceIfExists(bold, index)});
    }
    return set;
}

}  // namespace engine
