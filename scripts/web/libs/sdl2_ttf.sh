# SDL_ttf on FreeType with HarfBuzz shaping (the game sets the script of its texts).
web_cmake "$SRC" -DSDL2TTF_SAMPLES=OFF -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=ON
