#!/usr/bin/env bash
# Soaks of a built release tree (tools/test.sh builds it):
#  - the bot plays 300 levels in one process; its peak memory must stay within 1.25x of a
#    30-level run's;
#  - the room server keeps 200 duels going for two minutes (room_server_soak); its rooms and
#    heap must come back to their start once every client has left.
#   tools/soak.sh [--levels N] [--server-seconds S]    (defaults 300 and 120)
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

levels=300
server_seconds=120
while [ $# -gt 0 ]; do
  case "$1" in
    --levels) levels="$2"; shift 2 ;;
    --server-seconds) server_seconds="$2"; shift 2 ;;
    -h | --help) sed -n '2,7p' "$0" | cut -c3-; exit 0 ;;
    *) echo "tools/soak.sh: unknown argument '$1' (try --help)" >&2; exit 2 ;;
  esac
done
build=build/release
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT

# Peak resident memory (KB) of a headless bot run of N levels, with a data folder of its own.
peak_of_levels() {
  local count="$1" data="$scratch/data-$1"
  mkdir -p "$data"
  /usr/bin/time -f '%M' -o "$scratch/peak-$count" "$build/tarvolo" --headless --autoplay --levels "$count" \
    --frames 100000000 --data-dir "$data" >"$scratch/summary-$count.json" 2>"$scratch/log-$count"
  grep -q "\"stopped\":\"$count levels have ended\"" "$scratch/summary-$count.json" || {
    echo "soak: the bot did not play $count levels: $(cat "$scratch/summary-$count.json")" >&2
    return 1
  }
  cat "$scratch/peak-$count"
}

short="$(peak_of_levels $((levels / 10)))"
long="$(peak_of_levels "$levels")"
echo "soak: peak memory of $((levels / 10)) levels ${short} KB, of $levels levels ${long} KB" \
  "(ratio $(awk -v a="$long" -v b="$short" 'BEGIN { printf "%.3f", a / b }'), at most 1.25)"
if [ $((long * 100)) -gt $((short * 125)) ]; then
  echo "soak: memory grows with the levels played" >&2
  exit 1
fi

"$build/room_server_soak" --duels 200 --seconds "$server_seconds"
