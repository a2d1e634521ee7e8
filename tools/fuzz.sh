#!/usr/bin/env bash
# Builds the fuzz targets (the fuzz preset: clang-14, libFuzzer, ASan + UBSan) and runs every
# one of them for SECONDS (default 60), several at once, then prints a table of target,
# executions, coverage and crashes. Exits non-zero when any target crashed.
#   tools/fuzz.sh [SECONDS]
#   FUZZ_JOBS=N      targets run at once (default: the cores, at most 4)
#   FUZZ_TARGETS="a b"  only these targets (names as in fuzz/CMakeLists.txt, without fuzz_)
# The corpus of each target grows in build/fuzz/corpus/<target>/ from run to run; a crashing
# input is kept as build/fuzz/crashes/<target>-crash-<hash> (and leak-, timeout-, oom-).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

case "${1:-}" in -h | --help) sed -n '2,10p' "$0" | cut -c3-; exit 0 ;; esac
seconds="${1:-60}"
[[ "$seconds" =~ ^[0-9]+$ ]] || { echo "tools/fuzz.sh: SECONDS must be a whole number" >&2; exit 2; }
cores="$(nproc)"
jobs="${FUZZ_JOBS:-$((cores < 4 ? cores : 4))}"

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs" >/dev/null

build=build/fuzz
corpus="$build/corpus"
crashes="$build/crashes"
logs="$build/logs"
mkdir -p "$corpus" "$crashes" "$logs"
"$build/fuzz/fuzz_seeds" "$corpus"

if [ -n "${FUZZ_TARGETS:-}" ]; then
  read -r -a targets <<<"$FUZZ_TARGETS"
else
  targets=()
  for binary in "$build"/fuzz/fuzz_*; do
    name="$(basename "$binary")"
    [ "$name" = fuzz_seeds ] || targets+=("${name#fuzz_}")
  done
fi

# Real files of the game that seed a target, besides fuzz/corpus/<target>/.
asset_seeds() {
  case "$1" in
    templates) echo assets/Effect/*.json assets/Bullets/*.json assets/Props/Coin.json assets/Panels/DamageText.json \
      assets/Guns/Gun_AK.json ;;
    scene_layout) echo assets/Scenes/*.json ;;
    language_file) echo assets/Localize/*.txt ;;
  esac
}

dictionary() {
  case "$1" in
    templates | scene_layout) echo fuzz/json.dict ;;
    remote_config_document | remote_config_cache) echo fuzz/remote_config.dict ;;
    *) [ -f "fuzz/$1.dict" ] && echo "fuzz/$1.dict" ;;
  esac
  return 0
}

run_target() {
  local target="$1" folder="$corpus/$1"
  mkdir -p "$folder"
  local seed
  for seed in fuzz/corpus/"$target"/* $(asset_seeds "$target"); do
    [ -f "$seed" ] && [ ! -e "$folder/$(basename "$seed")" ] && cp "$seed" "$folder/"
  done
  true
  local options=(-max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 -print_final_stats=1
                 -artifact_prefix="$crashes/$target-")
  local dict
  dict="$(dictionary "$target")"
  [ -n "$dict" ] && options+=(-dict="$dict")
  "$build/fuzz/fuzz_$target" "${options[@]}" "$folder" >"$logs/$target.log" 2>&1 || true
}

for target in "${targets[@]}"; do rm -f "$crashes/$target"-*; done
running=0
for target in "${targets[@]}"; do
  run_target "$target" &
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    wait -n
    running=$((running - 1))
  fi
done
wait

failed=0
printf '%-24s %12s %9s %8s\n' target executions coverage crashes
for target in "${targets[@]}"; do
  log="$logs/$target.log"
  executions="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)"
  coverage="$(sed -n 's/.* cov: \([0-9]*\) .*/\1/p' "$log" | tail -1)"
  found="$(find "$crashes" -maxdepth 1 -name "$target-*" | wc -l)"
  if [ "$found" -gt 0 ]; then failed=1; fi
  printf '%-24s %12s %9s %8s\n' "$target" "${executions:-?}" "${coverage:-?}" "$found"
done
if [ "$failed" = 1 ]; then
  echo "crashing inputs are in $crashes/ (logs in $logs/)" >&2
  exit 1
fi
