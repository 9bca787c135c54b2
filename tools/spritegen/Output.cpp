/*
 * Turns finished sprites into files on disk and into sheets for looking at. WriteSprites saves the
 * images one by one through SavePng and stops at the first failure; sprites.json, built by
 * Metadata, follows once the images are written. ContactSheet measures and places its cells first,
 * because the sheet's height depends on them, then paints, adding BoardPreview when no filter is
 * set. BoardPreview picks its parts by name through Find and stacks them from back to front.
 */
#include "Output.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <fstream>
#include <system_error>

namespace spritegen {

bool SavePng(const Canvas& canvas, const std::filesystem::path& file, std::string* error) {
    // SDL does not copy these bytes: the surface points into the vector, which must therefore stay
    // alive and unresized until SDL_FreeSurface.
    std::vector<uint8_t> bytes = canvas.ToRgba8();
    // Rows are packed at four bytes a pixel, so a 160 px wide sprite has a pitch of 640. RGBA32
    // names the byte order in memory, so it holds on big and little endian machines.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(bytes.data(), canvas.Width(), canvas.Height(), 32,
                                           canvas.Width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        *error = std::string("cannot make a surface: ") + SDL_GetError();
        return false;
    }
    const bool saved = IMG_SavePNG(surface, file.string().c_str()) == 0;
    // Freed ahead of the check, so a failed save releases the surface too.
    SDL_FreeSurface(surface);
    if (!saved) {
        *error = "cannot write " + file.string() + ": " + IMG_GetError();
    }
    return saved;
}

nlohmann::json Metadata(const std::vector<Sprite>& sprites) {
    nlohmann::json all = nlohmann::json::object();
    for (const Sprite& s : sprites) {
        // The outer braces become an object because each inner pair starts with a string, while
        // {0.5, 0.5} starts with a number and stays an array. Names must be unique: a repeated one
        // replaces the earlier entry.
        all[s.name] = {{"pivot", {0.5, 0.5}}, {"border", s.border}};
    }
    return all;
}

bool WriteSprites(const std::vector<Sprite>& sprites, const std::filesystem::path& dir,
                  std::string* error) {
    std::error_code ec;
    // With the error code this reports failure instead of throwing, and a directory that already
    // exists is no error.
    std::filesystem::create_directories(dir, ec);
    if (ec) {
        *error = "cannot create " + dir.string() + ": " + ec.message();
        return false;
    }
    for (const Sprite& s : sprites) {
        // After a failure the images already saved stay on disk, and sprites.json has not been
        // opened yet, so an older one survives.
        if (!SavePng(s.canvas, dir / (s.name + ".png"), error)) {
            return false;
        }
    }
    // One sprite a line keeps the file easy to read and to diff.
    std::ofstream json(dir / "sprites.json", std::ios::binary | std::ios::trunc);
    // Kept in one named object because begin() and end() must come from the same one. Its keys
    // iterate in sorted order, so the file does not depend on the order of the sprites.
    const nlohmann::json all = Metadata(sprites);
    json << "{";
    for (auto it = all.begin(); it != all.end(); ++it) {
        // The separator goes before an entry rather than after it, which avoids a trailing comma.
        // Dumping the key as JSON adds its quotes and escapes.
        json << (it == all.begin() ? "\n  " : ",\n  ") << nlohmann::json(it.key()).dump() << ": "
             << it.value().dump();
    }
    json << "\n}\n";
    // A failed open or write leaves the stream in a failed state, and flushing first brings out
    // errors still held back by the buffer.
    if (!json.flush()) {
        *error = "cannot write " + (dir / "sprites.json").string();
        return false;
    }
    return true;
}

