/*
 * Joins the caller's filters by output and input number; the one input filter feeds the detector,
 * the gain stage and the dry side, so all three read the same signal.
 */
#include "effect/TamblorChainWiring.h"

namespace tamblor {

void ConnectTamblorChain(const TamblorChainFilters& filters) {
  filters.power.connect_input(0, filters.input, 0);
  filters.attack_release.connect_input(0, filters.power, 0);
  filters.gain.connect_input(0, filters.attack_release, 0);
  filters.apply_gain.connect_input(0, filters.gain, 0);
  // Input 0 takes the gain, input 1 the signal it scales.
  filters.apply_gain.connect_input(1, filters.input, 0);
  filters.volume.connect_input(0, filters.apply_gain, 0);
  filters.dry_wet.connect_input(0, filters.volume, 0);
  // Input 0 is the wet side, input 1 the dry.
  filters.dry_wet.connect_input(1, filters.input, 0);
  filters.output.connect_input(0, filters.dry_wet, 0);
}

}  // namespace tamblor
