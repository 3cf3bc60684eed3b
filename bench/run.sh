#!/usr/bin/env bash
# Runs the benchmarks on the corpus of real executables.
set -euo pipefail
cd "$(dirname "$0")/.."
bash bench/corpus.sh "$@"
cmake --build build -j2 --target bench_exeimage >/dev/null
echo "== image model: open and walk every file vs. cat"
build/bin/bench_exeimage build/bench-corpus 5
echo "== hex dump of 100 MiB: trovex-cli vs. xxd, and the browser's hex view"
bash bench/hexdump_bench.sh
echo "== desktop program vs. trovex-cli, the log shown in the window"
bash bench/gui_bench.sh
echo "== trovex-cli's start on a small file vs. wrestool -l"
bash bench/cli_start_bench.sh
echo "== the organizer on 10,000 pictures; duplicates vs. fdupes"
bash bench/organizer_bench.sh
echo "== news options dialog: a generated list of 1,000,000 groups"
cmake --build build -j2 --target bench_grouplist >/dev/null
build/bin/bench_grouplist
