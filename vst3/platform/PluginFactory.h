// The module's factory: the factory information, the registered classes and
// their create functions. The host owns it through reference counting.
#pragma once

#include <vector>

#include "vst3/abi/PluginFactory.h"
#include "vst3/platform/RefCount.h"

namespace vst3 {

class PluginFactory : public IPluginFactory3 {
 public:
  // Returns a new object holding one reference, owned by the caller.
  using CreateFunction = FUnknown* (*)();

  explicit PluginFactory(const PFactoryInfo& info) noexcept;
  virtual ~PluginFactory();
  PluginFactory(const PluginFactory&) = delete;
  PluginFactory& operator=(const PluginFactory&) = delete;

  void registerClass(const PClassInfo2& info, CreateFunction create);

  tresult VST3_CALLCONV queryInterface(const char* iid, void** obj) override;
  std::uint32_t VST3_CALLCONV addRef() override;
  std::uint32_t VST3_CALLCONV release() override;

  tresult VST3_CALLCONV getFactoryInfo(PFactoryInfo* info) override;
  std::int32_t VST3_CALLCONV countClasses() override;
  tresult VST3_CALLCONV getClassInfo(std::int32_t index, PClassInfo* info) override;
  // Creates the class, asks it for iid and drops the creation reference.
  tresult VST3_CALLCONV createInstance(const char* cid, const char* iid, void** obj) override;
  tresult VST3_CALLCONV getClassInfo2(std::int32_t index, PClassInfo2* info) override;
  tresult VST3_CALLCONV getClassInfoUnicode(std::int32_t index, PClassInfoW* info) override;
  // Keeps the context (it may answer the Linux run loop) until replaced.
  tresult VST3_CALLCONV setHostContext(FUnknown* context) override;

  FUnknown* hostContext() const noexcept { return hostContext_; }

 private:
  struct RegisteredClass {
    PClassInfo2 info;
    CreateFunction create;
  };
  const RegisteredClass* classAt(std::int32_t index) const noexcept;

  RefCount refCount_;
  PFactoryInfo factoryInfo_;
  std::vector<RegisteredClass> classes_;
  FUnknown* hostContext_ = nullptr;
};

}  // namespace vst3
