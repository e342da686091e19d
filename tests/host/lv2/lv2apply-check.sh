#!/usr/bin/env bash
# lv2apply-check.sh <Tamblor.lv2> <tamblor-render>: renders a generated WAV
# through the LV2 bundle with Debian's lv2apply, free-wheeling as a host's
# export does, and through the VST 3 module with the render tool (offline,
# 32-bit), at the same values; the samples of the two files must be the same.
set -euo pipefail
bundle=$(realpath "$1")
render=$(realpath "$2")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/lv2"
ln -s "$bundle" "$scratch/lv2/Tamblor.lv2"
cd "$scratch"

"$render" --synth-demo demo.wav >/dev/null
"$render" --bypass --float demo.wav input.wav >/dev/null
LV2_PATH="$scratch/lv2" lv2apply -i input.wav -o lv2.wav -c freewheel 1 -c threshold -30 -c makeup_gain 6 \
  https://corvane.example/plugins/tamblor
"$render" --precision 32 --float --set Threshold=-30 --set "Makeup Gain=6" input.wav vst3.wav >/dev/null

# The samples: everything after the data chunk's header (the files' other
# chunks differ in what each writer puts there).
samples() { tail -c +"$(($(grep -obUa data "$1" | head -1 | cut -d: -f1) + 9))" "$1"; }
if ! cmp -s <(samples lv2.wav) <(samples vst3.wav); then
  echo "lv2apply's output differs from the VST 3 module's" >&2
  exit 1
fi
if cmp -s <(samples lv2.wav) <(samples input.wav); then
  echo "lv2apply's output is its input: the plug-in did not process" >&2
  exit 1
fi
echo "lv2apply renders the samples the VST 3 module renders"
