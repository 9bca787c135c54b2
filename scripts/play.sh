#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"
PLONKIT_BUILD_TYPE=Release "$root/scripts/build.sh" "$root/build/release" -DPLONKIT_BUILD_TESTS=OFF -DPLONKIT_BUILD_BENCHMARKS=OFF
exec "$root/build/release/plonkit"
