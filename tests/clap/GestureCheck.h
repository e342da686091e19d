// What a knob drag in the editor must have sent the host: one gesture on the
// parameter, begin, values, end, the last value being the parameter's now.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "tests/clap/ClapTestHost.h"

namespace tamblor::claptest {

// The gain reduction, the read-only output whose value every block with
// audio sends beside the editor's edits.
inline constexpr clap::clap_id kGainReductionId = 11;

inline void ExpectGesture(const OutputEvents& out, clap::clap_id param, double finalValue) {
  std::vector<OutputEvents::Event> events = out.events;
  std::erase_if(events, [](const OutputEvents::Event& event) { return event.id == kGainReductionId; });
  ASSERT_GE(events.size(), 3u);
  EXPECT_EQ(events.front().type, clap::CLAP_EVENT_PARAM_GESTURE_BEGIN);
  EXPECT_EQ(events.back().type, clap::CLAP_EVENT_PARAM_GESTURE_END);
  for (std::size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(events[i].id, param) << i;
    if (i > 0 && i + 1 < events.size()) {
      EXPECT_EQ(events[i].type, clap::CLAP_EVENT_PARAM_VALUE) << i;
    }
  }
  EXPECT_EQ(events[events.size() - 2].value, finalValue);
}

}  // namespace tamblor::claptest
