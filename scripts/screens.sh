#!/usr/bin/env bash
# The screen tour: builds the game (content pack included), starts it under xvfb-run, walks it through
# every screen a player reaches and writes a PNG of each, plus contact-sheet.png, into OUT_DIR.
#   scripts/screens.sh OUT_DIR [preset]
set -euo pipefail
if [ $# -lt 1 ]; then
  echo "usage: scripts/screens.sh OUT_DIR [preset]" >&2
  exit 2
fi
out="$(realpath -m "$1")"
preset="${2:-dev}"
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh "$preset"
build="build/$preset"
mkdir -p "$out"
# A display of the game's own size; no sound device is needed (the tour plays silently). The game's own
# diagnostic lines go to tour.log; the pictures written are listed here.
if ! ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy \
  xvfb-run -a -s "-screen 0 1280x720x24" "$build/tools/screentour/screentour" --game "$build/game" --out "$out" \
  >"$out/tour.log" 2>&1; then
  tail -n 20 "$out/tour.log" >&2
  exit 1
fi
grep -E '^(screen tour|  )' "$out/tour.log"