namespace {

// The first match wins. The reference points into `sprites`, so it lasts no longer than that
// vector's elements; an unknown name yields a shared 1 x 1 canvas, so callers need no check.
const Canvas& Find(const std::vector<Sprite>& sprites, const std::string& name) {
    for (const Sprite& s : sprites) {
        if (s.name == name) {
            return s.canvas;
        }
    }
    static const Canvas none(1, 1);
    return none;
}

// Nine-slice stretch of `source` with `border` pixels kept at every edge.
void DrawSliced(Canvas& onto, const Canvas& source, float border, const Box& box) {
    const float w = static_cast<float>(source.Width());
    const float h = static_cast<float>(source.Height());
    // The cut lines of source and target pair up, so corners keep their size and the rest
    // stretches. With a border of 10, a 150 x 28 target has a 130 x 8 middle. Boxes narrower than
    // two borders would make the inner lines cross.
    const float sx[4] = {0.f, border, w - border, w};
    const float sy[4] = {0.f, border, h - border, h};
    const float dx[4] = {box.x0, box.x0 + border, box.x1 - border, box.x1};
    const float dy[4] = {box.y0, box.y0 + border, box.y1 - border, box.y1};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            onto.DrawRegion(source, {sx[i], sy[j], sx[i + 1], sy[j + 1]},
                            {dx[i], dy[j], dx[i + 1], dy[j + 1]});
        }
    }
}

}  // namespace

Canvas BoardPreview(const std::vector<Sprite>& sprites) {
    const int columns = 6, rows = 4;
    const float cell = 136.f, pitch = 150.f, pad = 30.f;
    // The last cell has no gap after it, so one gap of 150 - 136 = 14 comes off: 6 * 150 - 14 + 60
    // = 946 wide and 646 high.
    const float boardW = columns * pitch - (pitch - cell) + 2.f * pad;
    const float boardH = rows * pitch - (pitch - cell) + 2.f * pad;
    Canvas scene(static_cast<int>(boardW) + 80, static_cast<int>(boardH) + 80);
    const Canvas& bg = Find(sprites, "img_bg");
    scene.DrawRegion(
        bg, {0.f, 0.f, static_cast<float>(bg.Width()), static_cast<float>(bg.Height())},
        {0.f, 0.f, static_cast<float>(scene.Width()), static_cast<float>(scene.Height())});
    DrawSliced(scene, Find(sprites, "img_board"), 40.f, {40.f, 40.f, 40.f + boardW, 40.f + boardH});
    // Cell (0, 0) is centred on 40 + 30 + 68 = 138, where 40 is the margin around the board; the
    // board's box above must use the same 40.
    const auto centre = [&](int c, int r) {
        return Vec2{40.f + pad + cell * 0.5f + pitch * static_cast<float>(c),
                    40.f + pad + cell * 0.5f + pitch * static_cast<float>(r)};
    };
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            scene.Draw(Find(sprites, "img_cell"), centre(c, r));
        }
    }
    const char* layout[rows][columns] = {
        {"Block_1", "Block_2", "Block_3", "img_bubble", "Block_5", "Block_star"},
        {"Block_7", "Block_8", "Block_12", "Block_18", "Block_20", "Block_33"},
        {"", "Block_19", "Block_45", "Block_18", "Block_27", "Block_60"},
        {"", "", "Block_11", "Block_14", "Block_23", "Block_9"},
    };
    // Links lie under the pieces and show in the gaps: 2-3 across, 18 over 18.
    const Canvas& link = Find(sprites, "img_link");
    // The midpoint is x = (288 + 438) / 2 = 363, and 75 to either side reaches both cell centres,
    // so the pieces drawn later hide the link's ends.
    const Vec2 across = (centre(1, 0) + centre(2, 0)) * 0.5f;
    DrawSliced(scene, link, 10.f,
               {across.x - 75.f, across.y - 14.f, across.x + 75.f, across.y + 14.f});
    const Vec2 down = (centre(3, 1) + centre(3, 2)) * 0.5f;
    DrawSliced(scene, link, 10.f, {down.x - 14.f, down.y - 75.f, down.x + 14.f, down.y + 75.f});
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            if (layout[r][c][0] != '\0') {
                scene.Draw(Find(sprites, layout[r][c]), centre(c, r));
            }
        }
    }
    scene.Draw(Find(sprites, "fx_glow"), centre(5, 0));
    return scene;
}

