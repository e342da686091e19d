#!/usr/bin/env bash
# fetch-source.sh PACKAGE SERIES FOLDER: unpacks the newest version of
# Debian's source package PACKAGE that the configured archive offers (Debian's
# patches applied) into FOLDER/<version> and prints the source tree's path
# (which so names the version: a build stamped with it sees a new one). The version
# must belong to the upstream SERIES (say 1.6: 1.6.39-2+deb12u6 does), the one
# the build's options are written for. Only prints when that tree is there.
# apt-get runs on the private configuration of apt-sources.sh in build/apt,
# so the machine's apt stays as it is; its lists are fetched again when the
# source entries changed, the last fetch did not finish, or the archive no
# longer serves the version they name (a point release replaced it). Builds
# configuring at once take turns.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
package="$1" series="$2"
dest="$(mkdir -p "$3" && cd "$3" && pwd)"
apt_dir="$here/../../build/apt"
mkdir -p "$apt_dir"
exec 9>"$apt_dir.lock"
flock 9
# The unpacked tree of version $1.
tree() { find "$dest/$1" -mindepth 1 -maxdepth 1 -type d -name "$package-*" 2>/dev/null; }
fail() {
  cat "$1" >&2
  echo "$2" >&2
  exit 1
}
config="$("$here/apt-sources.sh" / "$apt_dir")"
fetched="$apt_dir/state/fetched-entries"
update_lists() {
  rm -f "$fetched"
  apt-get -c "$config" -qq update >"$apt_dir/update.log" 2>&1 ||
    fail "$apt_dir/update.log" "apt-get update of the source entries in $apt_dir failed"
  cat "$apt_dir/sources.list" "$apt_dir"/sources.list.d/* >"$fetched"
}
# The newest version of the package in the lists.
newest() {
  local best="" version
  for version in $(apt-cache -c "$config" showsrc --only-source "$package" 2>/dev/null | sed -n 's/^Version: //p'); do
    if [[ -z "$best" ]] || dpkg --compare-versions "$version" gt "$best"; then best="$version"; fi
  done
  echo "$best"
}
# Unpacks version $1 in place of any other.
fetch() {
  rm -rf "${dest:?}"/*
  mkdir -p "$dest/$1"
  (cd "$dest/$1" && apt-get -c "$config" source -qq --only-source "$package=$1" >"$dest/apt.log" 2>&1)
}

[[ "$(cat "$fetched" 2>/dev/null)" == "$(cat "$apt_dir/sources.list" "$apt_dir"/sources.list.d/*)" ]] || update_lists
version="$(newest)"
if [[ -z "$version" || -z "$(tree "$version")" ]]; then
  if [[ -z "$version" ]] || ! fetch "$version"; then
    update_lists
    version="$(newest)"
    [[ -n "$version" ]] || fail "$apt_dir/update.log" "the archive offers no source package $package"
    fetch "$version" || fail "$dest/apt.log" "apt-get source $package=$version failed"
  fi
fi
[[ "$version" == "$series".* ]] ||
  { echo "the archive offers $package $version; the build is written for the $series series" >&2; exit 1; }
tree "$version"
