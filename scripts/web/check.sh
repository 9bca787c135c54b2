#!/usr/bin/env bash
# Tests the built web version in a real browser: scripts/web/check.sh [--figures]
# (build it first with scripts/web/build.sh; the page in build/web/game/site). Installs
# Debian's Chromium, its driver and Selenium when missing, builds the desktop plonkit-sim
# that draws the references (build/web/host), then runs browser_tests.py.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
out="${PLONKIT_WEB_DIR:-$root/build/web}"
"$root/scripts/web/setup.sh" --browser
cmake --build "$out/host" --target plonkit-sim >/dev/null
# Debian's interpreter: Selenium comes from python3-selenium.
exec /usr/bin/python3 "$root/scripts/web/browser_tests.py" "$out/game/site" "$out/host/plonkit-sim" "$@"
