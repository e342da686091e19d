#!/usr/bin/env bash
# Prepares this Debian machine for the Windows builds: the i386 architecture
# (for 32-bit Wine) and the packages of tools/windows/debian-packages.txt.
# Silent when all is in place; a run that failed half-way can simply be
# repeated. The libpng sources come through a private apt configuration
# (fetch-source.sh), never through the machine's source lists.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
sudo=""
((EUID == 0)) || sudo="sudo"
need_update=0

if ! dpkg --print-foreign-architectures | grep -qx i386; then
  echo "Adding the i386 architecture"
  $sudo dpkg --add-architecture i386
  need_update=1
fi

# Earlier versions of this script added these entries to the machine's apt;
# together they make every apt-get update fail.
for old in /etc/apt/sources.list.d/tamblor-deb-src.sources /etc/apt/sources.list.d/tamblor-deb-src.list; do
  if [[ -e "$old" ]]; then
    echo "Removing $old"
    $sudo rm -f "$old"
    need_update=1
  fi
done

if ((need_update)); then
  $sudo apt-get update -qq
fi
exec "$here/../install-deps.sh" "$here/debian-packages.txt"
