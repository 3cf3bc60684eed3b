#!/usr/bin/env bash
# The hex dump of a 100 MiB file: trovex-cli hexdump against xxd (the peer)
# in one run, then the browser's hex view on the same bytes.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build build -j2 --target trovex-cli bench_hexview >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
head -c $((100 * 1024 * 1024)) /dev/urandom > "$work/big.bin"
cat "$work/big.bin" > /dev/null
# Nanoseconds a command takes, its output thrown away.
nanos() { local s; s=$(date +%s%N); "$@" > /dev/null; echo $(( $(date +%s%N) - s )); }
peer=$(nanos xxd "$work/big.bin")
ours=$(nanos build/bin/trovex-cli hexdump "$work/big.bin")
awk -v p="$peer" -v o="$ours" 'BEGIN {
  printf "xxd:                %6.2f s\ntrovex-cli hexdump: %6.2f s   (ratio %.2f)\n", p / 1e9, o / 1e9, o / p }'
build/bin/bench_hexview "$work/big.bin"
