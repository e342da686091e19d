#!/usr/bin/env bash
# ardour-session.sh <Tamblor.vst3|Tamblor.lv2> <findings folder> <script.lua>...:
# loads the bundle in one run of Ardour 7's headless Lua session tool, as a
# user adding the plug-in to a track would, and runs each script there in a
# session of its own (RunScripts.lua). The lines a script prints after the
# word "check" go to <findings folder>/<script's name>.txt, written afresh.
# A script gets the session folder and the plug-in type ("VST3" or "LV2").
# Ardour's home, plug-in folders and caches live in a scratch folder that is
# removed afterwards; nothing is installed.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
bundle=$(realpath "$1")
findings="$2"
shift 2
scripts=()
for script; do scripts+=("$(realpath "$script")"); done
rm -rf "$findings"
mkdir -p "$findings"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
export HOME="$scratch/home"
unset XDG_CONFIG_HOME XDG_CACHE_HOME XDG_DATA_HOME VST3_PATH LV2_PATH
# The scripts' own Lua DSP processors, where Ardour looks for the user's.
mkdir -p "$HOME/.config/ardour7/scripts"
ln -s "$here/RightChannelSixDecibelsDown.lua" "$here/StereoBalanceMeter.lua" "$HOME/.config/ardour7/scripts/"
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
ardour7-lua "$here/RunScripts.lua" "$scratch/sessions" "$type" "${scripts[@]}" \
  >"$scratch/output.txt" 2>"$scratch/errors.txt" || {
  cat "$scratch/output.txt" "$scratch/errors.txt"
  exit 1
}
# "script <path>" starts the findings of the script at <path>.
awk -v findings="$findings" -F '\t' '
  $1 == "script" { n = split($2, parts, "/"); file = findings "/" parts[n]; sub(/\.lua$/, ".txt", file); printf "" >file }
  $1 == "check" && file { sub(/^check\t/, ""); print >file }' "$scratch/output.txt"
for script in "${scripts[@]}"; do
  name=$(basename "$script" .lua)
  [[ -f "$findings/$name.txt" ]] || {
    cat "$scratch/output.txt" "$scratch/errors.txt"
    echo "Ardour ($type) did not run $name" >&2
    exit 1
  }
  echo "Ardour ($type) ran $name: $(wc -l <"$findings/$name.txt") findings"
done
