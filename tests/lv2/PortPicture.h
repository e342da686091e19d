// The picture the editor must show for a set of port values: the headless
// surface's picture of the effect's own layout at those values, its meter
// at the gain reduction port's value.
#pragma once

#include <cstdint>
#include <vector>

#include "tests/editor/TamblorPanel.h"
#include "tests/lv2/LilvHost.h"

namespace tamblor::lilvhost {

// controls: plain values indexed by port, as TamblorPlugin holds them; the
// picture at the scale factor given.
inline panel::Picture PictureOfPorts(const std::vector<float>& controls, double scale = 1.0) {
  Tamblor effect{nullptr};
  panel::Values values{};
  for (int index = 0; index < kParameterCount; ++index)
    values[std::size_t(index)] =
        effect.Parameter(index)->NormalizeValue(controls[kFirstParameterPort + static_cast<std::uint32_t>(index)]);
  return panel::ReferencePicture(values, std::nullopt, controls[kGainReductionPort], scale);
}

}  // namespace tamblor::lilvhost
