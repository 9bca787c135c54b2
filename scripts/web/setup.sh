#!/usr/bin/env bash
# Installs what the web build needs besides the desktop's packages (scripts/setup.sh):
# Debian's emscripten, dpkg-dev for unpacking source packages, tclsh for SQLite's
# single-file source. Does nothing when they are all present. With "--browser" also the
# headless browser that scripts/web/browser_tests.py drives.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
"$root/scripts/setup.sh"

PACKAGES=(emscripten dpkg-dev tcl xz-utils bzip2)
if [ "${1:-}" = "--browser" ]; then
  PACKAGES+=(chromium chromium-driver python3-selenium)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"
