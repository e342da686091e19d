#!/bin/sh
# Formats the project's own C and C++ sources with the tree's .clang-format
# (`make format`); with --check it changes nothing and lists the files that
# differ from the style, failing when there are any.
set -eu
cd "$(dirname "$0")/.."
files=$(git ls-files '*.c' '*.cpp' '*.h')
if [ "${1:-}" = "--check" ]; then
  status=0
  for f in $files; do
    clang-format --style=file "$f" | cmp -s - "$f" || { echo "$f"; status=1; }
  done
  exit $status
fi
echo "$files" | xargs clang-format --style=file -i
