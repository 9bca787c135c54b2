# zlib: the compression core only (inflate for the bundles and PNGs, deflate for the PNGs
# the game writes); no gz* file functions, no examples. Its CMake build makes a shared and
# a static library of the same name, which a platform without shared libraries cannot.
files=()
for f in adler32 compress crc32 deflate infback inffast inflate inftrees trees uncompr zutil; do
  files+=("$SRC/$f.c")
done
web_archive "$PREFIX/lib/libz.a" "-I$SRC" "${files[@]}"
install -m 644 "$SRC/zlib.h" "$SRC/zconf.h" "$PREFIX/include/"
version="$(sed -n 's/^#define ZLIB_VERSION "\(.*\)"/\1/p' "$SRC/zlib.h")"
web_pc zlib "$version" -lz
