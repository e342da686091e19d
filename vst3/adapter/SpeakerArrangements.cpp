/*
 * Maps a channel count to a bit mask with one bit set per channel: three channels give 0x103, bits
 * 0, 1 and 8.
 */
#include "vst3/adapter/SpeakerArrangements.h"

namespace tamblor {

vst3::SpeakerArrangement ArrangementForChannels(std::int32_t channels) {
  switch (channels) {
    case 1:
      return 0x80000;
    case 2:
      return 0x3;
    case 3:
      return 0x103;
    case 4:
      return 0xF00000;
    case 5:
      return 0x37;
    case 6:
      return 0x3F;
    default:
      return 0;
  }
}

}  // namespace tamblor
