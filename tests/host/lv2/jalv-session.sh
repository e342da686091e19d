#!/usr/bin/env bash
# jalv-session.sh <Tamblor.lv2> <program>: runs the program with a JACK
# server of its own (the dummy driver, a private server name) for the jalv
# instances it starts, and LV2_PATH holding only the bundle. Run it under an
# X server (tools/run-under-xvfb.sh).
set -euo pipefail
bundle=$(realpath "$1")
program=$(realpath "$2")
scratch=$(mktemp -d)
jackd_pid=
cleanup() {
  [ -n "$jackd_pid" ] && kill "$jackd_pid" 2>/dev/null && wait "$jackd_pid" 2>/dev/null
  rm -rf "$scratch"
}
trap cleanup EXIT INT TERM

export JACK_DEFAULT_SERVER="tamblor-lv2-$$"
export JACK_NO_AUDIO_RESERVATION=1
jackd --no-realtime -d dummy -r 48000 -p 256 >"$scratch/jackd.log" 2>&1 &
jackd_pid=$!
if ! jack_wait -w -t 10 >/dev/null 2>&1; then
  echo "jalv-session: the JACK server did not start:" >&2
  cat "$scratch/jackd.log" >&2
  exit 1
fi
mkdir "$scratch/lv2"
ln -s "$bundle" "$scratch/lv2/Tamblor.lv2"
export LV2_PATH="$scratch/lv2"
"$program"
