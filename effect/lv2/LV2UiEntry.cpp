// The LV2 UI module's one export: the descriptor of Tamblor's editor. The
// UI's plug-in object holds the effect's parameters and editor, not its chain.
#include <lv2/ui/ui.h>

#include <memory>

#include "effect/TamblorConfig.h"
#include "effect/TamblorIdentity.h"
#include "effect/TamblorParameters.h"
#include "effect/editor/TamblorEditor.h"
#include "lv2/UiEntry.h"

namespace tamblor {
namespace {

// At the values a fresh instance holds until the host sends the ports' values.
std::unique_ptr<lv2::UiParameterHost> CreateTamblorUi() {
  auto host = std::make_unique<lv2::UiParameterHost>(TamblorConfig());
  DeclareTamblorParameters(*host);
  host->AttachEditor(BuildTamblorEditor(*host));
  DefineTamblorPresets(*host);
  host->RecallPreset(0);
  return host;
}

const lv2::UiEntry tamblorUi(kTamblorLv2UiUri, CreateTamblorUi);

}  // namespace
}  // namespace tamblor

LV2_SYMBOL_EXPORT const LV2UI_Descriptor* lv2ui_descriptor(std::uint32_t index) {
  return index == 0 ? tamblor::tamblorUi.Descriptor() : nullptr;
}
