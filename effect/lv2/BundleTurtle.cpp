// tamblor-lv2-turtle <bundle folder>: writes manifest.ttl, and the
// description and presets of each class (Tamblor.ttl and presets.ttl,
// TamblorStereo.ttl and presets-stereo.ttl) into the bundle from a started
// instance of the class, as the LV2 module makes it; the UI is Tamblor_ui.so. Exit status 1 when a file cannot be
// written.
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "effect/Tamblor.h"
#include "effect/TamblorIdentity.h"
#include "lv2/BundleDescription.h"

namespace tamblor {
namespace {

constexpr double kAnyUsableRate = 48000.0;

bool WriteFile(const std::string& path, const std::string& text) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << text;
  file.close();
  if (!file) std::cerr << "tamblor-lv2-turtle: cannot write " << path << "\n";
  return static_cast<bool>(file);
}

// Writes the files into folder; false when one cannot be written. Both
// classes share the editor, which the mono class declares.
bool WriteBundleFiles(const std::string& folder) {
  const lv2::PluginIdentity identities[] = {
      {kTamblorLv2Uri, kTamblorName, kTamblorLv2Class, "Tamblor.so", "Tamblor.ttl", "presets.ttl", kTamblorVendor,
       kTamblorUrl, kTamblorEmail, TAMBLOR_VERSION_MINOR, TAMBLOR_VERSION_PATCH, kTamblorLv2UiUri, "Tamblor_ui.so"},
      {kTamblorStereoLv2Uri, kTamblorStereoName, kTamblorLv2Class, "Tamblor.so", "TamblorStereo.ttl",
       "presets-stereo.ttl", kTamblorVendor, kTamblorUrl, kTamblorEmail, TAMBLOR_VERSION_MINOR, TAMBLOR_VERSION_PATCH,
       kTamblorLv2UiUri, nullptr}};
  static_assert(std::size(identities) == kTamblorClasses.size());
  std::string manifest;
  for (std::size_t index = 0; index < kTamblorClasses.size(); ++index) {
    const lv2::PluginIdentity& identity = identities[index];
    Tamblor effect(nullptr, kTamblorClasses[index].layout);
    effect.Start(kAnyUsableRate);
    const lv2::BundleFiles files = lv2::DescribeBundle(identity, effect);
    manifest += (index == 0 ? "" : "\n") + files.manifest;
    if (!WriteFile(folder + "/" + identity.descriptionFile, files.plugin) ||
        !WriteFile(folder + "/" + identity.presetsFile, files.presets))
      return false;
  }
  return WriteFile(folder + "/manifest.ttl", manifest);
}

}  // namespace
}  // namespace tamblor

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: tamblor-lv2-turtle <bundle folder>\n";
    return 2;
  }
  return tamblor::WriteBundleFiles(argv[1]) ? 0 : 1;
}
