#!/usr/bin/env bash
# Configures and builds one build folder: scripts/build.sh <dir> [cmake options...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
dir="$1"
shift
cmake -S "$root" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE="${PLONKIT_BUILD_TYPE:-RelWithDebInfo}" "$@"
cmake --build "$dir" -j "$(nproc)"
