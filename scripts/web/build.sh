#!/usr/bin/env bash
# Builds the web version of the game: scripts/web/build.sh [folder] (default build/web).
#   1. Debian's packages (scripts/setup.sh and scripts/web/setup.sh),
#   2. every library the game links, for WebAssembly, from Debian's source packages
#      (scripts/web/deps.sh; cached in <folder>/prefix),
#   3. the game's data, made by the desktop tools (<folder>/host),
#   4. the game as a WebAssembly module with its data preloaded (<folder>/game).
# The page is <folder>/game/site: serve that folder and open index.html.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
out="$(mkdir -p "${1:-$root/build/web}" && cd "${1:-$root/build/web}" && pwd)"
jobs="${PLONKIT_JOBS:-$(nproc)}"
export NODE_PATH=/usr/share/nodejs  # Debian's node modules, whichever node runs emscripten

"$root/scripts/web/setup.sh"
PLONKIT_JOBS="$jobs" "$root/scripts/web/deps.sh" "$out"

echo "web: the game's data (desktop tools)"
cmake -S "$root" -B "$out/host" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DPLONKIT_BUILD_TESTS=OFF -DPLONKIT_BUILD_BENCHMARKS=OFF >"$out/host.log"
cmake --build "$out/host" -j "$jobs" --target plonkit_content >>"$out/host.log" ||
  { tail -n 30 "$out/host.log"; exit 1; }

echo "web: the game"
cmake -S "$root" -B "$out/game" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/web/Toolchain.cmake" -DPLONKIT_WEB_PREFIX="$out/prefix" \
  -DPLONKIT_WEB_DATA_DIR="$out/host/StreamingAssets" >"$out/game.log"
cmake --build "$out/game" -j "$jobs" >>"$out/game.log" || { tail -n 30 "$out/game.log"; exit 1; }

site="$out/game/site"
echo "web: the page is $site (python3 -m http.server -d $site, then http://localhost:8000/)"
ls -l "$site"
