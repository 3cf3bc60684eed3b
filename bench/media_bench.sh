#!/usr/bin/env bash
# Decoding every frame of every clip in build/bench-clips/ (bench/clips.sh):
# Trovex's media layer (bench_media) against FFmpeg's own tool
# (ffmpeg -i CLIP -f null -), one process per clip for both, in the same
# run; the best of three rounds of each, per folder and in all, with the
# ratio. Then the peak memory of decoding a clip of 300 and of 3000 frames.
set -euo pipefail
cd "$(dirname "$0")/.."
[ -d build/bench-clips ] || bash bench/clips.sh
cmake --build build -j2 --target bench_media >/dev/null
clips=build/bench-clips
rounds=${1:-3}

now() { date +%s.%N; }
time_loop() {  # time_loop trovex|ffmpeg FILES... -> seconds
  local tool=$1 t0 t1
  shift
  t0=$(now)
  for f in "$@"; do
    if [ "$tool" = trovex ]; then build/bin/bench_media "$f" >/dev/null
    else ffmpeg -nostdin -v error -i "$f" -f null - </dev/null; fi
  done
  t1=$(now)
  echo "$t1 - $t0" | bc
}
best() {  # best trovex|ffmpeg FILES...
  local b="" t
  for _ in $(seq "$rounds"); do
    t=$(time_loop "$@")
    if [ -z "$b" ] || [ "$(echo "$t < $b" | bc)" = 1 ]; then b=$t; fi
  done
  echo "$b"
}

cat "$clips"/*/* >/dev/null
printf "%-12s %6s %8s %10s %10s %6s\n" folder clips frames "ffmpeg s" "trovex s" ratio
all_f=0; all_t=0; all_n=0; all_frames=0
for dir in "$clips"/*/; do
  files=("$dir"*)
  [ -e "${files[0]}" ] || continue
  frames=$(build/bin/bench_media "${files[@]}" | awk -F'\t' '{split($2, a, " "); s += a[1]} END {print s + 0}')
  f=$(best ffmpeg "${files[@]}")
  t=$(best trovex "${files[@]}")
  printf "%-12s %6d %8d %10.3f %10.3f %6.2f\n" "$(basename "$dir")" ${#files[@]} "$frames" "$f" "$t" "$(echo "$t / $f" | bc -l)"
  all_f=$(echo "$all_f + $f" | bc); all_t=$(echo "$all_t + $t" | bc)
  all_n=$((all_n + ${#files[@]})); all_frames=$((all_frames + frames))
done
printf "%-12s %6d %8d %10.3f %10.3f %6.2f\n" all "$all_n" "$all_frames" "$all_f" "$all_t" "$(echo "$all_t / $all_f" | bc -l)"

# Memory flat in the number of frames: the same clip ten times as long.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for frames in 300 3000; do
  ffmpeg -nostdin -v error -y -f lavfi -i testsrc=size=320x240:rate=25 -frames:v $frames -c:v msvideo1 \
    -pix_fmt rgb555le "$work/$frames.avi"
  /usr/bin/time -f %M -o "$work/rss" build/bin/bench_media "$work/$frames.avi" >/dev/null
  echo "peak memory decoding $frames frames of 320x240 Video-1: $(cat "$work/rss") KB"
done
