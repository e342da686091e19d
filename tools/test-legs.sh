#!/usr/bin/env bash
# test-legs.sh LEG...: runs the legs of `make test` side by side, each
# configuring, building and testing one preset (a Linux preset, or a Windows
# preset through tools/windows/run-tests.sh), or checking a package: the
# Debian package (package) or the Windows installer (windows-installer). Each leg writes everything it
# prints to build/test-logs/<leg>.log; the terminal gets one line when a leg
# starts and one when it ends, then a summary of all legs. Fails when a leg
# fails.
#
# How many legs run at once and with how many jobs each follows the machine:
# one job a core, at most one a 1.5 GiB of memory (a sanitizer compile or
# link takes about that much), two jobs a leg at least.
# TEST_JOBS=N sets the total instead.
set -uo pipefail
cd "$(dirname "$0")/.."
logs=build/test-logs
mkdir -p "$logs"

cores=$(nproc)
memory_kib=$(sed -n 's/^MemTotal: *\([0-9]*\) kB/\1/p' /proc/meminfo)
by_memory=$((memory_kib * 2 / (3 * 1024 * 1024)))
total=${TEST_JOBS:-$((cores < by_memory ? cores : by_memory))}
((total >= 1)) || total=1
at_once=$((total / 2))
((at_once > $#)) && at_once=$#
((at_once >= 1)) || at_once=1
per_leg=$(((total + at_once - 1) / at_once))
echo "== $# legs, $at_once at a time with $per_leg jobs each; logs in $logs/"

# A packaging leg packs and checks what another leg builds: when that leg
# runs in this `make test` it waits for it to end (its build is then
# complete and stays untouched), else it builds that preset itself.
legs_of_this_run=" $* "
build_of() {
  local leg="$1"
  if [[ "$legs_of_this_run" == *" $leg "* ]]; then
    echo "== waiting for the $leg leg, whose build this leg checks"
    while [[ ! -e "$logs/$leg.status" ]]; do sleep 5; done
  else
    cmake --preset "$leg" && cmake --build --preset "$leg" -j "$per_leg"
  fi
}

run_leg() {
  local leg="$1"
  case "$leg" in
    package)
      build_of release &&
        tools/package/check-deb.sh "$per_leg" build/release
      ;;
    windows-installer)
      build_of release && build_of windows-i686 && build_of windows-x86_64 &&
        tools/windows/installer/check-installer.sh
      ;;
    windows-*) tools/windows/run-tests.sh "$per_leg" "$leg" ;;
    *)
      cmake --preset "$leg" &&
        cmake --build --preset "$leg" -j "$per_leg" &&
        ctest --preset "$leg" -j "$per_leg"
      ;;
  esac
}

# Runs one leg in the background with its output in its log, its exit status
# in <leg>.status and its wall, user and system seconds (of every process it
# waited for) in <leg>.time.
start_leg() {
  local leg="$1"
  echo "== $leg: started"
  (
    TIMEFORMAT="%R %U %S"
    { time run_leg "$leg" >"$logs/$leg.log" 2>&1; } 2>"$logs/$leg.time"
    echo $? >"$logs/$leg.status"
    echo "== $leg: $(outcome "$leg"), $(times_of "$leg")"
  ) &
}

outcome() { [[ "$(cat "$logs/$1.status" 2>/dev/null)" == 0 ]] && echo passed || echo FAILED; }
times_of() { awk '{ printf "%.0f s, CPU %.0f s", $1, $2 + $3 }' "$logs/$1.time"; }

started=$SECONDS
for leg; do rm -f "$logs/$leg.status" "$logs/$leg.time"; done
for leg; do
  while (($(jobs -rp | wc -l) >= at_once)); do wait -n; done
  start_leg "$leg"
done
wait

echo
echo "== Summary ($((SECONDS - started)) s in all; the lines of every test are in $logs/)"
failed=0
for leg; do
  echo "$leg: $(outcome "$leg"), $(times_of "$leg")"
  grep -E '^[0-9]+% tests passed' "$logs/$leg.log" | sed 's/^/  /'
  if [[ "$(outcome "$leg")" != passed ]]; then
    failed=1
    grep -E '\((Failed|Timeout|Not Run|SEGFAULT|Subprocess aborted)\)|error:|Error [0-9]+' "$logs/$leg.log" | head -20 | sed 's/^/  /'
    echo "  see $logs/$leg.log"
  fi
done
times=()
for leg; do times+=("$logs/$leg.time"); done
awk '{ cpu += $2 + $3 } END { printf "CPU time of all legs: %.0f s\n", cpu }' "${times[@]}"
exit $failed
