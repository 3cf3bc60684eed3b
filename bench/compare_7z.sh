#!/usr/bin/env bash
# Bitmaps, icons and cursors of real executables: Trovex against 7-Zip.
#
# Runs `trovex-cli grab` (bitmaps, icons and cursors only, no size limits,
# ShowMsgs and LogFile off) and 7-Zip's PE handler (`7z x`, which writes the
# .rsrc items as files under .rsrc/<TYPE>/<name>) over the same folder of
# executables, then prints per kind:
#   - how many files each wrote,
#   - how many of 7-Zip's items Trovex wrote too, from the same executable
#     (same image bytes after the file header each tool puts in front; Trovex
#     runs with one output folder per scanned file, so nothing is replaced),
# the time of both runs, and whether standard readers open every file Trovex
# wrote (icotool -l for icons and cursors, ImageMagick's identify for
# bitmaps). Exits 1 when an item of 7-Zip's is missing or a reader refuses a
# file.
#
# Usage: bench/compare_7z.sh [FOLDER]   (default: build/bench-corpus, gathered
# by bench/corpus.sh when missing)
set -euo pipefail
cd "$(dirname "$0")/.."
corpus=${1:-build/bench-corpus}
[ -d "$corpus" ] || bash bench/corpus.sh >/dev/null
corpus=$(realpath "$corpus")
sevenzip=$(command -v 7z || command -v 7zz || true)
[ -n "$sevenzip" ] || { echo "7-Zip (7z or 7zz) is not installed" >&2; exit 2; }
cmake --build build -j2 --target trovex-cli >/dev/null

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/trovex" "$work/7z"

cat >"$work/trovex/Trovex.INI" <<'INI'
[Config]
ExtDefs=*.*
SrchBMP=1
SrchICO=1
SrchCUR=1
SrchAVI=0
SrchJPG=0
SrchWAV=0
SrchHTM=0
SrchEXE=0
SrchTXT=0
SrchTLB=0
SrchFont=0
SrchDlg=0
SrchMenu=0
SrchRCData=0
BigBmpLogic=0
MaxX=0
MaxY=0
NoDupes=0
DirMode=2
ShowMsgs=0
LogFile=0
INI

now() { date +%s.%N; }

t0=$(now)
TROVEX_HOME="$work/trovex" build/bin/trovex-cli grab --ini "$work/trovex/Trovex.INI" --dir "$corpus" --yes \
  >"$work/trovex.out" 2>&1
t1=$(now)
for f in "$corpus"/*; do
  [ -f "$f" ] || continue
  "$sevenzip" x -y -o"$work/7z/$(basename "$f")" "$f" >/dev/null 2>&1 || true
done
t2=$(now)

# The image bytes of a file, without the header its writer put in front:
# 14 bytes of a .BMP, 22 of a single-image .ICO or .CUR; a raw cursor
# resource starts with its 4-byte hot spot.
payload() {
  local f=$1 kind=$2 magic
  magic=$(head -c 4 "$f" | od -An -tx1 | tr -d ' \n')
  case "$kind:$magic" in
    bitmaps:424d*) tail -c +15 "$f" ;;
    icons:00000100 | cursors:00000200) tail -c +23 "$f" ;;
    cursors:*) tail -c +5 "$f" ;;
    *) cat "$f" ;;
  esac | sha256sum | cut -d' ' -f1
}

declare -A have
missing_total=0
rows=()
for kind in bitmaps icons cursors; do
  case $kind in
    bitmaps) dir=Bitmaps type=BITMAP ;;
    icons) dir=Icons type=ICON ;;
    cursors) dir=Cursors type=CURSOR ;;
  esac
  n_trovex=0
  # Trovex's files lie in Drv/<path of the executable>/; 7-Zip's in
  # <executable>/.rsrc/[<language>/]<TYPE>/.
  while IFS= read -r -d '' f; do
    source=$(basename "$(dirname "$f")")
    have["$kind:$source:$(payload "$f" $kind)"]=1
    n_trovex=$((n_trovex + 1))
  done < <(find "$work/trovex/$dir" -type f -print0 2>/dev/null)
  n_7z=0 found=0
  while IFS= read -r -d '' f; do
    n_7z=$((n_7z + 1))
    source=${f#"$work/7z/"}
    source=${source%%/*}
    if [ -n "${have["$kind:$source:$(payload "$f" $kind)"]+x}" ]; then
      found=$((found + 1))
    else
      echo "not written by Trovex: ${f#"$work/7z/"}" >&2
    fi
  done < <(find "$work/7z" -path "*/.rsrc/*" -path "*/$type/*" -type f -print0)
  missing_total=$((missing_total + n_7z - found))
  rows+=("$(printf '%-8s %7d %7d %10s' "$kind" "$n_7z" "$n_trovex" "$found/$n_7z")")
done

# Standard readers on every file Trovex wrote.
ico_files=0 ico_bad=0 bmp_files=0 bmp_bad=0
while IFS= read -r -d '' f; do
  ico_files=$((ico_files + 1))
  if ! out=$(icotool -l "$f" 2>&1) || [ -z "$out" ] || grep -qi 'error\|warning' <<<"$out"; then
    ico_bad=$((ico_bad + 1))
    echo "icotool refuses ${f#"$work/trovex/"}: $out" >&2
  fi
done < <(find "$work/trovex/Icons" "$work/trovex/Cursors" -type f -print0 2>/dev/null)
while IFS= read -r -d '' f; do
  bmp_files=$((bmp_files + 1))
  if ! identify "$f" >/dev/null 2>&1; then
    bmp_bad=$((bmp_bad + 1))
    echo "identify refuses ${f#"$work/trovex/"}" >&2
  fi
done < <(find "$work/trovex/Bitmaps" -type f -print0 2>/dev/null)

echo "== bitmaps, icons and cursors of $(find "$corpus" -maxdepth 1 -type f | wc -l) files in $corpus"
printf '%-8s %7s %7s %10s\n' kind 7-Zip Trovex "7-Zip's also in Trovex"
printf '%s\n' "${rows[@]}"
awk -v a="$t0" -v b="$t1" -v c="$t2" 'BEGIN { printf "time     %6.2fs %6.2fs\n", c - b, b - a }'
echo "icotool -l: $ico_files files, $ico_bad refused; identify: $bmp_files files, $bmp_bad refused"
grep -E '^(Bitmaps|Cursors|Icons):' "$work/trovex.out" | tr -s '\t' ' ' | sed 's/^/trovex summary: /'
[ "$missing_total" -eq 0 ] && [ "$ico_bad" -eq 0 ] && [ "$bmp_bad" -eq 0 ]
