#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a few seconds (FUZZ_SECONDS, default 5).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/build.sh fuzz
seconds="${FUZZ_SECONDS:-5}"
status=0
for target in build/fuzz/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  corpus="build/fuzz/corpus/$name"
  mkdir -p "$corpus"
  echo "== $name (${seconds}s)"
  if ! "$target" -max_total_time="$seconds" -rss_limit_mb=2048 -print_final_stats=0 "$corpus" \
      > "build/fuzz/$name.log" 2>&1; then
    echo "$name found a failure:"; tail -n 40 "build/fuzz/$name.log"; status=1
  fi
done
exit $status
