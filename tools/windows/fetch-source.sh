#!/usr/bin/env bash
# fetch-source.sh PACKAGE VERSION FOLDER: unpacks Debian's source package
# PACKAGE at exactly VERSION (Debian's patches applied) into FOLDER and prints
# the source tree's path. Only prints when that tree is already there.
# tools/windows/install-deps.sh adds the source entries apt-get needs.
set -euo pipefail
package="$1" version="$2" dest="$3"
tree() { find "$dest" -mindepth 1 -maxdepth 1 -type d -name "$package-*"; }
if [[ -z "$(tree 2>/dev/null)" || "$(cat "$dest/version" 2>/dev/null)" != "$version" ]]; then
  rm -rf "$dest"
  mkdir -p "$dest"
  (cd "$dest" && apt-get source -qq --only-source "$package=$version" >"$dest/apt.log" 2>&1) || {
    cat "$dest/apt.log" >&2
    echo "apt-get source $package=$version failed" >&2
    exit 1
  }
  echo "$version" >"$dest/version"
fi
tree
