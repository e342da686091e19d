#!/usr/bin/env bash
# dist.sh: packs the VST 3 bundle and the CLAP modules that build-windows.sh
# laid out into build/dist/Tamblor-<version>.zip.
set -euo pipefail
cd "$(dirname "$0")/../.."
version=$(tools/package/project-version.sh)
archive="$PWD/build/dist/Tamblor-$version.zip"
mkdir -p build/dist
rm -f "$archive"
(cd build/bundle && cmake -E tar cf "$archive" --format=zip Tamblor.vst3 CLAP)
echo "$archive"
