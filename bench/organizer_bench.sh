#!/usr/bin/env bash
# The organizer on a folder of many harvested pictures (10,000 by default):
# list, thumbnails of a screen and the window's longest stall meanwhile, and
# the duplicate search against fdupes, on a virtual X display.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build build -j2 --target bench_organizer >/dev/null
Xvfb :96 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
XPID=$!
trap 'kill $XPID 2>/dev/null || true' EXIT
sleep 1
DISPLAY=:96 QT_QPA_PLATFORM=xcb build/bin/bench_organizer "${1:-10000}" "$(command -v fdupes)"
