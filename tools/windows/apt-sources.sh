#!/usr/bin/env bash
# apt-sources.sh ROOT DIR: writes into DIR an apt configuration of our own for
# fetching Debian source packages, and prints the path of its apt.conf. Its
# source list has a deb-src entry for each bookworm entry that the machine at
# ROOT (/ for this one) uses, taken from either apt layout: deb822 stanzas in
# etc/apt/sources.list.d/*.sources, or one-line entries in etc/apt/sources.list
# and etc/apt/sources.list.d/*.list. Lists and caches live in DIR too, so
# `apt-get -c DIR/apt.conf update|source` never changes the machine's own apt.
# Writes everything anew on each run; fails, leaving no apt.conf, when ROOT
# has no bookworm entry.
set -euo pipefail
root="$1" dir="$2"
etc="$root/etc/apt"
# The build takes its source packages from bookworm (cmake/windows-deps.cmake).
suite_pattern='^bookworm(-[a-z]+)?$'

mkdir -p "$dir"
dir="$(cd "$dir" && pwd)"
rm -f "$dir/apt.conf"
rm -rf "$dir/sources.list.d"
mkdir -p "$dir/sources.list.d" "$dir/state/lists/partial" "$dir/cache/archives/partial"

shopt -s nullglob
# deb822: each enabled stanza of type deb with a bookworm suite, as deb-src.
for file in "$etc"/sources.list.d/*.sources; do
  awk -v suites="$suite_pattern" '
    BEGIN { RS = "" }
    {
      n = split($0, lines, "\n")
      binary = 0; wanted = 0; disabled = 0
      for (i = 1; i <= n; i++) {
        if (lines[i] ~ /^Types:/ && (substr(lines[i], 7) " ") ~ /[ \t]deb[ \t]/) binary = 1
        if (lines[i] ~ /^Enabled:[ \t]*no/) disabled = 1
        if (lines[i] ~ /^Suites:/) {
          count = split(substr(lines[i], 8), words, /[ \t]+/)
          for (w = 1; w <= count; w++) if (words[w] ~ suites) wanted = 1
        }
      }
      if (!binary || !wanted || disabled) next
      for (i = 1; i <= n; i++) print (lines[i] ~ /^Types:/ ? "Types: deb-src" : lines[i])
      print ""
    }' "$file"
done >"$dir/sources.list.d/debian-sources.sources"

# One-line entries: "deb [options] URI SUITE COMPONENTS..." as deb-src.
for file in "$etc/sources.list" "$etc"/sources.list.d/*.list; do
  [[ -f "$file" ]] || continue
  awk -v suites="$suite_pattern" '
    $1 != "deb" { next }
    {
      field = 2
      if ($2 ~ /^\[/) while (field <= NF && $field !~ /\]$/) field++
      if ($2 ~ /^\[/) field++
      if ($(field + 1) !~ suites) next
      sub(/^[ \t]*deb/, "deb-src")
      print
    }' "$file"
done >"$dir/sources.list"

[[ -s "$dir/sources.list" || -s "$dir/sources.list.d/debian-sources.sources" ]] || {
  echo "no bookworm entry in $etc/sources.list or $etc/sources.list.d/ to fetch source packages from" >&2
  exit 1
}

cat >"$dir/apt.conf" <<EOF
Dir::Etc::SourceList "$dir/sources.list";
Dir::Etc::SourceParts "$dir/sources.list.d";
Dir::State "$dir/state";
Dir::Cache "$dir/cache";
EOF
echo "$dir/apt.conf"
