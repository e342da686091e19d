#!/usr/bin/env bash
# ardour-check.sh <Tamblor.vst3|Tamblor.lv2> <script.lua> <expected.txt>:
# loads the bundle in Ardour 7's headless Lua session tool, as a user adding
# the plug-in to a track would, and compares the lines the script prints
# after the word "check" with the expected lines. The script gets the
# session folder and the plug-in type ("VST3" or "LV2"). Ardour's home,
# plug-in folders and caches live in a scratch folder that is removed
# afterwards; nothing is installed.
set -euo pipefail
bundle=$(realpath "$1")
script=$(realpath "$2")
expected=$(realpath "$3")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export HOME="$scratch/home"
unset XDG_CONFIG_HOME XDG_CACHE_HOME XDG_DATA_HOME VST3_PATH LV2_PATH
case "$bundle" in
  *.vst3)
    type=VST3
    mkdir -p "$HOME/.vst3"
    ln -s "$bundle" "$HOME/.vst3/Tamblor.vst3"
    # Ardour's session tool reads only the VST 3 plug-in cache; its scanner writes it.
    LD_LIBRARY_PATH=/usr/lib/ardour7 /usr/lib/ardour7/ardour-vst3-scanner -q -f "$HOME/.vst3/Tamblor.vst3"
    ;;
  *.lv2)
    # Ardour finds LV2 bundles itself, in ~/.lv2 among other places.
    type=LV2
    mkdir -p "$HOME/.lv2"
    ln -s "$bundle" "$HOME/.lv2/Tamblor.lv2"
    ;;
  *)
    echo "not a bundle: $bundle" >&2
    exit 2
    ;;
esac
ardour7-lua "$script" "$scratch/session" "$type" >"$scratch/output.txt" 2>"$scratch/errors.txt" || {
  cat "$scratch/output.txt" "$scratch/errors.txt"
  exit 1
}
sed -n 's/^check\t//p' "$scratch/output.txt" >"$scratch/found.txt"
if ! diff -u "$expected" "$scratch/found.txt"; then
  echo "Ardour ($type) finds other than expected ($(basename "$expected"))" >&2
  exit 1
fi
echo "Ardour ($type) finds what $(basename "$expected") expects"
