#!/usr/bin/env bash
# Builds the libFuzzer targets with clang (ASan + UBSan) into build-fuzz/ and
# runs them. An input that crashes a target is kept under fuzz/findings/.
#   scripts/fuzz.sh smoke           each target for a short while (CI)
#   scripts/fuzz.sh TARGET SECONDS  one target for as long as asked
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-smoke}

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTROVEX_FUZZ=ON -DTROVEX_SANITIZE=ON -DTROVEX_TESTS=OFF -DTROVEX_SAMPLE=OFF >/dev/null
cmake --build build-fuzz -j2 --target fuzz_all >/dev/null

run_target() {
  local target=$1 seconds=$2
  local corpus=build-fuzz/corpus/$target
  mkdir -p "$corpus"
  # Seeds: the checked-in ones and the files the seeding script names.
  local seeds=()
  [ -d "fuzz/seeds/$target" ] && seeds+=("fuzz/seeds/$target")
  if [ "$target" = fuzz_pictures ]; then
    # Small pictures of every format, made by our own encoders.
    local pictures=build-fuzz/seeds-pictures
    mkdir -p "$pictures"
    build-fuzz/bin/picture_seeds "$pictures"
    seeds+=("$pictures")
  fi
  if [ "$target" = fuzz_exeimage ]; then
    # Real executables from Debian packages, as far as they are installed.
    local real=build-fuzz/seeds-real
    mkdir -p "$real"
    for f in /usr/lib/python3/dist-packages/distlib/w32.exe /usr/lib/python3/dist-packages/distlib/t64.exe \
             /usr/share/nsis/Stubs/zlib-x86-unicode /usr/share/nsis/Contrib/UIs/modern.exe \
             /usr/share/nsis/Contrib/UIs/default.exe /usr/share/wine/fonts/coure.fon \
             /usr/share/wine/fonts/sserife.fon; do
      [ -f "$f" ] && cp "$f" "$real/"
    done
    seeds+=("$real")
  fi
  echo "fuzz: $target for ${seconds}s"
  mkdir -p fuzz/findings
  build-fuzz/bin/$target -max_total_time="$seconds" -rss_limit_mb=2048 -max_len=1048576 \
    -artifact_prefix="fuzz/findings/$target-" -print_final_stats=1 "$corpus" "${seeds[@]}" \
    2>build-fuzz/$target.log || {
      tail -n 60 build-fuzz/$target.log; echo "fuzz: $target failed; the input is in fuzz/findings/" >&2; return 1; }
  grep -E 'stat::number_of_executed_units|stat::peak_rss_mb' build-fuzz/$target.log | tr '\n' ' '
  echo
}

if [ "$mode" = smoke ]; then
  targets=$(ls build-fuzz/bin | grep '^fuzz_' | grep -v '^fuzz_all$' || true)
  n=$(echo "$targets" | wc -w)
  if [ "$n" -eq 0 ]; then
    echo "fuzz: no fuzz target was built" >&2
    exit 1
  fi
  per=$(( 60 / n )); [ $per -ge 10 ] || per=10
  for t in $targets; do run_target "$t" "$per"; done
else
  run_target "$mode" "${2:-60}"
fi
