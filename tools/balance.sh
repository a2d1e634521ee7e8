#!/bin/sh
# Plays every player model over a range of levels and prints the balance table
# (tools/balance.sh --help lists the options). Build the release preset first.
exec python3 "$(dirname "$0")/balance.py" "$@"
