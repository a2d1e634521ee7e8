#!/usr/bin/env bash
# Builds Tarvolo (release) and starts it; every argument goes on to the game:
#   tools/play.sh
#   tools/play.sh --headless --frames 120 --seed 3
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# The build talks on stderr: stdout is the game's (a headless run prints its JSON there).
(
  cd "$root"
  bash tools/install-deps.sh
  cmake --preset release
  cmake --build --preset release --target tarvolo -j "$(nproc)"
) >&2

# Started from the caller's folder, so a relative --data-dir means what the caller meant.
exec "$root/build/release/tarvolo" "$@"
