// The speaker arrangement the plug-in declares for a channel count.
#pragma once

#include "vst3/abi/Platform.h"

namespace tamblor {

// 1: mono, 2: L R, 3: L R Cs, 4: W X Y Z, 5: L R C Ls Rs, 6: L R C Lfe Ls Rs,
// any other count: empty.
vst3::SpeakerArrangement ArrangementForChannels(std::int32_t channels);

}  // namespace tamblor
