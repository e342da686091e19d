#!/bin/sh
# Formats the project's own C and C++ sources with the tree's .clang-format
# (`make format`); with --check it changes nothing and lists the files that
# differ from the style, failing when there are any.
set -eu
cd "$(dirname "$0")/.."
files=$(git ls-files '*.c' '*.cpp' '*.h')
if [ "${1:-}" = "--check" ]; then
  # A few files to each of as many clang-format runs at once as there are cores.
  differing=$(echo "$files" | xargs -P "$(nproc)" -n 16 sh -c \
    'for f; do clang-format --style=file "$f" | cmp -s - "$f" || echo "$f"; done' check)
  [ -z "$differing" ] && exit 0
  echo "$differing" | sort
  exit 1
fi
echo "$files" | xargs clang-format --style=file -i
