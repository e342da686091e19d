/*
 * Drives one plug-in instance through its life as a host would: creation, start, setup changes,
 * state transfer and teardown. The constructor gets the component from the factory and queries it
 * for the other two interfaces, so the instance owns three references, which the destructor gives
 * back. StartAsHostDoes has to come before processing, since construction alone does not
 * initialize the component.
 */
#include "vst3/host/ModuleInstance.h"

#include <stdexcept>

#include "vst3/host/MemoryStream.h"
#include "vst3/host/StartProcessing.h"

namespace vst3::host {
namespace {

template <class Interface>
Interface* Query(FUnknown* object) {
  void* answered = nullptr;
  // A successful query leaves the caller owning a reference, which the destructor or the
  // constructor's catch block releases.
  if (object->queryInterface(Interface::iid.bytes, &answered) != kResultOk || answered == nullptr)
    throw std::runtime_error("interface missing");
  return static_cast<Interface*>(answered);
}

}  // namespace

ModuleInstance::ModuleInstance(IPluginFactory& factory, const Uid& classId) {
  void* created = nullptr;
  const tresult result = factory.createInstance(classId.bytes, IComponent::iid.bytes, &created);
  if (result != kResultOk || created == nullptr) throw std::runtime_error("no instance");
  component = static_cast<IComponent*>(created);
  try {
    processor = Query<IAudioProcessor>(component);
    controller = Query<IEditController>(component);
  } catch (...) {
    // The destructor does not run when the constructor throws, so references are dropped here; the
    // controller is queried last and is therefore never held at this point.
    if (processor != nullptr) processor->release();
    component->release();
    throw;
  }
}

ModuleInstance::~ModuleInstance() {
  // The component is deactivated and terminated while all three references are still held, so no
  // interface is let go before shutdown is done.
  component->setActive(0);
  component->terminate();
  controller->release();
  processor->release();
  component->release();
}

void ModuleInstance::StartAsHostDoes(std::int32_t sampleSize, std::int32_t maxBlock, double rate) {
  if (component->initialize(&host) != kResultOk) throw std::runtime_error("initialize failed");
  controller->setComponentHandler(&handler);
  if (StartProcessing(*component, *processor, {kRealtime, sampleSize, maxBlock, rate}) != kResultOk)
    throw std::runtime_error("setup failed");
}

tresult ModuleInstance::Setup(std::int32_t sampleSize, std::int32_t maxBlock, double rate) {
  component->setActive(0);
  ProcessSetup setup{kRealtime, sampleSize, maxBlock, rate};
  const tresult result = processor->setupProcessing(setup);
  // Activation follows even when the new setup was refused; the caller learns of that only from
  // the returned result.
  component->setActive(1);
  return result;
}

std::vector<unsigned char> ModuleInstance::State() {
  MemoryStream stream;
  if (component->getState(&stream) != kResultOk) return {};
  // Copies the bytes out, since the stream ends with this call.
  return stream.bytes();
}

tresult ModuleInstance::Restore(const std::vector<unsigned char>& bytes) {
  MemoryStream stream(bytes);
  // The stream starts at position 0 on its own copy of the bytes and is local, so the plug-in must
  // be finished with it when setState returns.
  return component->setState(&stream);
}

}  // namespace vst3::host
