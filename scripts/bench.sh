#!/usr/bin/env bash
# Builds the release preset and runs every benchmark against the content pack it generates, then writes
# a table of each measure beside its goal to build/release/bench-results/results.md (and prints it).
# Measures that belong to a process run in processes of their own: the peak memory of each song of the
# pack (headless, and in a real window under Xvfb when xvfb-run is there), content-pack generation, and
# the song clock on OpenAL's null output and on its wave writer (a backend is chosen once a process).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/build.sh release

root=$PWD
bench=$root/build/release/bench/brev_bench
export BREV_GAME_DIR=$root/build/release/game
out=$root/build/release/bench-results
rm -rf "$out"
mkdir -p "$out"
jobs=${BENCH_JOBS:-4}

# run NAME FILTER [ENV=VALUE...]: one benchmark process, its JSON in $out/NAME.json, its output in NAME.log.
run() {
  local name=$1 filter=$2
  shift 2
  env "$@" "$bench" --benchmark_filter="$filter" --benchmark_out="$out/$name.json" --benchmark_out_format=json \
    >"$out/$name.log" 2>&1 || echo "benchmark process $name failed (see $out/$name.log)" >&2
}

echo "== every benchmark but those of a process of their own"
run main '-(SongPeakMemory|SongClockDrift|ContentPackAllCores)'

echo "== the song clock on OpenAL's null output and wave writer"
run clock-null '^BM_SongClockDrift/' ALSOFT_DRIVERS=null &
run clock-wave '^BM_SongClockDrift/' ALSOFT_DRIVERS=wave &
wait

echo "== content-pack generation"
run content '^BM_ContentPackAllCores/'

echo "== peak memory of each song"
songs=()
while IFS= read -r line; do
  line=${line%$'\r'}
  [[ -n $line ]] && songs+=("${line%%:*}")
done <"$BREV_GAME_DIR/assets/data/freeplaySonglist.txt"
xvfb=0
command -v xvfb-run >/dev/null && xvfb=1
i=0
for song in "${songs[@]}"; do
  run "mem-headless-$i" '^BM_SongPeakMemoryHeadless/' "BREV_BENCH_SONG=$song" &
  if ((xvfb)); then
    BREV_BENCH_SONG=$song xvfb-run -n $((140 + i)) -s "-screen 0 1920x1080x24" \
      "$bench" --benchmark_filter='^BM_SongPeakMemoryWindow/' --benchmark_out="$out/mem-window-$i.json" \
      --benchmark_out_format=json >"$out/mem-window-$i.log" 2>&1 &
  fi
  i=$((i + 1))
  while (($(jobs -rp | wc -l) >= jobs)); do wait -n || true; done
done
wait || true

# value FILE BENCHMARK KEY: a field of the named benchmark's entry in a JSON result ("" when missing).
value() {
  [[ -f $1 ]] || return 0
  awk -v want="$2" -v key="\"$3\":" '
    $1 == "\"name\":" { name = $2; gsub(/[",]/, "", name); next }
    index(name, want) == 1 && $1 == key { v = $2; gsub(/[",]/, "", v); print v; exit }' "$1"
}
fmt() { [[ -n $1 ]] && awk -v v="$1" -v d="$2" 'BEGIN { printf "%.*f", d, v }' || printf 'n/a'; }
verdict() { [[ -n $1 ]] && awk -v v="$1" -v g="$2" 'BEGIN { print (v <= g) ? "ok" : "OVER" }' || printf 'n/a'; }

worst() {  # worst KIND: the largest peak of the per-song runs of one kind, as "MB song"
  local kind=$1 best="" who="" j=0 mb
  for song in "${songs[@]}"; do
    mb=$(value "$out/mem-$kind-$j.json" BM_SongPeakMemory peak_MB)
    if [[ -n $mb ]] && { [[ -z $best ]] || awk -v a="$mb" -v b="$best" 'BEGIN { exit !(a > b) }'; }; then
      best=$mb who=$song
    fi
    j=$((j + 1))
  done
  echo "$best|$who"
}

{
  echo "# Benchmarks ($(date -u '+%Y-%m-%d %H:%M UTC'), load $(cut -d' ' -f1-3 /proc/loadavg 2>/dev/null || echo '?'))"
  echo
  echo "| measure | goal | now | |"
  echo "|---|---|---|---|"
  row() { echo "| $1 | ≤ $2 $3 | $(fmt "$4" "${5:-1}") $3 | $(verdict "$4" "$2") |"; }
  IFS='|' read -r mb who <<<"$(worst headless)"
  row "peak memory playing a song, headless (worst: ${who:-none})" 150 MB "$mb" 0
  IFS='|' read -r mb who <<<"$(worst window)"
  row "peak memory playing a song in a window, Xvfb and software GL (worst: ${who:-none})" 300 MB "$mb" 0
  row "song generation, 10 000 notes" 10 ms "$(value "$out/main.json" BM_GenerateSong10k real_time)" 1
  for backend in null wave; do
    f=$out/clock-$backend.json
    row "song clock against the heard position, p99 (OpenAL $backend)" 3 ms \
      "$(value "$f" BM_SongClockDrift clock_p99_ms)" 2
    row "song clock against the heard position, first second, max (OpenAL $backend)" 3 ms \
      "$(value "$f" BM_SongClockDrift start_max_ms)" 2
  done
  row "content pack generation, time" 60 s "$(value "$out/content.json" BM_ContentPackAllCores real_time)" 1
  row "content pack generation, peak memory" 300 MB "$(value "$out/content.json" BM_ContentPackAllCores peak_MB)" 0
  for cap in 120 290; do
    row "frame pacing at cap $cap, p99 interval deviation against a bare loop" 1.5 × \
      "$(value "$out/main.json" "BM_FramePacing/$cap/" ratio)" 2
  done
  row "play-screen frame logic, densest chart (mean)" 500 µs \
    "$(value "$out/main.json" BM_PlayFrameDensestChart real_time)" 1
  row "play-screen frame logic, 10 000-note chart (mean)" 500 µs \
    "$(value "$out/main.json" BM_PlayFrameStressChart real_time)" 1
  echo
  echo "Peak memory per song (hard chart, bot play, one process each):"
  echo
  echo "(window textures: the most texture storage held at once, render targets included; a software GL"
  echo "driver keeps it in the process, so the rest of the window figure is the driver's and the game's own.)"
  echo
  echo "| song | headless MB | window MB | window textures MB |"
  echo "|---|---|---|---|"
  j=0
  for song in "${songs[@]}"; do
    echo "| $song | $(fmt "$(value "$out/mem-headless-$j.json" BM_SongPeakMemory peak_MB)" 0) |" \
      "$(fmt "$(value "$out/mem-window-$j.json" BM_SongPeakMemory peak_MB)" 0) |" \
      "$(fmt "$(value "$out/mem-window-$j.json" BM_SongPeakMemory textures_MB)" 0) |"
    j=$((j + 1))
  done
  echo
  echo "Every benchmark's output: $out/*.log"
} >"$out/results.md"
cat "$out/results.md"
