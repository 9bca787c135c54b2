#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test, with warnings as errors:
#   1. the whole suite under AddressSanitizer + UndefinedBehaviorSanitizer (Debug),
#   2. the whole suite optimised (Release, with the benchmark programs), so that what only
#      an optimising compiler sees or does is exercised too,
#   3. the threaded pieces (store and file writers) under ThreadSanitizer,
#   4. the web version, built from Debian's source packages, in headless Chromium (the
#      suite's "web" cases against the page, with the Release build's references).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/setup.sh"

jobs="$(nproc)"
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
strict=-DPLONKIT_WARNINGS_AS_ERRORS=ON

PLONKIT_BUILD_TYPE=Debug "$root/scripts/build.sh" "$root/build/asan" $strict -DPLONKIT_SANITIZE=ON -DPLONKIT_BUILD_BENCHMARKS=OFF
status=0
ctest --test-dir "$root/build/asan" --output-on-failure -j "$jobs" --timeout 600 || status=1

PLONKIT_BUILD_TYPE=Release "$root/scripts/build.sh" "$root/build/release-tests" $strict
ctest --test-dir "$root/build/release-tests" --output-on-failure -j "$jobs" --timeout 600 || status=1

cmake -S "$root" -B "$root/build/tsan" -G Ninja -DCMAKE_BUILD_TYPE=Debug $strict -DPLONKIT_TSAN=ON -DPLONKIT_BUILD_BENCHMARKS=OFF
cmake --build "$root/build/tsan" -j "$jobs" --target plonkit_thread_tests plonkit_content
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"
ctest --test-dir "$root/build/tsan" --output-on-failure -j "$jobs" --timeout 600 -L threads || status=1

"$root/scripts/web/setup.sh" --browser
if bash "$root/scripts/web/build.sh" "$root/build/web"; then
  cmake -S "$root" -B "$root/build/release-tests" -DPLONKIT_WEB_SITE="$root/build/web/game/site" >/dev/null
  ctest --test-dir "$root/build/release-tests" --output-on-failure -j "$jobs" --timeout 600 -L web || status=1
else
  status=1
fi

exit $status
