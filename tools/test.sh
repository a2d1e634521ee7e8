#!/usr/bin/env bash
# Builds Tarvolo and runs its whole test suite; exits non-zero when any test fails.
#   tools/test.sh                          release build, every test
#   tools/test.sh --bench                  then runs the benchmarks briefly
#   TARVOLO_SANITIZE_TESTS=1 tools/test.sh also builds and tests with AddressSanitizer + UBSan
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

run_benchmarks=0
for argument in "$@"; do
  case "$argument" in
    --bench) run_benchmarks=1 ;;
    -h | --help) sed -n '2,5p' "$0" | cut -c3-; exit 0 ;;
    *) echo "tools/test.sh: unknown argument '$argument' (try --help)" >&2; exit 2 ;;
  esac
done

jobs="$(nproc)"
bash tools/install-deps.sh --web

build_and_test() {
  local preset="$1"
  cmake --preset "$preset"
  cmake --build --preset "$preset" -j "$jobs"
  ctest --preset "$preset" -j "$jobs"
}

# The browser build and the browser test's driver, before the suite that plays it.
bash tools/web.sh
npm install --prefix tests/web --no-audit --no-fund --silent
build_and_test release
if [ "${TARVOLO_SANITIZE_TESTS:-0}" = 1 ]; then
  build_and_test asan
fi
if [ "$run_benchmarks" = 1 ]; then
  build/release/tarvolo_bench --benchmark_min_time=0.05
fi
