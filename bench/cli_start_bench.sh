#!/usr/bin/env bash
# How fast trovex-cli starts on a small file, against wrestool -l (icoutils)
# on the same file: each command runs many times in a row and the mean wall
# time of one run is compared with wrestool's. A command-line tool should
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

now() { date +%s%N; }
# mean_ms COMMAND...: the mean wall time of one run in milliseconds.
mean_ms() {
  "$@" >/dev/null 2>&1 || true  # warm the page cache
  local t0 t1
  t0=$(now)
  for ((i = 0; i < runs; i++)); do "$@" >/dev/null 2>&1 || true; done
  t1=$(now)
  echo "scale=3; ($t1 - $t0) / $runs / 1000000" | bc
}

compare() {  # compare LABEL FILE TROVEX-ARGS...
  local label=$1 file=$2
  shift 2
  local peer mine
  peer=$(mean_ms wrestool -l "$file")
  mine=$(mean_ms "$cli" "$@")
  printf '%-10s %8s ms   wrestool -l %8s ms   ratio %s\n' "$label" "$mine" "$peer" \
    "$(echo "scale=2; $mine / $peer" | bc)"
}

echo "file: $small ($(stat -c %s "$small") bytes), $runs runs each"
compare dump "$small" dump "$small"
[ -n "$form" ] && compare formtext "$form" formtext "$form"
if "$cli" --help 2>&1 | grep -q '^  hexdump'; then compare hexdump "$small" hexdump "$small"; fi
if "$cli" --help 2>&1 | grep -q '^  view'; then compare view "$small" view "$small" "$item"; fi
