#!/usr/bin/env bash
# Builds the suites of the layers that read untrusted bytes (platform, the
# executable image model, settings and the scan engine) with AddressSanitizer
# and UndefinedBehaviorSanitizer into build-asan/, and runs them. Any report
# of either sanitizer fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=build-asan
suites=(platform exeimage settings grab)

cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTROVEX_SANITIZE=ON -DTROVEX_TESTS=ON \
  -DTROVEX_SAMPLE=OFF >/dev/null
targets=()
for s in "${suites[@]}"; do targets+=("${s}_tests"); done
cmake --build "$dir" -j2 --target "${targets[@]}" >/dev/null

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=0:halt_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
export QT_QPA_PLATFORM=offscreen
failed=0
for s in "${suites[@]}"; do
  log=$dir/${s}_tests.log
  if "$dir/bin/${s}_tests" --gtest_brief=1 >"$log" 2>&1; then
    echo "sanitize: ${s}_tests $(grep -E '^\[  PASSED  \]' "$log" | sed 's/\[  PASSED  \] //')"
  else
    echo "sanitize: ${s}_tests FAILED"
    tail -n 60 "$log"
    failed=1
  fi
done
exit $failed
