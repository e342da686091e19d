#include "tests/support/BuiltModule.h"

#include "vst3/host/InterfacePtr.h"

namespace tamblor::built {
namespace {

// A new reference, held while one instance is created.
vst3::host::InterfacePtr<vst3::IPluginFactory> TamblorFactory() {
  return vst3::host::InterfacePtr<vst3::IPluginFactory>::adopt(TamblorModule().getFactory());
}

}  // namespace

vst3::host::LoadedModule& TamblorModule() {
  static vst3::host::LoadedModule loaded(TAMBLOR_MODULE_PATH);
  return loaded;
}

TamblorInstance::TamblorInstance(const vst3::Uid& classId)
    : vst3::host::ModuleInstance(*TamblorFactory().get(), classId) {}

}  // namespace tamblor::built
