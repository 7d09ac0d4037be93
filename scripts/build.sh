#!/usr/bin/env bash
# Configures and builds one preset (default: dev), the content pack included.
set -euo pipefail
cd "$(dirname "$0")/.."
# Paths relative to the checkout in the compiler cache's keys, so a fresh clone reuses earlier builds.
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
preset="${1:-dev}"
shift || true
cmake --preset "$preset" "$@" >/dev/null
cmake --build --preset "$preset"
