#!/usr/bin/env bash
# Gathers a folder of clips for the media benchmark in build/bench-clips/:
#   wine/      the animations a scan digs out of Wine's shell32.dll and
#              comctl32.dll (Debian's libwine package, downloaded and
#              unpacked into the build folder, never installed)
#   specimo/   the sample program's RLE8 clip
#   generated/ clips in each codec of the era, written by FFmpeg's tool
#              (Video-1, Cinepak, raw 8-bit, QuickTime RLE, MPEG-1)
#   long/      1000 frames of 320 x 240 in three of them, where decoding
#              outweighs starting the programs
set -euo pipefail
cd "$(dirname "$0")/.."
out=build/bench-clips
rm -rf "$out"
mkdir -p "$out/wine" "$out/specimo" "$out/generated" "$out/long"
cmake --build build -j2 --target trovex-cli >/dev/null

# Wine's libraries, unpacked from the package file.
wine=build/bench-wine
if [ ! -d "$wine/root" ]; then
  mkdir -p "$wine"
  (cd "$wine" && apt-get download libwine >/dev/null 2>&1 && dpkg-deb -x libwine_*.deb root && rm -f libwine_*.deb)
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
{
  echo "[Config]"
  echo "HideWarn=1"; echo "ShowMsgs=0"; echo "LogFile=0"; echo "Cleanup=0"; echo "ExtDefs=*.*"
  for k in SrchBMP SrchICO SrchCUR SrchJPG SrchWAV SrchHTM SrchEXE SrchTXT SrchTLB SrchString SrchRCData \
           SrchFont SrchDlg SrchMenu Ico2Bmp BigBmpLogic SrchDisabled; do echo "$k=0"; done
  echo "SrchAVI=1"
  for k in BmpDir IcoDir CurDir AVIDir JPGDir WAVDir HTMDir EXEDir TXTDir TLBDir StringDir RCDataDir FontDir \
           DlgDir MenuDir IcoBmpDir BigBMPDir DisabledDir; do echo "$k=$work/out/$k"; done
} > "$work/grab.ini"
while IFS= read -r -d '' dll; do
  TROVEX_HOME="$work/" build/bin/trovex-cli grab --ini "$work/grab.ini" --yes --file "$dll" >/dev/null 2>&1 || true
  for f in "$work"/out/AVIDir/*; do
    [ -f "$f" ] && mv "$f" "$out/wine/$(basename "$dll" .dll)-$(basename "$f")"
  done
done < <(find "$wine/root" \( -iname shell32.dll -o -iname comctl32.dll \) -print0)

[ -f build/sample/media/video1.avi ] && cp build/sample/media/video1.avi "$out/specimo/"

# FFmpeg's test picture in each codec (MPEG-1 needs one of its own frame
# rates).
gen() {  # gen FOLDER/FILE SIZE RATE FRAMES ARGS...
  local file=$1 size=$2 rate=$3 frames=$4
  shift 4
  ffmpeg -nostdin -v error -y -f lavfi -i "testsrc=size=$size:rate=$rate" -frames:v "$frames" "$@" "$out/$file"
}
gen generated/video1.avi 160x120 15 300 -c:v msvideo1 -pix_fmt rgb555le
gen generated/cinepak.avi 160x120 15 300 -c:v cinepak
gen generated/raw8.avi 160x120 15 300 -c:v rawvideo -pix_fmt pal8
gen generated/qtrle.mov 160x120 15 300 -c:v qtrle
gen generated/mpeg1.mpg 160x120 25 500 -c:v mpeg1video -bf 2
gen long/video1.avi 320x240 25 1000 -c:v msvideo1 -pix_fmt rgb555le
gen long/qtrle.mov 320x240 25 1000 -c:v qtrle
gen long/mpeg1.mpg 320x240 25 1000 -c:v mpeg1video -bf 2
echo "$(find "$out" -type f | wc -l) clips in $out ($(du -sh "$out" | cut -f1))"
