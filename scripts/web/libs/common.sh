# Helpers for the recipes in this folder; deps.sh sources this and then one recipe, in
# the library's empty build folder, with SRC (the unpacked Debian source), BUILD, PREFIX,
# JOBS and ROOT set. A recipe builds only what the game uses and installs it into PREFIX.

# Configures, builds and installs a CMake project for WebAssembly.
#   web_cmake <source folder> [cmake options...]
web_cmake() {
  local source="$1"
  shift
  cmake -S "$source" -B "$BUILD" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$ROOT/cmake/web/Toolchain.cmake" \
    -DPLONKIT_WEB_PREFIX="$PREFIX" \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_C_FLAGS_RELEASE="$PLONKIT_WEB_CFLAGS" \
    -DCMAKE_CXX_FLAGS_RELEASE="$PLONKIT_WEB_CFLAGS" \
    -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_POSITION_INDEPENDENT_CODE=OFF \
    "$@"
  cmake --build "$BUILD" -j "$JOBS"
  cmake --install "$BUILD"
}

# Compiles C files into one static library, JOBS at a time (for libraries whose own build
# makes more than the game needs).
#   web_archive <library.a> "<compiler flags>" <files...>
web_archive() {
  local lib="$1"
  export WEB_OBJ="$BUILD/obj" WEB_FLAGS="$PLONKIT_WEB_CFLAGS $2"
  shift 2
  mkdir -p "$WEB_OBJ"
  printf '%s\0' "$@" | xargs -0 -P "$JOBS" -n 1 \
    sh -c 'exec emcc $WEB_FLAGS -c "$0" -o "$WEB_OBJ/$(basename "$0" .c).o"'
  rm -f "$lib"
  emar rcs "$lib" "$WEB_OBJ"/*.o
}

# Writes a pkg-config file into PREFIX/lib/pkgconfig.
#   web_pc <name> <version> <libs> [requires]
web_pc() {
  mkdir -p "$PREFIX/lib/pkgconfig"
  cat >"$PREFIX/lib/pkgconfig/$1.pc" <<PC
prefix=$PREFIX
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: $1
Description: $1 for WebAssembly
Version: $2
Requires: ${4:-}
Libs: -L\${libdir} $3
Cflags: -I\${includedir}
PC
}
