#!/usr/bin/env bash
# ardour-check.sh <Tamblor.vst3> <script.lua> <expected.txt>: loads the bundle
# in Ardour 7's headless Lua session tool, as a user adding the plug-in to a
# track would, and compares what the script prints with the expected lines.
# Ardour's home, plug-in folder and caches live in a scratch folder that is
# removed afterwards; nothing is installed.
set -euo pipefail
bundle=$(realpath "$1")
script=$(realpath "$2")
expected=$(realpath "$3")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export HOME="$scratch/home"
unset XDG_CONFIG_HOME XDG_CACHE_HOME XDG_DATA_HOME VST3_PATH
mkdir -p "$HOME/.vst3"
ln -s "$bundle" "$HOME/.vst3/Tamblor.vst3"
# Ardour's session tool reads only the plug-in cache; its scanner writes it.
LD_LIBRARY_PATH=/usr/lib/ardour7 /usr/lib/ardour7/ardour-vst3-scanner -q -f "$HOME/.vst3/Tamblor.vst3"
ardour7-lua "$script" "$scratch/session" >"$scratch/output.txt" 2>"$scratch/errors.txt" || {
  cat "$scratch/output.txt" "$scratch/errors.txt"
  exit 1
}
sed -n 's/^parameter\t//p' "$scratch/output.txt" >"$scratch/values.txt"
if ! diff -u "$expected" "$scratch/values.txt"; then
  echo "Ardour shows other values than a fresh instance holds (name, held, shown, default)" >&2
  exit 1
fi
echo "Ardour shows every parameter of a fresh instance at the value it holds"