Canvas ContactSheet(const std::vector<Sprite>& sprites, TextRenderer& text, const std::string& only,
                    int zoom) {
    const int scale = std::clamp(zoom, 1, 16);
    const int gap = 12;
    const int labelHeight = 22;
    const int sheetWidth = std::max(1600, 600 * scale + 2 * gap);
    const Rgba grey = Rgb255(128, 128, 128);

    // `sprite` borrows from the caller's vector; `w` and `h` include the gap after the cell.
    struct Cell {
        const Sprite* sprite;
        Mask label;
        int x, y, w, h;
    };
    std::vector<Cell> cells;
    int x = gap, y = gap, rowHeight = 0;
    for (const Sprite& s : sprites) {
        if (!only.empty() && s.name.find(only) == std::string::npos) {
            continue;
        }
        Mask label = text.Render(s.name, 13);
        const int w = std::max(s.canvas.Width() * scale, label.width) + gap;
        const int h = s.canvas.Height() * scale + labelHeight + gap;
        // Wrapping needs something on the row already: a cell wider than the sheet stays where it
        // is, since a new row offers no more room.
        if (x + w > sheetWidth && x > gap) {
            x = gap;
            y += rowHeight;
            rowHeight = 0;
        }
        cells.push_back({&s, std::move(label), x, y, w, h});
        x += w;
        rowHeight = std::max(rowHeight, h);
    }

    const bool preview = only.empty();
    const Canvas scene = preview ? BoardPreview(sprites) : Canvas(1, 1);
    // `y` is still the top of the last row, so that row's height is added here. A filter that
    // matches nothing gives a plain strip 24 px high.
    const int sceneTop = y + rowHeight + gap;
    Canvas sheet(sheetWidth, preview ? sceneTop + scene.Height() + gap : sceneTop);
    sheet.Fill(
        RoundedRect(
            {0.f, 0.f, static_cast<float>(sheet.Width()), static_cast<float>(sheet.Height())}, 0.f),
        Solid(grey));
    for (const Cell& cell : cells) {
        const float sw = static_cast<float>(cell.sprite->canvas.Width() * scale);
        const float sh = static_cast<float>(cell.sprite->canvas.Height() * scale);
        // Centres the sprite when its label is the wider of the two.
        const float left =
            static_cast<float>(cell.x) + (static_cast<float>(cell.w - gap) - sw) * 0.5f;
        const float top = static_cast<float>(cell.y);
        // Cell frame, then the sprite's own bounds a shade lighter so padding shows.
        sheet.Fill(Outline(RoundedRect({static_cast<float>(cell.x) - gap * 0.5f, top - gap * 0.5f,
                                        static_cast<float>(cell.x + cell.w) - gap * 0.5f,
                                        static_cast<float>(cell.y + cell.h) - gap * 0.5f},
                                       0.f),
                           1.f),
                   Solid(Rgb255(112, 112, 112)));
        sheet.Fill(RoundedRect({left, top, left + sw, top + sh}, 0.f),
                   Solid(Rgb255(138, 138, 138)));
        sheet.Draw(cell.sprite->canvas, {left + sw * 0.5f, top + sh * 0.5f}, 0.f,
                   static_cast<float>(scale));
        FillMaskCentred(sheet, cell.label,
                        {static_cast<float>(cell.x) + static_cast<float>(cell.w - gap) * 0.5f,
                         top + sh + labelHeight * 0.5f},
                        Solid(Rgb255(250, 250, 250)));
    }
    if (preview) {
        sheet.Draw(scene, {static_cast<float>(gap + scene.Width() / 2),
                           static_cast<float>(sceneTop + scene.Height() / 2)});
    }
    return sheet;
}

}  // namespace spritegen
