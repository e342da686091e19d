#!/usr/bin/env bash
# project-version.sh: prints the project version of the top-level CMakeLists.txt.
set -euo pipefail
sed -n 's/^project(Tamblor VERSION \([0-9.]*\).*/\1/p' "$(dirname "$0")/../../CMakeLists.txt"
