// The fuzz targets: each runs one input against the built module and stops
// the process when the plug-in misbehaves. libFuzzer drives them in the fuzz
// build; the replay tests run their corpora in every other build.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tamblor::fuzz {

// First byte: how the stream delivers; the rest: the stored state.
void RunStateInput(const std::uint8_t* data, std::size_t size);
// A processing setup, then process calls of every shape.
void RunProcessInput(const std::uint8_t* data, std::size_t size);
// A fresh instance and any order of host calls.
void RunLifecycleInput(const std::uint8_t* data, std::size_t size);

}  // namespace tamblor::fuzz
