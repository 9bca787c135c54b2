// plonkit_spritegen <output-dir> [--sheet <png>] [--only <text>] [--zoom <n>] [--preview <png>]
// Draws every sprite of the game into <output-dir> as <name>.png plus sprites.json. For a
// person to check them: the contact sheet shows them on a grey grid (only those whose name
// holds <text>, enlarged n times), the preview a corner of the board built from them.
#include <cstdio>
#include <exception>
#include <string>

#include "Catalogue.h"
#include "Output.h"
#include "TextRenderer.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: plonkit_spritegen <output-dir> [--sheet <png>] [--only <text>] "
                 "[--zoom <n>] [--preview <png>] [--font <file>]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string outDir, sheetPath, previewPath, only, fontPath = spritegen::kDefaultFontPath;
    int zoom = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--sheet" && hasValue) {
            sheetPath = argv[++i];
        } else if (arg == "--preview" && hasValue) {
            previewPath = argv[++i];
        } else if (arg == "--only" && hasValue) {
            only = argv[++i];
        } else if (arg == "--font" && hasValue) {
            fontPath = argv[++i];
        } else if (arg == "--zoom" && hasValue) {
            try {
                zoom = std::stoi(argv[++i]);
            } catch (const std::exception&) {
                return Usage();
            }
        } else if (!arg.empty() && arg[0] != '-' && outDir.empty()) {
            outDir = arg;
        } else {
            return Usage();
        }
    }
    if (outDir.empty()) {
        return Usage();
    }
    try {
        spritegen::TextRenderer text(fontPath);
        const auto sprites = spritegen::DrawSprites(text);
        std::string error;
        if (!spritegen::WriteSprites(sprites, outDir, &error) ||
            (!sheetPath.empty() &&
             !spritegen::SavePng(spritegen::ContactSheet(sprites, text, only, zoom), sheetPath,
                                 &error)) ||
            (!previewPath.empty() &&
             !spritegen::SavePng(spritegen::BoardPreview(sprites), previewPath, &error))) {
            std::fprintf(stderr, "plonkit_spritegen: %s\n", error.c_str());
            return 1;
        }
        std::printf("plonkit_spritegen: %zu sprites in %s\n", sprites.size(), outDir.c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "plonkit_spritegen: %s\n", e.what());
        return 1;
    }
    return 0;
}
