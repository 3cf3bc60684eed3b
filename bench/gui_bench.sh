#!/usr/bin/env bash
# The desktop program's scan (log listed in the window) against the same scan
# by trovex-cli, on the corpus of real executables, in one run; the window
# runs on a virtual X display.
set -euo pipefail
cd "$(dirname "$0")/.."
[ -d build/bench-corpus ] || bash bench/corpus.sh >/dev/null
cmake --build build -j2 --target bench_gui trovex-cli >/dev/null
echo "corpus: $(ls build/bench-corpus | wc -l) files, $(du -sh build/bench-corpus | cut -f1)"
Xvfb :98 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
XPID=$!
trap 'kill $XPID 2>/dev/null || true' EXIT
sleep 1
DISPLAY=:98 QT_QPA_PLATFORM=xcb build/bin/bench_gui build/bench-corpus build/bin/trovex-cli "${1:-2}"
