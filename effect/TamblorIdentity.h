// Who the plug-in is, as the factory, the plug-in base and the bundle tell
// hosts. The version numbers are the project version of the top-level
// CMakeLists.txt.
#pragma once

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

}  // namespace tamblor
