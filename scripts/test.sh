#!/usr/bin/env bash
# Builds everything and runs every test: a short run of each fuzz target
# (clang, sanitizers on), then the CTest suites, whose summary line ends the
# output.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh

if [ "${TROVEX_SKIP_FUZZ:-0}" != 1 ]; then
  bash scripts/fuzz.sh smoke
fi

cd build
ctest -j2 --output-on-failure
