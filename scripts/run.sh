#!/usr/bin/env bash
# Builds Trovex and runs it: prints the object tree of the given executable
# (by default a Windows launcher that Debian's python3-distlib ships).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
target=${1:-/usr/lib/python3/dist-packages/distlib/w32.exe}
exec build/bin/trovex-cli dump "$target"
