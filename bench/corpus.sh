#!/usr/bin/env bash
# Gathers a folder of real Windows executables from Debian packages (NSIS
# stubs, plug-ins and UIs, Python launchers, Wine's NE fonts, mingw-w64's
# DLLs), plus any folders given as arguments, into build/bench-corpus/.
set -euo pipefail
cd "$(dirname "$0")/.."
out=build/bench-corpus
rm -rf "$out"
mkdir -p "$out"
n=0
add() {
  local f=$1
  [ -f "$f" ] || return 0
  # Only files that start like an executable.
  head -c 2 "$f" | LC_ALL=C grep -qa '^MZ' || return 0
  n=$((n + 1))
  cp "$f" "$out/$(printf '%04d' $n)-$(basename "$f")"
}
for f in /usr/share/nsis/Stubs/* /usr/share/nsis/Plugins/*/*.dll /usr/share/nsis/Contrib/UIs/*.exe \
         /usr/share/nsis/Contrib/Graphics/*/* \
         /usr/lib/python3/dist-packages/distlib/*.exe /usr/lib/python3/dist-packages/setuptools/*.exe \
         /usr/share/wine/fonts/*.fon /usr/lib/gcc/i686-w64-mingw32/*/*.dll \
         /usr/i686-w64-mingw32/lib/*.dll /usr/x86_64-w64-mingw32/lib/*.dll; do
  add "$f"
done
for dir in "$@"; do
  while IFS= read -r -d '' f; do add "$f"; done < <(find "$dir" -type f -print0)
done
echo "$n files in $out ($(du -sh "$out" | cut -f1))"
