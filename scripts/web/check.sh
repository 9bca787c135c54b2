#!/usr/bin/env bash
# Checks the built web version in a real browser: scripts/web/check.sh [folder]
# (default build/web; build it first with scripts/web/build.sh). Installs Debian's
# Chromium, its driver and Selenium when missing, then runs check_page.py.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
"$root/scripts/web/setup.sh" --browser
# Debian's interpreter: Selenium comes from python3-selenium.
exec /usr/bin/python3 "$root/scripts/web/check_page.py" "$@"
