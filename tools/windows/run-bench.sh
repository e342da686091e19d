#!/usr/bin/env bash
# run-bench.sh JOBS PRESET...: for each Windows preset, builds the module's
# bench program and runs it under Wine in a fresh prefix; each prints the
# module's process cost against the bare loop of its own target.
set -euo pipefail
cd "$(dirname "$0")/../.."
jobs="$1"
shift
for preset in "$@"; do
  build="$PWD/build/$preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs" --target windows_module_bench >/dev/null
  tools/windows/wine-session "$build/wineprefix-bench" \
    "$PWD/tools/windows/wine-run" "$build/wineprefix-bench" "$build/bench/windows/windows_module_bench.exe"
done
