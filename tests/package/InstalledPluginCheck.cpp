// installed-plugin-check [--version VERSION]: finds the VST 3 bundles and
// CLAP files in the folders this platform's hosts search, loads each as a
// host does (our VST 3 host kit, our CLAP host), lists its classes, and runs
// one block of a tone through an instance of its first class. One line per
// plug-in file on standard output; exits 0 only when a Tamblor of each
// format was found, loaded and processed audio (at VERSION when given).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "tests/clap/ClapTestHost.h"
#include "tests/package/PluginFolders.h"
#include "vst3/abi/AudioProcessor.h"
#include "vst3/host/LoadedModule.h"
#include "vst3/host/ModuleInstance.h"
#include "vst3/host/MonoBlock.h"

namespace tamblor::packagecheck {

namespace {

constexpr int kFrames = 4800;

std::vector<float> Tone() {
  std::vector<float> tone(kFrames);
  for (int i = 0; i < kFrames; ++i) tone[i] = 0.1f * std::sin(2.0f * 3.14159265f * 1000.0f * i / 48000.0f);
  return tone;
}

// The output's peak; throws when a sample is not finite or the block is silent.
template <class Sample>
double CheckedPeak(const std::vector<Sample>& output) {
  double peak = 0.0;
  for (const Sample sample : output) {
    if (!std::isfinite(sample)) throw std::runtime_error("the output has a sample that is not finite");
    peak = std::max(peak, std::abs(double(sample)));
  }
  if (peak == 0.0) throw std::runtime_error("the output is silent");
  return peak;
}

std::string Decibels(double peak) { return std::to_string(int(std::lround(20.0 * std::log10(peak)))) + " dBFS"; }

struct Findings {
  bool vst3 = false;
  bool clap = false;
};

// Each Audio Module Class; the first one processes the tone. True when one is Tamblor at `version`.
bool CheckVst3(const std::filesystem::path& bundle, const std::string& version) {
  vst3::host::LoadedModule module(Vst3ModuleInBundle(bundle));
  vst3::IPluginFactory* factory = module.getFactory();
  if (factory == nullptr) throw std::runtime_error("the module has no factory");
  vst3::IPluginFactory2* factory2 = nullptr;
  factory->queryInterface(vst3::IPluginFactory2::iid.bytes, reinterpret_cast<void**>(&factory2));
  bool tamblor = false;
  std::string line = "VST3 " + bundle.string() + ":";
  for (std::int32_t index = 0; factory2 != nullptr && index < factory2->countClasses(); ++index) {
    vst3::PClassInfo2 info{};
    if (factory2->getClassInfo2(index, &info) != vst3::kResultOk) continue;
    if (std::strcmp(info.category, "Audio Module Class") != 0) continue;
    line += std::string(" ") + info.name + " " + info.version + ";";
    if (std::string(info.name) == "Tamblor" && (version.empty() || version == info.version)) tamblor = true;
    if (index == 0) {
      vst3::Uid classId{};
      std::memcpy(classId.bytes, info.cid, sizeof classId.bytes);
      vst3::host::ModuleInstance instance(*factory, classId);
      instance.StartAsHostDoes(vst3::kSample32, kFrames);
      line += " processed a tone of " + Decibels(0.1) + " into " +
              Decibels(CheckedPeak(vst3::host::ProcessMono(*instance.processor, Tone()))) + ";";
    }
  }
  if (factory2 != nullptr) factory2->release();
  factory->release();
  std::cout << line << "\n";
  return tamblor;
}

bool CheckClap(const std::filesystem::path& file, const std::string& version) {
  claptest::LoadedClap module(file.string());
  const auto* factory = module.GetFactory<clap::clap_plugin_factory_t>(clap::CLAP_PLUGIN_FACTORY_ID);
  if (factory == nullptr) throw std::runtime_error("the module has no plug-in factory");
  bool tamblor = false;
  std::string line = "CLAP " + file.string() + ":";
  for (std::uint32_t index = 0; index < factory->get_plugin_count(factory); ++index) {
    const clap::clap_plugin_descriptor_t* descriptor = factory->get_plugin_descriptor(factory, index);
    if (descriptor == nullptr) continue;
    line += std::string(" ") + descriptor->name + " " + descriptor->version + ";";
    if (std::string(descriptor->name) == "Tamblor" && (version.empty() || version == descriptor->version))
      tamblor = true;
    if (index == 0) {
      claptest::TestHost host;
      claptest::ClapInstance instance(host, module, index);
      instance.Start(kFrames);
      line +=
          " processed a tone of " + Decibels(0.1) + " into " + Decibels(CheckedPeak(instance.Process(Tone()))) + ";";
    }
  }
  std::cout << line << "\n";
  return tamblor;
}

// Every entry of `folder` with `extension`, checked by `check`; a file that
// fails is reported and counts as not found.
template <class Check>
bool CheckFolder(const std::filesystem::path& folder, const char* extension, Check check) {
  std::error_code error;
  bool found = false;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (entry.path().extension() != extension) continue;
    try {
      found = check(entry.path()) || found;
    } catch (const std::exception& failure) {
      std::cout << entry.path().string() << ": " << failure.what() << "\n";
    }
  }
  return found;
}

}  // namespace

int Run(int argc, char** argv) {
  std::string version;
  if (argc == 3 && std::string(argv[1]) == "--version") {
    version = argv[2];
  } else if (argc != 1) {
    std::cerr << "usage: installed-plugin-check [--version VERSION]\n";
    return 2;
  }
  Findings findings;
  for (const auto& folder : Vst3Folders())
    findings.vst3 =
        CheckFolder(folder, ".vst3", [&](const auto& path) { return CheckVst3(path, version); }) || findings.vst3;
  for (const auto& folder : ClapFolders())
    findings.clap =
        CheckFolder(folder, ".clap", [&](const auto& path) { return CheckClap(path, version); }) || findings.clap;
  const std::string which = version.empty() ? "Tamblor" : "Tamblor " + version;
  if (!findings.vst3) std::cout << "no VST 3 " << which << " in the VST 3 folders\n";
  if (!findings.clap) std::cout << "no CLAP " << which << " in the CLAP folders\n";
  return findings.vst3 && findings.clap ? 0 : 1;
}

}  // namespace tamblor::packagecheck

int main(int argc, char** argv) {
  try {
    return tamblor::packagecheck::Run(argc, argv);
  } catch (const std::exception& failure) {
    std::cout << failure.what() << "\n";
    return 1;
  }
}
