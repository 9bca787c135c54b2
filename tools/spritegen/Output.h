#pragma once
// Writing the generated sprites: one PNG each plus their metadata, and a contact sheet for
// people to look at.
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Catalogue.h"

namespace spritegen {

// Straight-alpha RGBA PNG; false with `error` filled when the file cannot be written.
bool SavePng(const Canvas& canvas, const std::filesystem::path& file, std::string* error);

// {"<name>": {"pivot": [0.5, 0.5], "border": [left, bottom, right, top]}, ...}
nlohmann::json Metadata(const std::vector<Sprite>& sprites);

// `<dir>/<name>.png` for every sprite and `<dir>/sprites.json`; creates `dir` if needed.
bool WriteSprites(const std::vector<Sprite>& sprites, const std::filesystem::path& dir,
                  std::string* error);

// A corner of the play screen put together from the sprites the way the game lays them out,
// to judge them together.
Canvas BoardPreview(const std::vector<Sprite>& sprites);

// All sprites (or those whose name contains `only`) on a mid-grey grid with their names,
// each enlarged `zoom` times; the board preview comes last when no filter is given.
Canvas ContactSheet(const std::vector<Sprite>& sprites, TextRenderer& text,
                    const std::string& only = "", int zoom = 1);

}  // namespace spritegen
