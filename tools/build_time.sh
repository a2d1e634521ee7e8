#!/usr/bin/env bash
# Times a clean build of the release preset, without a compiler cache, in a scratch folder:
#   tools/build_time.sh            everything, tests included, at -j4
#   tools/build_time.sh tarvolo    only the game (what tools/play.sh builds)
# Prints the CPU minutes (user + system) beside the goal, and the wall time.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
target="${1:-all}"
jobs="${TARVOLO_BUILD_JOBS:-4}"

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# The release preset's cache variables, given by hand: a preset's build folder is fixed.
cmake -S "$root" -B "$scratch" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -g1 -DNDEBUG" "-DCMAKE_C_FLAGS_RELEASE=-O2 -g1 -DNDEBUG" \
  -DCMAKE_CXX_COMPILER_LAUNCHER= -DCMAKE_C_COMPILER_LAUNCHER= > "$scratch/configure.log"
TIMEFORMAT="%U %S %R"
{ time CCACHE_DISABLE=1 cmake --build "$scratch" --target "$target" -j "$jobs" > "$scratch/build.log"; } 2> "$scratch/times"
read -r user system wall < "$scratch/times"
goal=""
[ "$target" = all ] && goal=", goal <= 15"
awk -v u="$user" -v s="$system" -v w="$wall" -v t="$target" -v j="$jobs" -v g="$goal" 'BEGIN {
  printf "figure clean build of %s at -j%d, CPU minutes (user + system): %.1f%s (wall %.1f min)\n",
         t, j, (u + s) / 60, g, w / 60
}'
