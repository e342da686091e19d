#!/usr/bin/env bash
# build-installer.sh [VERSION]: builds build/installer/Tamblor-<version>-setup.exe
# with NSIS (Tamblor.nsi) from the modules of the windows-i686 and
# windows-x86_64 builds and the bundle resources of the release build, which
# must be built. VERSION (default: the project's) only names the installer's
# version, for installing over an older version in the checks. Prints the
# installer's path.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cd "$here/../../.."
version="${1:-$(tools/package/project-version.sh)}"
out="$PWD/build/installer"
mkdir -p "$out"
for file in build/windows-i686/Tamblor.vst3 build/windows-i686/Tamblor.clap build/windows-x86_64/Tamblor.vst3 \
  build/windows-x86_64/Tamblor.clap build/release/Tamblor.vst3/Contents/Resources/moduleinfo.json; do
  [[ -e "$file" ]] || { echo "no $file: build the release and Windows presets first (make windows)" >&2; exit 1; }
done
# The licence page shows the package's copyright file as plain text.
sed -e 's/^ \.$//' -e 's/^ //' -e 's/$/\r/' debian/copyright >"$out/licence.txt"
installer="$out/Tamblor-$version-setup.exe"
makensis -V2 -DVERSION="$version" -DOUTFILE="$installer" -DLICENSE="$out/licence.txt" \
  -DRESOURCES="$PWD/build/release/Tamblor.vst3/Contents/Resources" \
  -DX86="$PWD/build/windows-i686" -DX86_64="$PWD/build/windows-x86_64" "$here/Tamblor.nsi" >&2
echo "$installer"
