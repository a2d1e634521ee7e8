#!/usr/bin/env bash
# Builds Tarvolo and runs its whole test suite; exits non-zero when any test fails.
#   tools/test.sh                          release build, every test (what a developer runs)
#   tools/test.sh --bench                  then runs the benchmarks briefly
#   tools/test.sh --sanitize               also the whole suite under AddressSanitizer + UBSan
#   tools/test.sh --fuzz                   also every fuzz target for 20 s (tools/fuzz.sh)
#   tools/test.sh --soak                   also the 300-level and room-server soaks (tools/soak.sh)
#   tools/test.sh --full (or CI=true)      all three, as continuous integration runs it
#   TARVOLO_SANITIZE_TESTS=1               the same as --sanitize
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

run_benchmarks=0
run_sanitized="${TARVOLO_SANITIZE_TESTS:-0}"
run_fuzz=0
run_soak=0
[ "${CI:-}" = true ] && run_sanitized=1 run_fuzz=1 run_soak=1
for argument in "$@"; do
  case "$argument" in
    --bench) run_benchmarks=1 ;;
    --sanitize) run_sanitized=1 ;;
    --fuzz) run_fuzz=1 ;;
    --soak) run_soak=1 ;;
    --full) run_sanitized=1 run_fuzz=1 run_soak=1 ;;
    -h | --help) sed -n '2,10p' "$0" | cut -c3-; exit 0 ;;
    *) echo "tools/test.sh: unknown argument '$argument' (try --help)" >&2; exit 2 ;;
  esac
done

jobs="${TARVOLO_JOBS:-$(nproc)}"  # CI uses every core; a shared machine sets fewer
bash tools/install-deps.sh --web

build_and_test() {
  local preset="$1"
  cmake --preset "$preset"
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
}

# Each step's wall time and the processor time of its processes, for the summary at the end.
timings=()
times_file="$(mktemp)"
# The summary is printed also when a step fails: the steps that finished, with their times.
trap 'rm -f "$times_file"; [ ${#timings[@]} -eq 0 ] || printf "%s\n" "${timings[@]}"' EXIT
# `times` in this shell (not a subshell): the processor time of every process it has waited for.
children_cpu_seconds() {
  times >"$times_file"
  cpu_seconds="$(tail -1 "$times_file" | awk '{ t = 0; for (i = 1; i <= NF; i++) { split($i, p, "m"); t += p[1] * 60 + p[2] } printf "%d", t }')"
}
timed() {
  local name="$1" started=$SECONDS before
  shift
  children_cpu_seconds
  before="$cpu_seconds"
  "$@"
  children_cpu_seconds
  timings+=("$(printf '%-8s %6d s wall %7d s cpu' "$name" $((SECONDS - started)) $((cpu_seconds - before)))")
}

# The browser build and the browser test's driver, before the suite that plays it.
web_build() {
  bash tools/web.sh
  npm install --prefix tests/web --no-audit --no-fund --silent
}
timed web web_build
timed release build_and_test release
if [ "$run_soak" = 1 ]; then
  timed soak bash tools/soak.sh
fi
if [ "$run_sanitized" = 1 ]; then
  timed asan build_and_test asan
fi
if [ "$run_fuzz" = 1 ]; then
  FUZZ_JOBS="${FUZZ_JOBS:-$((jobs < 4 ? jobs : 4))}" timed fuzz bash tools/fuzz.sh 20
fi
if [ "$run_benchmarks" = 1 ]; then
  build/release/tarvolo_bench --benchmark_min_time=0.05
  node bench/web/browser_bench.mjs build/web build/release/tarvolo
fi
