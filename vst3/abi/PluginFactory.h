// The module's factory: what it offers and how instances are created.
#pragma once

#include <cstddef>

#include "vst3/abi/Unknown.h"

namespace vst3 {

// Declares what a loaded module offers and how objects are made from it. The host obtains the
// factory from an exported function, calls countClasses, reads class records by index, and passes
// a record's cid to createInstance along with the interface it wants. The second and third factory
// interfaces extend the first by inheritance, so their new functions follow the older ones in the
// vtable and a host that knows just the first can still use the object.
inline constexpr std::int32_t kFactoryClassesDiscardable = 0x1;
inline constexpr std::int32_t kFactoryLicenseCheck = 0x2;
inline constexpr std::int32_t kFactoryComponentNonDiscardable = 0x8;
inline constexpr std::int32_t kFactoryUnicode = 0x10;

inline constexpr std::int32_t kManyInstances = 0x7FFFFFFF;
inline constexpr std::uint32_t kComponentDistributable = 0x1;
inline constexpr std::uint32_t kComponentSimpleModeSupported = 0x2;

inline constexpr const char* kVstAudioEffectClass = "Audio Module Class";

struct PFactoryInfo {
  static constexpr std::size_t kNameSize = 64;
  static constexpr std::size_t kURLSize = 256;
  static constexpr std::size_t kEmailSize = 128;
  char vendor[kNameSize];
  char url[kURLSize];
  char email[kEmailSize];
  std::int32_t flags;
};

// cid is 16 raw bytes with no terminator, and it may contain zeros, so copy and compare it by
// length, never as a string. The category and name that follow are fixed-size text fields.
struct PClassInfo {
  static constexpr std::size_t kCategorySize = 32;
  static constexpr std::size_t kNameSize = 64;
  char cid[16];
  std::int32_t cardinality;
  char category[kCategorySize];
  char name[kNameSize];
};

struct PClassInfo2 {
  static constexpr std::size_t kSubCategoriesSize = 128;
  static constexpr std::size_t kVendorSize = 64;
  static constexpr std::size_t kVersionSize = 64;
  char cid[16];
  std::int32_t cardinality;
  char category[PClassInfo::kCategorySize];
  char name[PClassInfo::kNameSize];
  std::uint32_t classFlags;
  char subCategories[kSubCategoriesSize];
  char vendor[kVendorSize];
  char version[kVersionSize];
  char sdkVersion[kVersionSize];
};

// Mixes text widths: name, vendor and the two versions are UTF-16, while category and
// subCategories stay 8-bit. The wider name takes 128 bytes instead of 64, which moves classFlags
// from 116 in PClassInfo2 to 180 here, so the two records cannot be cast to each other.
struct PClassInfoW {
  char cid[16];
  std::int32_t cardinality;
  char category[PClassInfo::kCategorySize];
  char16 name[PClassInfo::kNameSize];
  std::uint32_t classFlags;
  char subCategories[PClassInfo2::kSubCategoriesSize];
  char16 vendor[PClassInfo2::kVendorSize];
  char16 version[PClassInfo2::kVersionSize];
  char16 sdkVersion[PClassInfo2::kVersionSize];
};

static_assert(sizeof(PFactoryInfo) == 452 && offsetof(PFactoryInfo, flags) == 448);
static_assert(sizeof(PClassInfo) == 116 && offsetof(PClassInfo, name) == 52);
static_assert(sizeof(PClassInfo2) == 440 && offsetof(PClassInfo2, classFlags) == 116 &&
              offsetof(PClassInfo2, sdkVersion) == 376);
static_assert(sizeof(PClassInfoW) == 696 && offsetof(PClassInfoW, classFlags) == 180 &&
              offsetof(PClassInfoW, vendor) == 312 && offsetof(PClassInfoW, sdkVersion) == 568);

class IPluginFactory : public FUnknown {
 public:
  static constexpr Uid iid = makeUid(0x7A4D811C, 0x52114A1F, 0xAED9D2EE, 0x0B43BF9F);

  // [main thread]
  virtual tresult VST3_CALLCONV getFactoryInfo(PFactoryInfo* info) = 0;
  virtual std::int32_t VST3_CALLCONV countClasses() = 0;
  virtual tresult VST3_CALLCONV getClassInfo(std::int32_t index, PClassInfo* info) = 0;
  // Both ids are raw 16-byte identifiers despite the char pointers. On success obj receives a
  // reference that the caller must release.
  virtual tresult VST3_CALLCONV createInstance(const char* cid, const char* iid, void** obj) = 0;
};

class IPluginFactory2 : public IPluginFactory {
 public:
  static constexpr Uid iid = makeUid(0x0007B650, 0xF24B4C0B, 0xA464EDB9, 0xF00B2ABB);

  // [main thread]
  virtual tresult VST3_CALLCONV getClassInfo2(std::int32_t index, PClassInfo2* info) = 0;
};

class IPluginFactory3 : public IPluginFactory2 {
 public:
  static constexpr Uid iid = makeUid(0x4555A2AB, 0xC1234E57, 0x9B122910, 0x36878931);

  // [main thread]
  virtual tresult VST3_CALLCONV getClassInfoUnicode(std::int32_t index, PClassInfoW* info) = 0;
  virtual tresult VST3_CALLCONV setHostContext(FUnknown* context) = 0;
};

// Exported by the module.
using GetFactoryProc = IPluginFactory*(VST3_CALLCONV*)();
using ModuleEntryProc = bool (*)(void*);
using ModuleExitProc = bool (*)();

}  // namespace vst3
