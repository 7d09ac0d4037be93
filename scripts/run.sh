#!/usr/bin/env bash
# Set-up, build, and start the game from its output folder.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh release
cd build/release/game
exec ./brev "$@"
