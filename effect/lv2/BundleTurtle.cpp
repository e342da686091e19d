// tamblor-lv2-turtle <bundle folder>: writes manifest.ttl, Tamblor.ttl and
// presets.ttl into the bundle from a started instance of the effect, as the
// LV2 module makes it; the UI is Tamblor_ui.so. Exit status 1 when a file cannot be written.
#include <fstream>
#include <iostream>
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

// Writes the files into folder; false when one cannot be written.
bool WriteBundleFiles(const std::string& folder) {
  const lv2::PluginIdentity identity{kTamblorLv2Uri,        kTamblorName,     kTamblorLv2Class, "Tamblor.so",
                                     kTamblorVendor,        kTamblorUrl,      kTamblorEmail,    TAMBLOR_VERSION_MINOR,
                                     TAMBLOR_VERSION_PATCH, kTamblorLv2UiUri, "Tamblor_ui.so"};
  Tamblor effect(nullptr);
  effect.Start(kAnyUsableRate);
  const lv2::BundleFiles files = lv2::DescribeBundle(identity, effect);
  return WriteFile(folder + "/manifest.ttl", files.manifest) &&
         WriteFile(folder + "/" + lv2::PluginFileName(identity), files.plugin) &&
         WriteFile(folder + "/presets.ttl", files.presets);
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
