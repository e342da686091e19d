#!/bin/sh
# Runs a program under an X server of its own: Xvfb on a free display, with
# a fresh authority file (xauth), stopped afterwards. Fails when Xvfb cannot
# be started, so that a suite meant to run under it never silently skips.
# The server does not reset when its last client leaves (a reset drops the
# connections that arrive meanwhile).
set -eu
dir=$(mktemp -d)
server=
cleanup() {
  [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
  rm -rf "$dir"
}
trap cleanup EXIT INT TERM

cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
export XAUTHORITY="$dir/authority"
# The server takes every cookie of the file; the client looks one up by display.
: >"$XAUTHORITY"
xauth -q -f "$XAUTHORITY" add :0 . "$cookie"
Xvfb -displayfd 3 -auth "$XAUTHORITY" -noreset -nolisten tcp -screen 0 2560x1600x24 3>"$dir/display" 2>"$dir/xvfb.log" &
server=$!
for _ in $(seq 100); do
  [ -s "$dir/display" ] && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.1
done
if [ ! -s "$dir/display" ]; then
  echo "run-under-xvfb: Xvfb did not start:" >&2
  cat "$dir/xvfb.log" >&2
  exit 1
fi
export DISPLAY=":$(cat "$dir/display")"
xauth -q -f "$XAUTHORITY" add "$DISPLAY" . "$cookie"
"$@"
