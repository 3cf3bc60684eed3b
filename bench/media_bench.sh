#!/usr/bin/env bash
# Decoding every frame of every clip in build/bench-clips/ (bench/clips.sh):
# Trovex's media layer (bench_media) against FFmpeg's own tool
# (ffmpeg -i CLIP -f null -), one process per clip for both, in the same
# run. Per folder and in all: the wall time and the processor time (user +
# system, which a busy shared machine disturbs less), each the best of
# three rounds, with the ratios. Then the peak memory of decoding a clip of
# 300 and of 3000 frames.
set -euo pipefail
cd "$(dirname "$0")/.."
[ -d build/bench-clips ] || bash bench/clips.sh
cmake --build build -j2 --target bench_media >/dev/null
clips=build/bench-clips
rounds=${1:-3}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

run_loop() {  # run_loop trovex|ffmpeg FILES... -> "wall cpu" in seconds
  local tool=$1 wall=0 cpu=0
  shift
  for f in "$@"; do
    if [ "$tool" = trovex ]; then
      /usr/bin/time -f "%e %U %S" -o "$work/t" build/bin/bench_media "$f" >/dev/null
    else
      /usr/bin/time -f "%e %U %S" -o "$work/t" ffmpeg -nostdin -v error -i "$f" -f null - </dev/null
    fi
    read -r e u s < "$work/t"
    wall=$(echo "$wall + $e" | bc); cpu=$(echo "$cpu + $u + $s" | bc)
  done
  echo "$wall $cpu"
}
best() {  # best trovex|ffmpeg FILES... -> "wall cpu", each the least of the rounds
  local bw="" bc="" w c
  for _ in $(seq "$rounds"); do
    read -r w c < <(run_loop "$@")
    if [ -z "$bw" ] || [ "$(echo "$w < $bw" | bc)" = 1 ]; then bw=$w; fi
    if [ -z "$bc" ] || [ "$(echo "$c < $bc" | bc)" = 1 ]; then bc=$c; fi
  done
  echo "$bw $bc"
}
ratio() { echo "scale=2; $1 / $2" | bc; }

cat "$clips"/*/* >/dev/null
printf "%-10s %5s %6s | %9s %9s %5s | %9s %9s %5s\n" folder clips frames "ffmpeg s" "trovex s" ratio \
  "ffmpeg cpu" "trovex cpu" ratio
sum_fw=0; sum_tw=0; sum_fc=0; sum_tc=0; all_n=0; all_frames=0
for dir in "$clips"/*/; do
  files=("$dir"*)
  [ -e "${files[0]}" ] || continue
  frames=$(build/bin/bench_media "${files[@]}" | awk -F'\t' '{split($2, a, " "); s += a[1]} END {print s + 0}')
  read -r fw fc < <(best ffmpeg "${files[@]}")
  read -r tw tc < <(best trovex "${files[@]}")
  printf "%-10s %5d %6d | %9.2f %9.2f %5.2f | %9.2f %9.2f %5.2f\n" "$(basename "$dir")" ${#files[@]} "$frames" \
    "$fw" "$tw" "$(ratio "$tw" "$fw")" "$fc" "$tc" "$(ratio "$tc" "$fc")"
  sum_fw=$(echo "$sum_fw + $fw" | bc); sum_tw=$(echo "$sum_tw + $tw" | bc)
  sum_fc=$(echo "$sum_fc + $fc" | bc); sum_tc=$(echo "$sum_tc + $tc" | bc)
  all_n=$((all_n + ${#files[@]})); all_frames=$((all_frames + frames))
done
printf "%-10s %5d %6d | %9.2f %9.2f %5.2f | %9.2f %9.2f %5.2f\n" all "$all_n" "$all_frames" "$sum_fw" "$sum_tw" \
  "$(ratio "$sum_tw" "$sum_fw")" "$sum_fc" "$sum_tc" "$(ratio "$sum_tc" "$sum_fc")"

# Memory flat in the number of frames: the same clip ten times as long.
for frames in 300 3000; do
  ffmpeg -nostdin -v error -y -f lavfi -i testsrc=size=320x240:rate=25 -frames:v $frames -c:v msvideo1 \
    -pix_fmt rgb555le "$work/$frames.avi"
  /usr/bin/time -f %M -o "$work/rss" build/bin/bench_media "$work/$frames.avi" >/dev/null
  echo "peak memory decoding $frames frames of 320x240 Video-1: $(cat "$work/rss") KB"
done
