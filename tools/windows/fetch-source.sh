#!/usr/bin/env bash
# fetch-source.sh PACKAGE VERSION FOLDER: unpacks Debian's source package
# PACKAGE at exactly VERSION (Debian's patches applied) into FOLDER and prints
# the source tree's path. Only prints when that tree is already there.
# apt-get runs on the private configuration of apt-sources.sh in build/apt,
# so the machine's apt stays as it is; its lists are fetched again only when
# the source entries changed or the last fetch did not finish.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
package="$1" version="$2" dest="$3"
apt_dir="$here/../../build/apt"
tree() { find "$dest" -mindepth 1 -maxdepth 1 -type d -name "$package-*"; }
fail() {
  cat "$1" >&2
  echo "$2" >&2
  exit 1
}
if [[ -z "$(tree 2>/dev/null)" || "$(cat "$dest/version" 2>/dev/null)" != "$version" ]]; then
  config="$("$here/apt-sources.sh" / "$apt_dir")"
  fetched="$apt_dir/state/fetched-entries"
  entries="$(cat "$apt_dir/sources.list" "$apt_dir"/sources.list.d/*)"
  if [[ "$(cat "$fetched" 2>/dev/null)" != "$entries" ]]; then
    rm -f "$fetched"
    apt-get -c "$config" -qq update >"$apt_dir/update.log" 2>&1 ||
      fail "$apt_dir/update.log" "apt-get update of the source entries in $apt_dir failed"
    echo "$entries" >"$fetched"
  fi
  rm -rf "$dest"
  mkdir -p "$dest"
  (cd "$dest" && apt-get -c "$config" source -qq --only-source "$package=$version" >"$dest/apt.log" 2>&1) ||
    fail "$dest/apt.log" "apt-get source $package=$version failed"
  echo "$version" >"$dest/version"
fi
tree
