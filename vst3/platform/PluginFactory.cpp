/*
 * Serves class descriptions and new instances from one list, kept in registration order, so a
 * class's place in it is the index the host passes. The class info calls find their entry through
 * classAt and copy it out in the form asked for, while createInstance searches by class identifier
 * instead. The reference count decides when the factory deletes itself, and the held host context
 * is released with it.
 */
#include "vst3/platform/PluginFactory.h"

#include <cstring>

#include "framework/NoThrow.h"
#include "vst3/platform/InterfaceQuery.h"
#include "vst3/platform/Utf16.h"

namespace vst3 {

PluginFactory::PluginFactory(const PFactoryInfo& info) noexcept : factoryInfo_(info) {}

PluginFactory::~PluginFactory() {
  if (hostContext_ != nullptr) hostContext_->release();
}

void PluginFactory::registerClass(const PClassInfo2& info, CreateFunction create) {
  classes_.push_back(RegisteredClass{info, create});
}

tresult VST3_CALLCONV PluginFactory::queryInterface(const char* iid, void** obj) {
  return answerQuery(
      iid, obj,
      {offer<FUnknown>(this), offer<IPluginFactory>(this), offer<IPluginFactory2>(this), offer<IPluginFactory3>(this)});
}

std::uint32_t VST3_CALLCONV PluginFactory::addRef() { return refCount_.increment(); }

std::uint32_t VST3_CALLCONV PluginFactory::release() {
  const std::uint32_t remaining = refCount_.decrement();
  // The count is returned from a local because no member may be touched after the delete.
  if (remaining == 0) delete this;
  return remaining;
}

const PluginFactory::RegisteredClass* PluginFactory::classAt(std::int32_t index) const noexcept {
  // With two classes, 0 and 1 are valid while -1 and 2 give null, which the callers answer with
  // kInvalidArgument. The returned pointer holds only until registerClass next grows the vector.
  if (index < 0 || static_cast<std::size_t>(index) >= classes_.size()) return nullptr;
  return &classes_[static_cast<std::size_t>(index)];
}

tresult VST3_CALLCONV PluginFactory::getFactoryInfo(PFactoryInfo* info) {
  if (info == nullptr) return kInvalidArgument;
  *info = factoryInfo_;
  return kResultOk;
}

std::int32_t VST3_CALLCONV PluginFactory::countClasses() { return static_cast<std::int32_t>(classes_.size()); }

tresult VST3_CALLCONV PluginFactory::getClassInfo(std::int32_t index, PClassInfo* info) {
  const RegisteredClass* registered = classAt(index);
  if (registered == nullptr || info == nullptr) return kInvalidArgument;
  std::memcpy(info->cid, registered->info.cid, sizeof info->cid);
  info->cardinality = registered->info.cardinality;
  std::memcpy(info->category, registered->info.category, sizeof info->category);
  std::memcpy(info->name, registered->info.name, sizeof info->name);
  return kResultOk;
}

tresult VST3_CALLCONV PluginFactory::getClassInfo2(std::int32_t index, PClassInfo2* info) {
  const RegisteredClass* registered = classAt(index);
  if (registered == nullptr || info == nullptr) return kInvalidArgument;
  *info = registered->info;
  return kResultOk;
}

tresult VST3_CALLCONV PluginFactory::getClassInfoUnicode(std::int32_t index, PClassInfoW* info) {
  const RegisteredClass* registered = classAt(index);
  if (registered == nullptr || info == nullptr) return kInvalidArgument;
  const PClassInfo2& source = registered->info;
  std::memcpy(info->cid, source.cid, sizeof info->cid);
  info->cardinality = source.cardinality;
  std::memcpy(info->category, source.category, sizeof info->category);
  // strnlen stops at the array's size, so a name that fills its field without a terminating zero
  // isn't read past the end.
  widenInto(info->name, std::string_view(source.name, strnlen(source.name, sizeof source.name)));
  info->classFlags = source.classFlags;
  std::memcpy(info->subCategories, source.subCategories, sizeof info->subCategories);
  widenInto(info->vendor, std::string_view(source.vendor, strnlen(source.vendor, sizeof source.vendor)));
  widenInto(info->version, std::string_view(source.version, strnlen(source.version, sizeof source.version)));
  widenInto(info->sdkVersion,
            std::string_view(source.sdkVersion, strnlen(source.sdkVersion, sizeof source.sdkVersion)));
  return kResultOk;
}

tresult VST3_CALLCONV PluginFactory::createInstance(const char* cid, const char* iid, void** obj) {
  if (obj == nullptr) return kInvalidArgument;
  *obj = nullptr;
  // The out pointer is already null here, so a null identifier or an unknown class leaves the
  // caller no stale pointer.
  if (cid == nullptr || iid == nullptr) return kInvalidArgument;
  for (const RegisteredClass& registered : classes_) {
    // Compares the identifier's full byte size, zero bytes included. If two entries share an
    // identifier, the one registered first is created.
    if (std::memcmp(cid, registered.info.cid, sizeof registered.info.cid) != 0) continue;
    return tamblor::NoThrow(kInternalError, [&] {
      FUnknown* instance = registered.create();
      if (instance == nullptr) return kOutOfMemory;
      const tresult result = instance->queryInterface(iid, obj);
      // Drops the creation reference. When the query succeeds the count goes 1, 2, 1 and the
      // caller is sole owner; when it is refused, it goes 1, 0 and the instance is gone.
      instance->release();
      return result;
    });
  }
  return kNoInterface;
}

tresult VST3_CALLCONV PluginFactory::setHostContext(FUnknown* context) {
  // Adding before releasing matters when the same context is set again: releasing first could drop
  // its last reference while it is still to be kept. Null just lets go of the held context.
  if (context != nullptr) context->addRef();
  if (hostContext_ != nullptr) hostContext_->release();
  hostContext_ = context;
  return kResultOk;
}

}  // namespace vst3
