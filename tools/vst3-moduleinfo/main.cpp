// tamblor-vst3-moduleinfo: loads a built VST 3 module, asks its factory what
// it offers and writes the bundle's moduleinfo.json from the answers, so the
// file always describes the binary beside it.
//
//   tamblor-vst3-moduleinfo <module.so> <module version> <output.json>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>
#include <string>

#include "tools/vst3-moduleinfo/ModuleInfoJson.h"
#include "vst3/abi/PluginFactory.h"
#include "vst3/host/InterfacePtr.h"
#include "vst3/host/LoadedModule.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::cerr << "usage: " << argv[0] << " <module.so> <module version> <output.json>\n";
    return 2;
  }
  try {
    const std::filesystem::path modulePath = argv[1];
    const vst3::host::LoadedModule module(modulePath);
    const auto factory = vst3::host::InterfacePtr<vst3::IPluginFactory>::adopt(module.getFactory());
    if (!factory) throw std::runtime_error("GetPluginFactory returned no factory");
    const std::filesystem::path output = argv[3];
    const std::string json =
        tamblor::moduleinfo::DescribeModule(*factory.get(), modulePath.stem().string(), argv[2], output.parent_path());
    std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
    out << json;
    if (!out.flush()) throw std::runtime_error(std::string("cannot write ") + argv[3]);
    return 0;
  } catch (const std::exception& error) {
    std::cerr << argv[0] << ": " << argv[1] << ": " << error.what() << "\n";
    return 1;
  }
}
