#!/usr/bin/env bash
# How fast trovex-cli starts on a small file, against wrestool -l (icoutils)
# on the same file: each command runs many times, taking turns with
# wrestool, and the mean wall time of one run is compared with wrestool's. A command-line tool should
# cost about what its peers cost (the aim: at most 1.5 times wrestool).
#
#   bash bench/cli_start_bench.sh [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
runs=${1:-200}
cmake --build build -j2 --target trovex-cli >/dev/null
command -v wrestool >/dev/null || { echo "wrestool (icoutils) is missing"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cli=build/bin/trovex-cli

# A small real executable, and the compiled form of the sample program.
# view decodes one of its icons, as the browser would.
small=/usr/lib/python3/dist-packages/distlib/w32.exe item="Icon/101/48 X 48 0 Colors"
[ -f "$small" ] || { small=build/bin/Specimo.EXE item="Icon/MAINICON/32 X 32 16 Colors"; }
form=
if [ -f build/bin/Specimo.EXE ]; then
  wrestool -x --raw -t10 -n TFORM1 build/bin/Specimo.EXE > "$work/form.dfm" 2>/dev/null && form="$work/form.dfm"
fi

# compare LABEL FILE TROVEX-ARGS...: the two commands take turns, so that
# the other work of a shared machine weighs on both alike; each total is
# the sum of its own runs.
compare() {
  local label=$1 file=$2
  shift 2
  # Microseconds since the epoch, read without starting a process.
  local peer=0 mine=0 t0 t1
  wrestool -l "$file" >/dev/null 2>&1 || true  # warm the page cache
  "$cli" "$@" >/dev/null 2>&1 || true
  for ((i = 0; i < runs; i++)); do
    t0=${EPOCHREALTIME/[.,]/}
    wrestool -l "$file" >/dev/null 2>&1 || true
    t1=${EPOCHREALTIME/[.,]/}
    peer=$((peer + t1 - t0))
    t0=${EPOCHREALTIME/[.,]/}
    "$cli" "$@" >/dev/null 2>&1 || true
    t1=${EPOCHREALTIME/[.,]/}
    mine=$((mine + t1 - t0))
  done
  printf '%-10s %8s ms   wrestool -l %8s ms   ratio %s\n' "$label" \
    "$(echo "scale=3; $mine / $runs / 1000" | bc)" "$(echo "scale=3; $peer / $runs / 1000" | bc)" \
    "$(echo "scale=2; $mine / $peer" | bc)"
}

echo "file: $small ($(stat -c %s "$small") bytes), $runs runs each"
compare dump "$small" dump "$small"
[ -n "$form" ] && compare formtext "$form" formtext "$form"
if "$cli" --help 2>&1 | grep -q '^  hexdump'; then compare hexdump "$small" hexdump "$small"; fi
if "$cli" --help 2>&1 | grep -q '^  view'; then compare view "$small" view "$small" "$item"; fi
