#!/usr/bin/env bash
# A private INN news server for the tests and the screenshots: every file of
# the instance (configuration, active file, history, spool, logs) lives in
# one folder, so runs never share state with each other or with the system's
# own news server. The instance is set up here; the caller starts innd
# (as the news user, with INNCONF pointing at the instance) and stops it
# with "ctlinnd shutdown" by its process id.
#
#   inn.sh setup DIR PORT [TLSPORT]
#     Writes the instance into the new folder DIR: innd listens on
#     127.0.0.1:PORT; readers from loopback read and post without a login;
#     the user "reader" with the password "secret-word" can log in. With
#     TLSPORT, a self-signed certificate for 127.0.0.1 and localhost is made
#     (DIR/tls/cert.pem), for "nnrpd -S" on TLSPORT.
#   inn.sh env DIR
#     Prints the INNCONF setting of the instance.
set -euo pipefail

INNBIN=/usr/lib/news/bin

usage() {
  echo "usage: inn.sh setup DIR PORT [TLSPORT] | inn.sh env DIR" >&2
  exit 2
}

[ $# -ge 2 ] || usage
cmd=$1
dir=$2

case "$cmd" in
env)
  echo "INNCONF=$dir/etc/inn.conf"
  exit 0
  ;;
setup) ;;
*) usage ;;
esac

[ $# -ge 3 ] || usage
port=$3
tlsport=${4:-}
if [ ! -x "$INNBIN/innd" ]; then
  echo "inn.sh: INN is not installed (scripts/deps.sh installs inn2)" >&2
  exit 1
fi
mkdir -p "$dir"
dir=$(cd "$dir" && pwd)
if [ -e "$dir/etc" ]; then
  echo "inn.sh: $dir already holds an instance" >&2
  exit 1
fi

mkdir -p "$dir"/{etc,db,run,log,tmp,http,spool/articles,spool/overview,spool/incoming/tmp,spool/outgoing,spool/archive}

# The package's configuration is the starting point; every path, the port
# and the host's own names are then set for this instance.
cp -p /etc/news/* "$dir/etc/" 2>/dev/null || true
sed -E \
  -e '/^(#\s*)?(domain|pathhost|port|bindaddress|bindaddress6|server|path[a-z]+|tls[a-z]+|artcutoff|wipcheck):/d' \
  /etc/news/inn.conf >"$dir/etc/inn.conf"
cat >>"$dir/etc/inn.conf" <<EOF

# This instance
domain:                      localdomain
pathhost:                    trovex-test.localdomain
server:                      127.0.0.1
port:                        $port
bindaddress:                 127.0.0.1
artcutoff:                   0
wipcheck:                    0
pathnews:                    /usr/lib/news
pathbin:                     /usr/lib/news/bin
pathcontrol:                 /usr/lib/news/bin/control
pathfilter:                  /etc/news/filter
pathetc:                     $dir/etc
pathdb:                      $dir/db
pathrun:                     $dir/run
pathlog:                     $dir/log
pathtmp:                     $dir/tmp
pathhttp:                    $dir/http
pathspool:                   $dir/spool
patharticles:                $dir/spool/articles
pathoverview:                $dir/spool/overview
pathincoming:                $dir/spool/incoming
pathoutgoing:                $dir/spool/outgoing
patharchive:                 $dir/spool/archive
EOF

cat >"$dir/etc/storage.conf" <<'EOF'
method tradspool {
    newsgroups: *
    class: 0
}
EOF

# Only the local feed: nothing is sent anywhere.
cat >"$dir/etc/newsfeeds" <<'EOF'
ME:*::
EOF

# Connections from loopback are peers of innd; readers send MODE READER.
cat >"$dir/etc/incoming.conf" <<'EOF'
streaming: true
max-connections: 16
peer ME {
  hostname: "localhost, 127.0.0.1"
}
EOF

openssl passwd -6 secret-word | sed 's/^/reader:/' >"$dir/etc/newsusers"
cat >"$dir/etc/readers.conf" <<EOF
auth "loopback" {
    hosts: "localhost, 127.0.0.1, stdin"
    default: "<loopback>"
}
auth "login" {
    auth: "ckpasswd -f $dir/etc/newsusers"
}
access "loopback" {
    users: "<loopback>"
    newsgroups: "*"
    access: RPA
}
access "login" {
    users: "reader"
    newsgroups: "*"
    access: RPA
}
EOF

if [ -n "$tlsport" ]; then
  mkdir -p "$dir/tls"
  openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=localhost" \
    -addext "subjectAltName=DNS:localhost,IP:127.0.0.1" \
    -keyout "$dir/tls/key.pem" -out "$dir/tls/cert.pem" >/dev/null 2>&1
  chmod 0640 "$dir/tls/key.pem"
  cat >>"$dir/etc/inn.conf" <<EOF
tlscafile:                   $dir/tls/cert.pem
tlscertfile:                 $dir/tls/cert.pem
tlskeyfile:                  $dir/tls/key.pem
EOF
fi

cat >"$dir/db/active" <<'EOF'
control 0000000000 0000000001 n
control.cancel 0000000000 0000000001 n
junk 0000000000 0000000001 n
EOF
: >"$dir/db/active.times"
: >"$dir/db/newsgroups"
: >"$dir/db/history"

owner=news
if [ "$(id -u)" -ne 0 ]; then owner=$(id -un); fi
chown -R "$owner:$owner" "$dir" 2>/dev/null || chown -R "$owner" "$dir"
chmod 0755 "$dir"
run() {
  if [ "$(id -u)" -eq 0 ]; then
    setpriv --reuid=news --regid=news --init-groups env INNCONF="$dir/etc/inn.conf" "$@"
  else
    INNCONF="$dir/etc/inn.conf" "$@"
  fi
}
# A small database: a test posts a few dozen articles.
run "$INNBIN/makedbz" -i -o -s 1000 -f "$dir/db/history"
