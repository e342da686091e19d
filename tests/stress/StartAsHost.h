// An effect started as a host starts it: 64-bit at 48 kHz, mono, active.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>

#include "tests/effect/ObservedTamblor.h"
#include "vst3/host/HostApplication.h"

inline void StartAsHost(ObservedTamblor& plugin, vst3::host::HostApplication& host, std::int32_t maxBlock) {
  using namespace vst3;
  ASSERT_EQ(plugin.initialize(&host), kResultOk);
  SpeakerArrangement mono = kArrangementMono;
  plugin.setBusArrangements(&mono, 1, &mono, 1);
  plugin.activateBus(kAudio, kInput, 0, 1);
  plugin.activateBus(kAudio, kOutput, 0, 1);
  ProcessSetup setup{kRealtime, kSample64, maxBlock, 48000.0};
  ASSERT_EQ(plugin.setupProcessing(setup), kResultOk);
  plugin.setActive(1);
}
