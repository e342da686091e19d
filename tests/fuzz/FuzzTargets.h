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
// A fresh CLAP instance and host calls in the orders CLAP allows.
void RunClapInput(const std::uint8_t* data, std::size_t size);
// An LV2 instance at any rate, its ports set and moved, runs of any length.
void RunLv2Input(const std::uint8_t* data, std::size_t size);
// Any bytes as a sound file, through tamblor-render's reader.
void RunSoundFileInput(const std::uint8_t* data, std::size_t size);

// Load a target's module before fuzzing starts, so that its coverage counters
// are known from the first input on (the VST 3 module: TamblorModule).
void LoadClapModule();
void LoadLv2Module();

}  // namespace tamblor::fuzz
