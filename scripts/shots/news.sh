#!/usr/bin/env bash
# The pictures of the newsgroup grabber's help page: a private INN server
# (scripts/inn.sh) gets two groups of fractal pictures, the grabber runs a
# real session against it on the X display given, and each of its tabs is
# pictured into help/shots/news-*.png, and the tabs of its options dialog
# after a refresh of the group list. Called by scripts/screenshots.sh.
#
#   news.sh WORKDIR DISPLAY
set -euo pipefail
cd "$(dirname "$0")/../.."
work=$1
display=$2
cmake --build build -j2 --target trovex-news-shots >/dev/null

# The news user must reach the instance inside the work folder.
chmod o+x "$work"
inn=$work/inn
port=$(/usr/bin/python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
bash scripts/inn.sh setup "$inn" "$port" >/dev/null
export INNCONF=$inn/etc/inn.conf
asnews=()
if [ "$(id -u)" -eq 0 ]; then asnews=(setpriv --reuid=news --regid=news --init-groups); fi
"${asnews[@]}" /usr/lib/news/bin/innd -f >"$inn/innd.out" 2>&1 &
INNPID=$!
stop_inn() {
  if [ -n "${INNPID:-}" ]; then
    "${asnews[@]}" /usr/lib/news/bin/ctlinnd -s shutdown done >/dev/null 2>&1 || kill "$INNPID" 2>/dev/null || true
    wait "$INNPID" 2>/dev/null || true
    INNPID=
  fi
}
trap stop_inn EXIT
for _ in $(seq 100); do
  (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null && break
  sleep 0.1
done

one=alt.binaries.pictures.fractals
two=alt.binaries.pictures.misc
for g in $one $two alt.binaries.pictures.cartoons comp.graphics.misc rec.photo.digital; do "${asnews[@]}" /usr/lib/news/bin/ctlinnd -s newgroup "$g" y; done
pics=$work/pics
mkdir -p "$pics"
for i in 1 2 3 4 5 6 7 8; do
  convert -seed "$i" -size 320x240 plasma:fractal -quality 85 "$pics/fractal$i.jpg"
done

# Posts each picture as a Base64 MIME article and prints its Message-ID.
post() {
  /usr/bin/python3 - "$port" "$@" <<'PY'
import base64, os, socket, sys, time
port, group = int(sys.argv[1]), sys.argv[2]
for path in sys.argv[3:]:
    name = os.path.basename(path)
    mid = "<%s.%d.%d@trovex.shots>" % (name, os.getpid(), time.time_ns())
    text = base64.b64encode(open(path, "rb").read()).decode()
    body = ["This is a multi-part message in MIME format.", "--=_b",
            "Content-Type: image/jpeg; name=\"%s\"" % name, "Content-Transfer-Encoding: base64",
            "Content-Disposition: attachment;", " filename=\"%s\"" % name, ""]
    body += [text[i:i + 76] for i in range(0, len(text), 76)] + ["", "--=_b--"]
    head = ["Path: trovex-shots", "From: Fractal Fan <fan@example.org>", "Newsgroups: " + group,
            "Subject: %s (320x240 JPEG)" % name, "Message-ID: " + mid,
            "Date: " + time.strftime("%a, %d %b %Y %H:%M:%S +0000", time.gmtime()),
            "Lines: %d" % len(body), "MIME-Version: 1.0",
            "Content-Type: multipart/mixed; boundary=\"=_b\""]
    s = socket.create_connection(("127.0.0.1", port))
    f = s.makefile("rwb")
    f.readline()
    f.write(("IHAVE %s\r\n" % mid).encode()); f.flush()
    if not f.readline().startswith(b"335"): sys.exit("refused: " + mid)
    f.write(("\r\n".join(head + [""] + body) + "\r\n.\r\n").encode()); f.flush()
    if not f.readline().startswith(b"235"): sys.exit("not taken: " + mid)
    s.close()
    print(mid)
PY
}
post $one "$pics"/fractal{1,2,3,4}.jpg >/dev/null
last=$(post $one "$pics/fractal5.jpg")
post $two "$pics"/fractal{6,7,8}.jpg >/dev/null
# The first group's newest article is gone again: its scan ends below the
# group's last number, so the pictures are fetched at once. The second
# group's wait in its list for the next session.
"${asnews[@]}" /usr/lib/news/bin/ctlinnd -s cancel "$last"

home=$work/newshome
mkdir -p "$home" "$work/newsshots"
cat >"$home/Trovex.INI" <<INI
[NNTP]
Server=127.0.0.1
Port=$port
DL_Path=$work/NewsGrab
NewSrc=$work/NewSrc.Lst
Name=reader
Pass=secret-word
KBfrom=10
Verbose=1
[NNTP_Grps]
0=$one
1=$two
INI
DISPLAY=$display QT_QPA_PLATFORM=xcb TROVEX_HOME="$home/" build/bin/trovex-news-shots "$work/newsshots"
stop_inn

mkdir -p help/shots
for name in news-info news-images news-status news-pending news-options-basic news-options-paths \
            news-options-logic news-options-groups; do
  convert "$work/newsshots/$name.png" -strip -colors 256 "PNG8:help/shots/$name.png"
done
