#!/usr/bin/env bash
# Set-up, build, every test. Window tests run under xvfb-run; then the Windows syntax check and the
# release build, both with warnings as errors.
# BREV_TEST_SANITIZE=1 also builds and runs the suite under ASan+UBSan.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc)
run_preset() {
  local preset="$1"; shift
  scripts/build.sh "$preset" "$@"
  # The window tests need a real X server; everything else runs headless.
  (cd "build/$preset" && ctest --output-on-failure -j "$jobs" -LE window)
  (cd "build/$preset" && xvfb-run -a -s "-screen 0 1920x1080x24" ctest --output-on-failure -L window)
}
scripts/check-format.sh
run_preset dev -DBREV_WERROR=ON
# The Windows side compiles too, as far as this machine's libraries allow.
scripts/check-windows.sh build/dev
# The release build players get is as warning-free as the dev build.
scripts/build.sh release -DBREV_WERROR=ON
if [ "${BREV_TEST_SANITIZE:-0}" = "1" ]; then
  ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1 run_preset asan -DBREV_WERROR=ON
fi
