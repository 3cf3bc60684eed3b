#!/usr/bin/env bash
# Takes the pictures of the help book (help/shots/) and the README
# (docs/trovex.png): Trovex on a virtual X display (Xvfb), scanning the
# sample program Specimo and a few Windows programs that Debian ships.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --build build -j2 --target trovex-shots specimo >/dev/null 2>&1 || cmake --build build -j2 --target trovex-shots
work=$(mktemp -d)
XPID=
cleanup() {
  [ -n "$XPID" ] && kill "$XPID" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/home" "$work/scan" "$work/shots"
for f in build/bin/Specimo.EXE /usr/share/nsis/Contrib/UIs/modern.exe /usr/lib/python3/dist-packages/distlib/w32.exe; do
  [ -f "$f" ] && cp "$f" "$work/scan/"
done
{
  echo "[Config]"
  echo "HideWarn=1"; echo "ShowMsgs=1"; echo "LogFile=0"; echo "ExtDefs=*.EXE;*.DLL"
  for k in SrchBMP SrchICO SrchCUR SrchAVI SrchJPG SrchWAV SrchHTM SrchEXE SrchTXT SrchTLB SrchString \
           SrchRCData SrchFont SrchDlg SrchMenu; do echo "$k=1"; done
  echo "[ExcludeFiles]"
  echo "Count=2"
  echo "File1=/home/ann/.wine/drive_c/windows/system32/oldsetup.dll"
  echo "File2=/home/ann/games/damaged.exe"
} > "$work/home/Trovex.INI"

Xvfb :97 -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
XPID=$!
sleep 1
DISPLAY=:97 QT_QPA_PLATFORM=xcb TROVEX_HOME="$work/home/" build/bin/trovex-shots "$work/shots" "$work/scan"
bash scripts/shots/news.sh "$work" :97
kill "$XPID"; wait "$XPID" 2>/dev/null || true; XPID=

mkdir -p help/shots docs
for name in main scan clip dirsel about splash update options-{1..9} browser browser-list browser-version \
            browser-form browser-hex browser-welcome browser-clip imgshow organizer organizer-thumbs organizer-clip \
            organizer-duplicates; do
  # Fewer colours keep the pictures small; the windows have few anyway.
  convert "$work/shots/$name.png" -strip -colors 256 "PNG8:help/shots/$name.png"
done
cp help/shots/scan.png docs/trovex.png
ls -l help/shots docs/trovex.png
