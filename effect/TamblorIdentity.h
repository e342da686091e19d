// Who the plug-in is, as the factory, the plug-in base and the bundle tell
// hosts. The version numbers are the project version of the top-level
// CMakeLists.txt.
#pragma once

#include <array>
#include <cstdint>

#include "framework/EffectConfig.h"
#include "vst3/abi/Platform.h"

namespace tamblor {

inline constexpr char kTamblorName[] = "Tamblor";
inline constexpr char kTamblorStereoName[] = "Tamblor Stereo";
inline constexpr char kTamblorVendor[] = "Corvane";
inline constexpr char kTamblorUrl[] = "https://corvane.example";
inline constexpr char kTamblorEmail[] = "plugins@corvane.example";
inline constexpr char kTamblorDescription[] = "Mono colored expander";
// The CLAP plug-in id, the vendor's domain reversed.
inline constexpr char kTamblorClapId[] = "example.corvane.tamblor";
// The CLAP preset-discovery provider of the factory presets.
inline constexpr char kTamblorClapPresetProviderId[] = "example.corvane.tamblor.factory-presets";
// The VST 3 subcategories of the class.
inline constexpr char kTamblorCategories[] = "Fx|Dynamics";
// The LV2 plug-in's URI, its class in the LV2 core vocabulary, and its UI's URI.
inline constexpr char kTamblorLv2Uri[] = "https://corvane.example/plugins/tamblor";
inline constexpr char kTamblorLv2Class[] = "ExpanderPlugin";
inline constexpr char kTamblorLv2UiUri[] = "https://corvane.example/plugins/tamblor#ui";

inline constexpr char kTamblorVersionText[] = TAMBLOR_VERSION;
// 0xMMMMmmpp: major, minor, patch.
inline constexpr std::int32_t kTamblorVersion =
    (TAMBLOR_VERSION_MAJOR << 16) | (TAMBLOR_VERSION_MINOR << 8) | TAMBLOR_VERSION_PATCH;

// The four-character codes of the plug-in and its maker.
inline constexpr std::int32_t kTamblorUniqueCode = FourCharCode("lvu2");
inline constexpr std::int32_t kTamblorMakerCode = FourCharCode("Qrvx");

// The class identifier, as four numbers laid out by the platform's rule; the
// last two are the maker's and the plug-in's codes. On Windows its bytes are
// 0D E7 AE F2 DE 00 4E 4F, "Qrvx", "lvu2".
inline constexpr vst3::Uid kTamblorClassId =
    vst3::makeUid(0xF2AEE70D, 0x00DE4F4E, std::uint32_t(kTamblorMakerCode), std::uint32_t(kTamblorUniqueCode));

// The two classes of the module: the mono plug-in, and its stereo form whose
// channels share one detector and one gain.
enum class TamblorLayout { kMono, kStereo };

constexpr std::int32_t ChannelCount(TamblorLayout layout) { return layout == TamblorLayout::kStereo ? 2 : 1; }

inline constexpr char kTamblorStereoDescription[] = "Stereo-linked colored expander";
inline constexpr char kTamblorStereoClapId[] = "example.corvane.tamblor-stereo";
inline constexpr char kTamblorStereoLv2Uri[] = "https://corvane.example/plugins/tamblor-stereo";
inline constexpr std::int32_t kTamblorStereoUniqueCode = FourCharCode("lvs2");
inline constexpr vst3::Uid kTamblorStereoClassId =
    vst3::makeUid(0x5A3C91E4, 0x7B1D4C22, std::uint32_t(kTamblorMakerCode), std::uint32_t(kTamblorStereoUniqueCode));

// What each format tells hosts of a class; the parameters, presets, state
// and editor are the same for both.
struct TamblorClass {
  TamblorLayout layout;
  const char* name;
  const char* description;
  std::int32_t uniqueCode;
  vst3::Uid classId;
  const char* clapId;
  const char* lv2Uri;
};

inline constexpr std::array<TamblorClass, 2> kTamblorClasses = {{
    {TamblorLayout::kMono, kTamblorName, kTamblorDescription, kTamblorUniqueCode, kTamblorClassId, kTamblorClapId,
     kTamblorLv2Uri},
    {TamblorLayout::kStereo, kTamblorStereoName, kTamblorStereoDescription, kTamblorStereoUniqueCode,
     kTamblorStereoClassId, kTamblorStereoClapId, kTamblorStereoLv2Uri},
}};

constexpr const TamblorClass& ClassOf(TamblorLayout layout) {
  return kTamblorClasses[layout == TamblorLayout::kStereo ? 1 : 0];
}

}  // namespace tamblor
