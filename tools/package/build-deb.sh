#!/usr/bin/env bash
# build-deb.sh JOBS: builds build/package/tamblor_<version>_amd64.deb with
# Debian's tools from debian/ (the build itself in build/deb), then checks it
# with lintian, which fails on any error or warning. Prints the package's path.
set -euo pipefail
cd "$(dirname "$0")/../.."
jobs="$1"
version=$(tools/package/project-version.sh)
changelog_version=$(dpkg-parsechangelog -SVersion)
if [[ "$changelog_version" != "$version" ]]; then
  echo "debian/changelog is at $changelog_version, the project at $version: add a changelog entry (dch -v $version)" >&2
  exit 1
fi
out=build/package
rm -rf "$out"
mkdir -p "$out"
# The .buildinfo and .changes files go beside the packages, not into the
# folder above the tree where dpkg-buildpackage puts them by default.
dpkg-buildpackage --build=binary --no-sign -j"$jobs" \
  --buildinfo-option=-u"$out" --changes-option=-u"$out" \
  --buildinfo-file="$out/tamblor.buildinfo" --changes-file="$out/tamblor.changes" >"$out/build.log" 2>&1 || {
  tail -40 "$out/build.log"
  echo "dpkg-buildpackage failed; its output is in $out/build.log" >&2
  exit 1
}
# Every tag lintian finds is listed, down to the pedantic ones; only errors
# and warnings fail. It says that running as root is not recommended: CI runs as root.
lintian_status=0
lintian --fail-on error,warning --info --display-level '>=pedantic' "$out/tamblor.changes" >"$out/lintian.txt" 2>&1 ||
  lintian_status=$?
grep -v 'running with root privileges' "$out/lintian.txt" || true
if ((lintian_status != 0)); then
  echo "lintian found errors or warnings in the package" >&2
  exit 1
fi
echo "$PWD/$out/tamblor_${version}_amd64.deb"
