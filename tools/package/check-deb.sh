#!/usr/bin/env bash
# check-deb.sh JOBS RELEASE_BUILD: builds the Debian package (build-deb.sh)
# and installs it into a fresh Debian root, as on a new machine: there
# lv2ls finds the LV2 plug-in without LV2_PATH, installed-plugin-check of
# RELEASE_BUILD (our VST 3 host kit and our CLAP host, tests/package) finds,
# loads and runs the VST 3 bundle in /usr/lib/vst3 and the CLAP file in
# /usr/lib/clap, tamblor-render --help lists the parameters of the installed
# bundle and renders with it exactly what the release build renders, and
# dpkg --purge leaves none of the package's files.
# Ardour's VST 3 scanner, which needs Ardour's own libraries, runs on this
# machine and scans the bundle that the package installed in that root.
#
# The root is a minimal debootstrap of this machine's Debian release from
# the mirror apt uses here, made once and kept in build/package-root/base;
# every check works on a fresh copy of it. Needs root (or sudo) for
# debootstrap and chroot.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cd "$here/../.."
jobs="$1"
release=$(realpath "$2")
check_program="$release/tests/package/installed-plugin-check"
if ((EUID != 0)); then
  exec sudo --preserve-env=PATH,CMAKE_CXX_COMPILER_LAUNCHER,CMAKE_C_COMPILER_LAUNCHER "$0" "$@"
fi

deb=$(tools/package/build-deb.sh "$jobs" | tail -1)
echo "== built $deb"
dpkg-deb --contents "$deb" | awk '{ print "  " $6 }'

base=build/package-root/base
root=build/package-root/fresh
if [[ ! -e "$base/.complete" ]]; then
  suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
  # The mirror that apt on this machine installs the release's main
  # packages from, whatever name its sources give the suite (bookworm, stable).
  mirror=$(apt-cache policy | awk -v release="n=$suite," '
    $1 ~ /^[0-9]+$/ { url = $4 == "amd64" ? $2 : "" }
    $1 == "release" && index($2 ",", release) && index($2, "o=Debian,") && index($2, "c=main,") && url { print url; exit }')
  [[ -n "$mirror" ]] || { echo "apt here has no $suite/main source for a root" >&2; exit 1; }
  echo "== making a minimal $suite root from $mirror in $base (once)"
  rm -rf "$base"
  mkdir -p "$base"
  debootstrap --variant=minbase --include=lilv-utils "$suite" "$base" "$mirror" >build/package-root/debootstrap.log 2>&1 || {
    tail -20 build/package-root/debootstrap.log
    exit 1
  }
  touch "$base/.complete"
fi
rm -rf "$root"
cp -a "$base" "$root"
cp /etc/resolv.conf "$root/etc/resolv.conf"
cp "$deb" "$check_program" "$here/in-root-check.sh" "$root/tmp/"

# Runs a step of in-root-check.sh in the root, in a mount namespace of its
# own so that its /proc goes away with it.
in_root() {
  unshare --mount --fork chroot "$root" /bin/bash -c 'mount -t proc proc /proc && exec /tmp/in-root-check.sh "$@"' _ "$@"
}

in_root install "$(basename "$deb")" "$(basename "$check_program")"
echo "== the installed plug-in renders what the release build renders"
"$release/tools/render/tamblor-render" --float --preset 0 "$root/tmp/demo.wav" "$root/tmp/release-rendered.wav" >/dev/null
cmp "$root/tmp/rendered.wav" "$root/tmp/release-rendered.wav"
echo "  the same samples"

echo "== Ardour's VST 3 scanner on $PWD/$root/usr/lib/vst3/Tamblor.vst3"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
HOME="$scratch" LD_LIBRARY_PATH=/usr/lib/ardour7 /usr/lib/ardour7/ardour-vst3-scanner -f -q "$PWD/$root/usr/lib/vst3/Tamblor.vst3"
cache=$(find "$scratch/.cache/ardour7/vst" -name '*.v3i')
grep -o 'module="[^"]*"\|<VST3Info uid="[^"]*" name="[^"]*"' "$cache" | sed 's/^/  /'
grep -q "module=\"$PWD/$root/usr/lib/vst3/Tamblor.vst3/Contents/x86_64-linux/Tamblor.so\"" "$cache"
grep -q 'name="Tamblor"' "$cache"

in_root purge
rm -rf "$root"
echo "the package check passed"
