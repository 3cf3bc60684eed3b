#!/usr/bin/env bash
# Configures and builds Trovex, its tests and the Windows sample into a build
# folder (build/ unless named; binaries in FOLDER/bin/).
#   scripts/build.sh [FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
bash scripts/deps.sh
# A folder configured before keeps its generator (CMake refuses to switch);
# a new one gets Ninja.
generator=Ninja
if [ -f "$dir/CMakeCache.txt" ]; then
  configured=$(sed -n 's/^CMAKE_GENERATOR:INTERNAL=//p' "$dir/CMakeCache.txt")
  [ -n "$configured" ] && generator=$configured
fi
cmake -S . -B "$dir" -G "$generator" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTROVEX_TESTS=ON -DTROVEX_SAMPLE=ON >/dev/null
cmake --build "$dir" -j2
