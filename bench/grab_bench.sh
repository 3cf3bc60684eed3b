#!/usr/bin/env bash
# Scans the corpus of real executables with every kind switched on and, in
# the same run, lets 7-Zip extract the same files one by one; prints both
# wall times and their ratio, with the log file off and on, and the peak
# resident memory of a scan of 100 files and of the whole corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
[ -d build/bench-corpus ] || bash bench/corpus.sh >/dev/null
cmake --build build -j2 --target trovex-cli >/dev/null
corpus=$(realpath build/bench-corpus)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

ini() {  # ini FILE LOGFILE
  {
    echo "[Config]"
    echo "HideWarn=1"; echo "ShowMsgs=0"; echo "LogFile=$2"; echo "Cleanup=0"
    for k in SrchBMP SrchICO SrchCUR SrchAVI SrchJPG SrchWAV SrchHTM SrchEXE SrchTXT SrchTLB SrchString \
             SrchRCData SrchFont SrchDlg SrchMenu Ico2Bmp BigBmpLogic SrchDisabled; do echo "$k=1"; done
    for k in BmpDir IcoDir CurDir AVIDir JPGDir WAVDir HTMDir EXEDir TXTDir TLBDir StringDir RCDataDir FontDir \
             DlgDir MenuDir IcoBmpDir BigBMPDir DisabledDir; do echo "$k=$work/out/$k"; done
    echo "ExtDefs=*.*"
  } > "$1"
}

now() { date +%s.%N; }
# Debian's 7zip package names its program 7zz; older ones 7z.
SEVENZIP=$(command -v 7zz || command -v 7z)

trovex_run() {  # trovex_run LOGFILE DIR -> seconds; peak RSS in $work/rss
  rm -rf "$work/out"
  ini "$work/t.ini" "$1"
  local t0 t1
  t0=$(now)
  TROVEX_HOME="$work/" /usr/bin/time -f %M -o "$work/rss" build/bin/trovex-cli grab --ini "$work/t.ini" --dir "$2" >/dev/null
  t1=$(now)
  echo "$t1 - $t0" | bc
}

sevenzip_run() {
  rm -rf "$work/7z"
  local t0 t1 n=0
  t0=$(now)
  for f in "$corpus"/*; do
    n=$((n + 1))
    "$SEVENZIP" x -y -bso0 -bsp0 -bse0 -o"$work/7z/$n" "$f" >/dev/null 2>&1 || true
  done
  t1=$(now)
  echo "$t1 - $t0" | bc
}

files=$(ls "$corpus" | wc -l)
echo "corpus: $files files, $(du -sh "$corpus" | cut -f1)"
# Warm the page cache for both.
cat "$corpus"/* > /dev/null
s7=$(sevenzip_run)
t_off=$(trovex_run 0 "$corpus")
rss_all=$(cat "$work/rss")
t_on=$(trovex_run 1 "$corpus")
s7b=$(sevenzip_run)
s7=$(echo "if ($s7b < $s7) $s7b else $s7" | bc)
printf '7-Zip (7z x per file):        %6.2f s\n' "$s7"
printf 'Trovex, log file off:         %6.2f s   7-Zip / Trovex = %.2f\n' "$t_off" "$(echo "$s7 / $t_off" | bc -l)"
printf 'Trovex, log file on:          %6.2f s   7-Zip / Trovex = %.2f\n' "$t_on" "$(echo "$s7 / $t_on" | bc -l)"
printf 'written by Trovex: %s files; by 7-Zip: %s files\n' \
  "$(find "$work/out" -type f 2>/dev/null | wc -l)" "$(find "$work/7z" -type f 2>/dev/null | wc -l)"

# Peak memory: the first 100 files against the whole corpus.
mkdir -p "$work/first100"
ls "$corpus" | head -n 100 | while read -r f; do ln -s "$corpus/$f" "$work/first100/$f"; done
trovex_run 0 "$work/first100" >/dev/null
rss_100=$(cat "$work/rss")
largest=$(ls -S "$corpus" | head -n 1)
printf 'peak resident memory: 100 files %d KB, all %s files %d KB (largest file %d KB)\n' \
  "$rss_100" "$files" "$rss_all" "$(( $(stat -c %s "$corpus/$largest") / 1024 ))"
