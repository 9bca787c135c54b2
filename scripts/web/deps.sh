#!/usr/bin/env bash
# Builds every library the game links for WebAssembly, from Debian's source packages:
#   scripts/web/deps.sh <web build folder>
# Sources land in <folder>/src, the libraries in <folder>/prefix. Each library is rebuilt
# only when its recipe (scripts/web/libs/<name>.sh), its source version, the compiler or a
# library it needs has changed; otherwise this takes a second and needs no network. A
# source package is fetched once: remove <folder>/src/<package> to take Debian's newest.
#
# apt gets a source list of its own under <folder>/apt: the machine's lists, caches and
# settings stay as they are (they need no source entries).
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
out="$(mkdir -p "$1" && cd "$1" && pwd)"
jobs="${PLONKIT_JOBS:-$(nproc)}"

src="$out/src"
prefix="$out/prefix"
stamps="$prefix/stamps"
mkdir -p "$src" "$prefix/include" "$prefix/lib" "$stamps"

export NODE_PATH=/usr/share/nodejs

# name, Debian source package (or deb:<installed package>), the names it needs; in build
# order
LIBS=(
  "zlib zlib"
  "libpng libpng1.6 zlib"
  "freetype freetype zlib"
  "harfbuzz harfbuzz freetype"
  "sdl2 libsdl2"
  "sdl2_image libsdl2-image sdl2 libpng zlib"
  "sdl2_ttf libsdl2-ttf sdl2 freetype harfbuzz"
  "sdl2_mixer libsdl2-mixer sdl2"
  "sqlite sqlite3"
  "libzip libzip zlib"
  "fmt fmtlib"
  "json deb:nlohmann-json3-dev"
)

# --- sources ---------------------------------------------------------------------------

apt_dir="$out/apt"
APT_OPTS=(
  -o "Dir::Etc::SourceList=$apt_dir/sources.list"
  -o "Dir::Etc::SourceParts=/dev/null"
  -o "Dir::State::Lists=$apt_dir/lists"
  -o "Dir::Cache=$apt_dir/cache"
  -o "APT::Sandbox::User=root"
)
apt_stamp="$apt_dir/lists/.read-by-$$"

apt_update() {
  [ -f "$apt_stamp" ] && return
  rm -f "$apt_dir"/lists/.read-by-*
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
  local keyring=/usr/share/keyrings/debian-archive-keyring.gpg
  cat >"$apt_dir/sources.list" <<LIST
deb-src [signed-by=$keyring] http://deb.debian.org/debian bookworm main
deb-src [signed-by=$keyring] http://deb.debian.org/debian bookworm-updates main
deb-src [signed-by=$keyring] http://deb.debian.org/debian-security bookworm-security main
LIST
  echo "deps: reading Debian's source index" >&2
  # One unreachable archive need not stop the others; a package that cannot be fetched
  # fails below with apt's own message.
  apt-get "${APT_OPTS[@]}" -qq update >&2 || echo "deps: the source index is incomplete" >&2
  touch "$apt_stamp"
}

# Prints the folder of the unpacked source package (Debian's patches applied), fetching
# and unpacking it the first time.
source_tree() {
  local pkg="$1" dir="$src/$1"
  if [ ! -f "$dir/.tree" ]; then
    apt_update
    rm -rf "$dir"
    mkdir -p "$dir"
    # The security archive may list a newer version than a mirror holds; bookworm's own
    # version is the fallback.
    if ! (cd "$dir" && apt-get "${APT_OPTS[@]}" -qq source "$pkg" >"$dir/.log" 2>&1); then
      rm -rf "${dir:?}"/* && (cd "$dir" && apt-get "${APT_OPTS[@]}" -qq source "$pkg/bookworm" \
        >"$dir/.log" 2>&1) || { cat "$dir/.log" >&2; echo "deps: cannot fetch $pkg" >&2; exit 1; }
    fi
    local tree
    tree="$(find "$dir" -mindepth 1 -maxdepth 1 -type d | head -n 1)"
    [ -n "$tree" ] || { echo "deps: $pkg unpacked nothing" >&2; exit 1; }
    local version
    version="$(sed -n 's/^Version: //p' "$dir"/*.dsc | head -n 1)"
    printf '%s\n%s\n' "$(basename "$tree")" "$version" >"$dir/.tree"
  fi
  echo "$dir/$(head -n 1 "$dir/.tree")"
}

source_version() {
  sed -n 2p "$src/$1/.tree"
}

# --- building ----------------------------------------------------------------------------

compiler_id="$(emcc --version | head -n 1)"

# Every library is optimised for speed; none uses threads or exceptions.
export PLONKIT_WEB_CFLAGS="-O2 -DNDEBUG"

declare -A KEY

for entry in "${LIBS[@]}"; do
  read -r name pkg needs <<<"$entry"
  recipe="$root/scripts/web/libs/$name.sh"
  tree=""
  if [[ "$pkg" == deb:* ]]; then
    version="$(dpkg-query -W -f='${Version}' "${pkg#deb:}")"
  else
    tree="$(source_tree "$pkg")"
    version="$(source_version "$pkg")"
  fi
  key="$(
    {
      cat "$recipe" "$root/scripts/web/libs/common.sh" "$root/cmake/web/Toolchain.cmake"
      echo "$version $compiler_id $PLONKIT_WEB_CFLAGS"
      for n in $needs; do echo "${KEY[$n]}"; done
    } | sha256sum | cut -d' ' -f1
  )"
  KEY[$name]="$key"
  if [ -f "$stamps/$name" ] && [ "$(cat "$stamps/$name")" = "$key" ]; then
    continue
  fi
  echo "deps: building $name ${version}"
  started=$SECONDS
  build="$out/deps-build/$name"
  rm -rf "$build"
  mkdir -p "$build"
  rm -f "$stamps/$name"
  # A shell of its own, so that the first failing command ends the recipe.
  (cd "$build" && SRC="$tree" BUILD="$build" PREFIX="$prefix" JOBS="$jobs" ROOT="$root" \
    bash -euo pipefail -c 'source "$1"; source "$2"' _ "$root/scripts/web/libs/common.sh" "$recipe") \
    >"$build.log" 2>&1 || {
    tail -n 40 "$build.log" >&2
    echo "deps: $name failed (whole log: $build.log)" >&2
    exit 1
  }
  echo "$key" >"$stamps/$name"
  echo "deps: $name done in $((SECONDS - started)) s"
done
