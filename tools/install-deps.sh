#!/usr/bin/env bash
# install-deps.sh [LIST]: installs the Debian packages of LIST (by default
# tools/debian-packages.txt) that are not installed yet. Silent when everything
# is present; a run that failed half-way, in a download or inside dpkg, can
# simply be repeated.
set -euo pipefail
list="${1:-$(dirname "$0")/debian-packages.txt}"
missing=()
while read -r pkg; do
  [[ -z "$pkg" || "$pkg" == \#* ]] && continue
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done <"$list"
((${#missing[@]} == 0)) && exit 0
sudo=""
((EUID == 0)) || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
echo "Updating the package lists (apt-get update)"
$sudo apt-get update -qq
# Finishes packages that an interrupted run left unpacked but not configured.
$sudo dpkg --configure -a
echo "Installing ${#missing[@]} Debian packages (a few minutes on a fresh machine): ${missing[*]}"
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
