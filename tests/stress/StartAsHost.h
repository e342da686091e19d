// An effect started as a host starts it: 64-bit at 48 kHz, mono, active.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "tests/effect/ObservedTamblor.h"
#include "vst3/host/HostApplication.h"
#include "vst3/host/StartProcessing.h"

namespace tamblor {

inline void StartAsHost(ObservedTamblor& plugin, vst3::host::HostApplication& host, std::int32_t maxBlock) {
  using namespace vst3;
  ASSERT_EQ(plugin.initialize(&host), kResultOk);
  ASSERT_EQ(host::StartProcessing(plugin, plugin, {kRealtime, kSample64, maxBlock, 48000.0}), kResultOk);
}

}  // namespace tamblor
