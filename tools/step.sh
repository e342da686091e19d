#!/bin/sh
# step.sh LOG MESSAGE COMMAND...: one step of a make target. Prints MESSAGE,
# runs COMMAND with everything it prints going to LOG, and shows the end of
# LOG when it fails.
set -u
log="$1" message="$2"
shift 2
echo "$message"
mkdir -p "$(dirname "$log")"
if ! "$@" >"$log" 2>&1; then
  tail -n 40 "$log"
  echo "failed: $message (all of it in $log)" >&2
  exit 1
fi
