#!/usr/bin/env bash
# run-tests.sh JOBS PRESET...: for each Windows preset, configures, builds the
# test suites that run on Windows and runs them under Wine in a fresh prefix.
set -euo pipefail
cd "$(dirname "$0")/../.."
jobs="$1"
shift
suites=(tests/dsp tests/framework tests/editor tests/effect tests/vst3 tests/clap tests/windows)
for preset in "$@"; do
  echo "== $preset: configure, build, test under Wine"
  started=$SECONDS
  build="$PWD/build/$preset"
  cmake --preset "$preset" >/dev/null
  dirs=()
  for suite in "${suites[@]}"; do
    [[ -f "$build/$suite/Makefile" ]] && dirs+=("$build/$suite")
  done
  for dir in "${dirs[@]}"; do
    make -s -C "$dir" -j "$jobs" >/dev/null
  done
  tools/windows/wine-session "$build/wineprefix" bash -c '
    jobs="$1" failed=0; shift
    # Wine now and then fails to start a program (exit 66 with no output,
    # a crash on exit after the tests passed): a suite that fails runs once
    # more, so that only a failure that repeats fails the leg.
    for dir; do
      ctest --test-dir "$dir" -j "$jobs" --output-on-failure --no-tests=error ||
        { echo "== $dir failed under Wine; running it once more"
          ctest --test-dir "$dir" -j "$jobs" --output-on-failure --no-tests=error; } || failed=1
    done
    exit $failed
  ' _ "$jobs" "${dirs[@]}"
  echo "== $preset: $((SECONDS - started)) s"
done
