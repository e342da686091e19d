#!/usr/bin/env bash
# Prepares this Debian machine for the Windows builds: the i386 architecture
# (for 32-bit Wine), a source-package entry (for the libpng sources) and the
# packages of tools/windows/debian-packages.txt. Silent when all is in place.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
sudo=""
((EUID == 0)) || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
need_update=0

if ! dpkg --print-foreign-architectures | grep -qx i386; then
  echo "Adding the i386 architecture"
  $sudo dpkg --add-architecture i386
  need_update=1
fi

# Source entries mirror the Debian entries this machine already uses.
src_list=/etc/apt/sources.list.d/tamblor-deb-src
if [[ ! -e "$src_list.sources" && ! -e "$src_list.list" ]]; then
  echo "Adding source-package entries"
  for f in /etc/apt/sources.list.d/*.sources; do
    grep -qi '^Suites:.*bookworm' "$f" && sed -e 's/^Types:.*/Types: deb-src/' "$f" && echo
  done | $sudo tee "$src_list.sources" >/dev/null
  if [[ -e /etc/apt/sources.list ]]; then
    sed -n 's/^deb \(.*bookworm.*\)$/deb-src \1/p' /etc/apt/sources.list | $sudo tee "$src_list.list" >/dev/null
  fi
  need_update=1
fi

missing=()
while read -r pkg; do
  [[ -z "$pkg" || "$pkg" == \#* ]] && continue
  status=$(dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$pkg")
done <"$here/debian-packages.txt"

if ((need_update || ${#missing[@]})); then
  $sudo apt-get update -qq
fi
((${#missing[@]} == 0)) && exit 0
echo "Installing: ${missing[*]}"
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
