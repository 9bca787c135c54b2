# libpng: the library alone (no tools, no tests), for SDL_image's PNG reading and writing.
web_cmake "$SRC" \
  -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_EXECUTABLES=OFF -DPNG_TESTS=OFF \
  -DPNG_HARDWARE_OPTIMIZATIONS=OFF -Dld-version-script=OFF -DSKIP_INSTALL_FILES=ON
