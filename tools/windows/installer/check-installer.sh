#!/usr/bin/env bash
# check-installer.sh: builds the installer (build-installer.sh) and checks
# it under Wine in a fresh 64-bit and a fresh 32-bit prefix. In each: an
# older version installed silently (/S), then this one over it; every file
# must then be where it belongs, the same as the build's and nothing else
# beside it; installed-plugin-check (our VST 3 host kit and CLAP host, of
# each architecture the prefix runs) finds the plug-ins in the Common Files
# folders, loads them and processes audio; the uninstaller registered in
# the list of programs must remove every file and its registry key.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
cd "$here/../../.."
if [[ -z "${DISPLAY:-}" ]]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi
version=$(tools/package/project-version.sh)
older=0.9.0
installer=$(tools/windows/installer/build-installer.sh)
older_installer=$(tools/windows/installer/build-installer.sh "$older")
resources=build/release/Tamblor.vst3/Contents/Resources
failures=0
fail() {
  echo "  FAILED: $*"
  failures=$((failures + 1))
}

# The version in the file's properties (its version resource, UTF-16 text).
for field in ProductVersion FileVersion; do
  shown=$(strings -el "$installer" | grep -A1 -x "$field" | sed -n 2p)
  echo "== $(basename "$installer"): $field $shown"
  [[ "$shown" == "$version" ]] || fail "the installer's $field is $shown"
done
key='Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\Tamblor'

# Runs a Windows program in the prefix and waits until every process of the
# prefix has ended (an uninstaller goes on in a copy of itself), so that the
# registry is written out too.
run_in_prefix() {
  tools/windows/wine-run "$prefix" "$@" </dev/null
  timeout 120 wineserver -w
}

# The files an architecture's plug-ins are, below drive_c: the installed
# path, a tab, the file it comes from.
expected_files() {
  local common="$1" arch="$2" build="$3"
  printf '%s\t%s\n' "$common/CLAP/Tamblor.clap" "$build/Tamblor.clap"
  printf '%s\t%s\n' "$common/VST3/Tamblor.vst3/Contents/$arch/Tamblor.vst3" "$build/Tamblor.vst3"
  (cd "$resources" && find . -type f | sed 's|^\./||') | while read -r file; do
    printf '%s\t%s\n' "$common/VST3/Tamblor.vst3/Contents/Resources/$file" "$resources/$file"
  done
}

for arch in win64 win32; do
  echo "== Wine prefix $arch"
  prefix="$PWD/build/installer/wine-$arch"
  drive="$prefix/drive_c"
  rm -rf "$prefix" "$prefix.lock"
  export WINEARCH="$arch" WINEPREFIX="$prefix"
  if [[ "$arch" == win64 ]]; then
    layout=$({ expected_files "Program Files/Common Files" x86_64-win build/windows-x86_64
      expected_files "Program Files (x86)/Common Files" x86-win build/windows-i686; })
    checks=(build/windows-x86_64/tests/package/installed-plugin-check.exe build/windows-i686/tests/package/installed-plugin-check.exe)
  else
    layout=$(expected_files "Program Files/Common Files" x86-win build/windows-i686)
    checks=(build/windows-i686/tests/package/installed-plugin-check.exe)
  fi
  uninstaller="Program Files/Tamblor/Uninstall Tamblor.exe"

  run_in_prefix "$older_installer" /S
  # What the older version had in its bundle that this one does not, and
  # a CLAP module of other bytes.
  while IFS=$'\t' read -r installed _; do
    common="$drive/${installed%/CLAP/Tamblor.clap}"
    if [[ ! -d "$common/VST3/Tamblor.vst3/Contents/Resources" || ! -f "$common/CLAP/Tamblor.clap" ]]; then
      fail "$older installed no plug-ins into $common"
      continue
    fi
    echo "from $older" >"$common/VST3/Tamblor.vst3/Contents/Resources/stale-from-$older.txt"
    echo "module of $older" >"$common/CLAP/Tamblor.clap"
  done <<<"$(echo "$layout" | grep $'CLAP/Tamblor.clap\t')"
  run_in_prefix "$installer" /S

  echo "  installed:"
  actual=$(cd "$drive" && find "Program Files"*/Common\ Files/{VST3,CLAP} -type f 2>/dev/null | sort)
  echo "$actual" | sed 's/^/    /'
  [[ "$actual" == "$(echo "$layout" | cut -f1 | sort)" ]] || fail "the plug-in files are not these: $(echo; echo "$layout")"
  while IFS=$'\t' read -r installed source; do
    cmp -s "$drive/$installed" "$source" || fail "$installed differs from $source"
  done <<<"$layout"
  [[ -f "$drive/$uninstaller" ]] || fail "no $uninstaller"
  grep -A12 "^\[$key\]" "$prefix/system.reg" | grep -q "^\"DisplayVersion\"=\"$version\"" ||
    fail "the list of programs has no Tamblor $version"
  [[ $(grep -c "Uninstall\\\\\\\\Tamblor\]" "$prefix/system.reg") == 1 ]] || fail "Tamblor is listed more than once"

  for check in "${checks[@]}"; do
    echo "  $(basename "$(dirname "$(dirname "$(dirname "$check")")")") $(basename "$check"):"
    run_in_prefix "$check" --version "$version" >"$prefix/found.txt" || fail "$check found no Tamblor $version"
    sed 's/^/    /' "$prefix/found.txt"
  done

  run_in_prefix "C:/$uninstaller" /S
  left=$(cd "$drive" && find . -iname '*tamblor*' | grep -v '/users/' || true)
  [[ -z "$left" ]] || fail "the uninstaller left $left"
  ! grep -q "Uninstall\\\\\\\\Tamblor\]" "$prefix/system.reg" || fail "the uninstaller left its registry key"
  echo "  uninstalled: no file and no registry key left"
  unset WINEARCH WINEPREFIX
  # A prefix takes a gigabyte; one that shows a failure stays for a look.
  ((failures > 0)) || rm -rf "$prefix" "$prefix.lock"
done
if ((failures > 0)); then
  echo "the installer check FAILED ($failures failures)"
  exit 1
fi
echo "the installer check passed"
