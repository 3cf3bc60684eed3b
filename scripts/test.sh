#!/usr/bin/env bash
# Builds everything and runs every test: a short run of each fuzz target
# (clang, sanitizers on), the engine's suites built with AddressSanitizer and
# UndefinedBehaviorSanitizer, then the CTest suites, whose summary line ends
# the output. TROVEX_BUILD_DIR names the build folder (default build/);
# TROVEX_SKIP_FUZZ=1 and TROVEX_SKIP_SANITIZE=1 leave those steps out.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${TROVEX_BUILD_DIR:-build}
bash scripts/build.sh "$dir"

if [ "${TROVEX_SKIP_FUZZ:-0}" != 1 ]; then
  bash scripts/fuzz.sh smoke
fi
if [ "${TROVEX_SKIP_SANITIZE:-0}" != 1 ]; then
  bash scripts/sanitize.sh
fi

cd "$dir"
# A build without tests is a failure, not a pass.
ctest -j2 --output-on-failure --no-tests=error
