#!/usr/bin/env bash
# run-tests.sh JOBS PRESET...: for each Windows preset, configures and builds
# the preset and runs its tests under Wine in a fresh prefix.
set -euo pipefail
cd "$(dirname "$0")/../.."
jobs="$1"
shift
for preset in "$@"; do
  echo "== $preset: configure, build, test under Wine"
  started=$SECONDS
  build="$PWD/build/$preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs" >/dev/null
  # Wine now and then fails to start a program (exit 66 with no output, a
  # crash on exit after the tests passed): the tests that fail run once
  # more, so that only a failure that repeats fails the leg.
  tools/windows/wine-session "$build/wineprefix" bash -c '
    ctest --preset "$1" -j "$2" ||
      { echo "== $1: running the failed tests once more under Wine"
        ctest --preset "$1" -j "$2" --rerun-failed; }
  ' _ "$preset" "$jobs"
  echo "== $preset: $((SECONDS - started)) s"
done
