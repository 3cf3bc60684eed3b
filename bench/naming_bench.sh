#!/usr/bin/env bash
# A scan's cost against its work: grabs a folder of real executables once and
# the same folder three times over (hard links under other names, so every
# resource name comes back twice more), with every kind on, NoDupes off and
# on. In the same run wrestool (icoutils) writes the raw resources of the
# single folder, one call per file. Prints the wall and CPU times,
# time(3x)/time(1x), Trovex/wrestool and the peak resident memory of each
# scan.
#
# The corpus is bench/corpus.sh's, plus Wine's own PE libraries from Debian's
# libwine package (downloaded and unpacked into build/libwine once).
set -euo pipefail
cd "$(dirname "$0")/.."
command -v wrestool >/dev/null || { echo "wrestool (icoutils) is missing" >&2; exit 1; }

wine=build/libwine/x/usr/lib/x86_64-linux-gnu/wine/x86_64-windows
if [ ! -d "$wine" ]; then
  mkdir -p build/libwine
  (cd build/libwine && apt-get download libwine >/dev/null && dpkg-deb -x libwine_*.deb x)
fi
# The corpus is rebuilt when it lacks the Wine libraries (grab_bench.sh's
# corpus is the same script without them).
if ! ls build/bench-corpus 2>/dev/null | grep -q 'shell32.dll$'; then
  bash bench/corpus.sh "$wine" >/dev/null
fi
cmake --build build -j2 --target trovex-cli >/dev/null
corpus=$(realpath build/bench-corpus)

# Hard links need one file system: the work folder lives in the build tree.
work=$(mktemp -d -p build naming-bench.XXXXXX)
work=$(realpath "$work")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/once" "$work/thrice"
for f in "$corpus"/*; do
  b=$(basename "$f")
  ln "$f" "$work/once/$b"
  for copy in a b c; do ln "$f" "$work/thrice/$copy-$b"; done
done

ini() {  # ini FILE NODUPES
  {
    echo "[Config]"
    echo "HideWarn=1"; echo "ShowMsgs=0"; echo "LogFile=0"; echo "Cleanup=0"; echo "SaveFrmBmp=0"
    echo "NoDupes=$2"
    for k in SrchBMP SrchICO SrchCUR SrchAVI SrchJPG SrchWAV SrchHTM SrchEXE SrchTXT SrchTLB SrchString \
             SrchRCData SrchFont SrchDlg SrchMenu Ico2Bmp BigBmpLogic SrchDisabled SrchVersion; do echo "$k=1"; done
    for k in BmpDir IcoDir CurDir AVIDir JPGDir WAVDir HTMDir EXEDir TXTDir TLBDir StringDir RCDataDir FontDir \
             DlgDir MenuDir IcoBmpDir BigBMPDir DisabledDir; do echo "$k=$work/out/$k"; done
    echo "ExtDefs=*.*"
  } > "$1"
}

now() { date +%s.%N; }

# trovex_run DIR NODUPES: prints "wall-seconds cpu-seconds peakKB files"
trovex_run() {
  rm -rf "$work/out"
  sync  # the last run's writes are not charged to this one
  ini "$work/t.ini" "$2"
  local t0 t1
  t0=$(now)
  TROVEX_HOME="$work/" /usr/bin/time -f '%M %U %S' -o "$work/time" \
    build/bin/trovex-cli grab --ini "$work/t.ini" --dir "$1" >/dev/null 2>&1
  t1=$(now)
  read -r kb user sys < "$work/time"
  echo "$(echo "$t1 - $t0" | bc) $(echo "$user + $sys" | bc) $kb $(find "$work/out" -type f | wc -l)"
}

# wrestool_run: prints "wall-seconds cpu-seconds files"
wrestool_run() {
  rm -rf "$work/wr"
  mkdir -p "$work/wr"
  sync
  local t0 t1
  t0=$(now)
  /usr/bin/time -f '%U %S' -o "$work/time" bash -c '
    for f in "$1"/*; do wrestool -x --raw -o "$2" "$f" >/dev/null 2>&1 || true; done' _ "$work/once" "$work/wr"
  t1=$(now)
  read -r user sys < "$work/time"
  echo "$(echo "$t1 - $t0" | bc) $(echo "$user + $sys" | bc) $(find "$work/wr" -type f | wc -l)"
}

min() { echo "if ($1 < $2) $1 else $2" | bc; }
ratio() { echo "$1 / $2" | bc -l; }

echo "corpus: $(ls "$corpus" | wc -l) files, $(du -shL "$corpus" | cut -f1); 3x: $(ls "$work/thrice" | wc -l) names"
echo "(wall time on a shared machine depends on its load; the CPU time, user + system, much less)"
cat "$corpus"/* >/dev/null  # warm the page cache
read -r w_a wc_a w_files < <(wrestool_run)
declare -A t c rss out
for nd in 0 1; do
  for set in once thrice; do
    read -r t[$nd$set] c[$nd$set] rss[$nd$set] out[$nd$set] < <(trovex_run "$work/$set" "$nd")
  done
done
read -r w_b wc_b _ < <(wrestool_run)
w=$(min "$w_a" "$w_b")
wc=$(min "$wc_a" "$wc_b")

printf 'wrestool -x --raw, per file, single folder: %.2f s wall, %.2f s CPU, %s files\n' "$w" "$wc" "$w_files"
printf '%-24s %21s %21s\n' "Trovex" "NoDupes off" "NoDupes on"
printf '%-24s %21s %21s\n' "" "wall     CPU" "wall     CPU"
for set in once thrice; do
  label="time 1x"; [ $set = thrice ] && label="time 3x"
  printf '%-24s %9.2f s %7.2f s %9.2f s %7.2f s\n' "$label" \
    "${t[0$set]}" "${c[0$set]}" "${t[1$set]}" "${c[1$set]}"
done
printf '%-24s %11.2f %9.2f %11.2f %9.2f\n' "time(3x)/time(1x)" \
  "$(ratio "${t[0thrice]}" "${t[0once]}")" "$(ratio "${c[0thrice]}" "${c[0once]}")" \
  "$(ratio "${t[1thrice]}" "${t[1once]}")" "$(ratio "${c[1thrice]}" "${c[1once]}")"
printf '%-24s %11.2f %9.2f %11.2f %9.2f\n' "Trovex 1x / wrestool" \
  "$(ratio "${t[0once]}" "$w")" "$(ratio "${c[0once]}" "$wc")" \
  "$(ratio "${t[1once]}" "$w")" "$(ratio "${c[1once]}" "$wc")"
printf '%-24s %18d KB %18d KB\n' "peak memory 1x" "${rss[0once]}" "${rss[1once]}"
printf '%-24s %18d KB %18d KB\n' "peak memory 3x" "${rss[0thrice]}" "${rss[1thrice]}"
printf '%-24s %21.3f %21.3f\n' "memory(3x)/memory(1x)" \
  "$(ratio "${rss[0thrice]}" "${rss[0once]}")" "$(ratio "${rss[1thrice]}" "${rss[1once]}")"
printf '%-24s %21d %21d\n' "files written 1x" "${out[0once]}" "${out[1once]}"
printf '%-24s %21d %21d\n' "files written 3x" "${out[0thrice]}" "${out[1thrice]}"
