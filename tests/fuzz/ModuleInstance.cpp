#include "tests/fuzz/ModuleInstance.h"

#include <stdexcept>

#include "vst3/host/MemoryStream.h"

namespace tamblor::fuzz {
namespace {

const Uid kTamblorCid = makeUid(0xF2AEE70D, 0x00DE4F4E, 0x51727678, 0x6C767532);

template <class Interface>
Interface* Query(FUnknown* object) {
  void* answered = nullptr;
  if (object->queryInterface(Interface::iid.bytes, &answered) != kResultOk || answered == nullptr)
    throw std::runtime_error("interface missing");
  return static_cast<Interface*>(answered);
}

}  // namespace

host::LoadedModule& TamblorModule() {
  static host::LoadedModule loaded(TAMBLOR_MODULE_PATH);
  return loaded;
}

ModuleInstance::ModuleInstance() {
  IPluginFactory* factory = TamblorModule().getFactory();
  void* created = nullptr;
  const tresult result = factory->createInstance(kTamblorCid.bytes, IComponent::iid.bytes, &created);
  factory->release();
  if (result != kResultOk || created == nullptr) throw std::runtime_error("no instance");
  component = static_cast<IComponent*>(created);
  processor = Query<IAudioProcessor>(component);
  controller = Query<IEditController>(component);
}

ModuleInstance::~ModuleInstance() {
  component->setActive(0);
  component->terminate();
  controller->release();
  processor->release();
  component->release();
}

void ModuleInstance::StartAsHostDoes(std::int32_t sampleSize, std::int32_t maxBlock, double rate) {
  if (component->initialize(&host) != kResultOk) throw std::runtime_error("initialize failed");
  controller->setComponentHandler(&handler);
  SpeakerArrangement mono = kArrangementMono;
  processor->setBusArrangements(&mono, 1, &mono, 1);
  component->activateBus(kAudio, kInput, 0, 1);
  component->activateBus(kAudio, kOutput, 0, 1);
  if (Setup(sampleSize, maxBlock, rate) != kResultOk) throw std::runtime_error("setup failed");
}

tresult ModuleInstance::Setup(std::int32_t sampleSize, std::int32_t maxBlock, double rate) {
  component->setActive(0);
  ProcessSetup setup{kRealtime, sampleSize, maxBlock, rate};
  const tresult result = processor->setupProcessing(setup);
  component->setActive(1);
  return result;
}

std::vector<unsigned char> ModuleInstance::State() {
  host::MemoryStream stream;
  if (component->getState(&stream) != kResultOk) return {};
  return stream.bytes();
}

tresult ModuleInstance::Restore(const std::vector<unsigned char>& bytes) {
  host::MemoryStream stream(bytes);
  return component->setState(&stream);
}

}  // namespace tamblor::fuzz
