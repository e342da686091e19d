#!/usr/bin/env bash
# build-windows.sh JOBS PRESET...: builds the Windows module of each preset
# (build/<preset>/Tamblor.vst3) and the Linux module, then lays out the bundle
# for all platforms in build/bundle/Tamblor.vst3; the CLAP module of each
# (build/<preset>/Tamblor.clap) goes to build/bundle/CLAP/<arch>/Tamblor.clap.
set -euo pipefail
cd "$(dirname "$0")/../.."
jobs="$1"
shift
module_target=tamblor_vst3
clap_target=tamblor_clap
bundle=build/bundle/Tamblor.vst3
clap_dir=build/bundle/CLAP

cmake --preset release >/dev/null
cmake --build --preset release -j "$jobs" --target "$module_target" "$clap_target" >/dev/null
linux_bundle=build/release/Tamblor.vst3
[[ -f "$linux_bundle/Contents/x86_64-linux/Tamblor.so" ]] || {
  echo "the Linux build made no $linux_bundle/Contents/x86_64-linux/Tamblor.so" >&2
  exit 1
}
rm -rf "$bundle"
mkdir -p "$(dirname "$bundle")"
cp -R "$linux_bundle" "$bundle"
rm -rf "$clap_dir"
mkdir -p "$clap_dir/x86_64-linux"
cp build/release/Tamblor.clap "$clap_dir/x86_64-linux/Tamblor.clap"

for preset in "$@"; do
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs" --target "$module_target" "$clap_target" >/dev/null
  arch=$(sed -n 's/^TAMBLOR_WINDOWS_ARCH:[A-Z]*=//p' "build/$preset/CMakeCache.txt")
  mkdir -p "$bundle/Contents/$arch"
  cp "build/$preset/Tamblor.vst3" "$bundle/Contents/$arch/Tamblor.vst3"
  echo "build/$preset/Tamblor.vst3 -> $bundle/Contents/$arch/Tamblor.vst3"
  mkdir -p "$clap_dir/$arch"
  cp "build/$preset/Tamblor.clap" "$clap_dir/$arch/Tamblor.clap"
  echo "build/$preset/Tamblor.clap -> $clap_dir/$arch/Tamblor.clap"
done
