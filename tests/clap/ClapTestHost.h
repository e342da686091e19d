// Our own CLAP host for the built module, written from the interface sheet:
// the module loaded as hosts load it (dlopen or LoadLibrary, clap_entry,
// init), a host object with the extensions the plug-in asks for, event
// lists, memory streams that move a limited count of bytes per call, and
// mono processing blocks.
#pragma once

#include <atomic>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "clap/abi/AudioPorts.h"
#include "clap/abi/Entry.h"
#include "clap/abi/Gui.h"
#include "clap/abi/HostServices.h"
#include "clap/abi/Params.h"
#include "clap/abi/Plugin.h"
#include "clap/abi/PresetDiscovery.h"
#include "clap/abi/Process.h"
#include "clap/abi/State.h"

namespace tamblor::claptest {

// The module file, loaded and initialised; deinitialised and unloaded when dropped.
class LoadedClap {
 public:
  // Throws std::runtime_error naming the step that failed.
  explicit LoadedClap(const std::string& path);
  ~LoadedClap();
  LoadedClap(const LoadedClap&) = delete;
  LoadedClap& operator=(const LoadedClap&) = delete;

  const clap::clap_plugin_entry_t& Entry() const { return *entry_; }
  template <class Factory>
  const Factory* GetFactory(const char* id) const {
    return static_cast<const Factory*>(entry_->get_factory(id));
  }

 private:
  void* library_ = nullptr;
  const clap::clap_plugin_entry_t* entry_ = nullptr;
};

// The module of this build, loaded once per test program.
LoadedClap& ClapUnderTest();

// A host object that offers params, thread-check, preset-load, log and
// (unless told not to) timer-support and posix-fd-support, and records what
// the plug-in tells it.
class TestHost {
 public:
  TestHost();
  TestHost(const TestHost&) = delete;
  TestHost& operator=(const TestHost&) = delete;

  const clap::clap_host_t* Host() const { return &host_; }

  // What the thread check answers for "is this the main thread".
  bool onMainThread = true;
  int flushRequests = 0;
  std::vector<std::uint32_t> rescans;
  std::vector<std::string> loadedPresets;
  int presetErrors = 0;

  struct Timer {
    clap::clap_id id;
    std::uint32_t periodMs;
  };
  bool offerTimersAndFds = true;
  std::vector<Timer> timers;
  std::vector<int> fds;
  // Set by request_callback, from any thread; the main loop answers it.
  std::atomic<int> callbackRequests{0};
  // A host that breaks the rules: when set, request_callback calls this
  // plug-in's on_main_thread at once, on the thread that asked.
  std::atomic<const clap::clap_plugin_t*> answerCallbacksAtOnceFor{nullptr};
  // The sizes the plug-in asked for through the host's gui extension (granted).
  std::vector<std::vector<std::uint32_t>> resizeRequests;
  // The main loop for `milliseconds`: the registered descriptors when
  // readable, the timers when due and on_main_thread when asked for, as a
  // host's event loop calls them.
  void RunLoop(const clap::clap_plugin_t& plugin, int milliseconds);

 private:
  clap::clap_host_t host_{};
};

// Parameter value events for one block, in time order.
class InputEvents {
 public:
  InputEvents();
  // Copies keep their own list (its context is the object).
  InputEvents(const InputEvents& other) : InputEvents() { events_ = other.events_; }
  InputEvents& operator=(const InputEvents& other) {
    events_ = other.events_;
    return *this;
  }
  InputEvents& Add(clap::clap_id id, std::uint32_t time, double value);
  const clap::clap_input_events_t* List() const { return &list_; }

 private:
  std::vector<clap::clap_event_param_value_t> events_;
  clap::clap_input_events_t list_{};
};

// The events the plug-in pushes: type, parameter and value.
class OutputEvents {
 public:
  struct Event {
    std::uint16_t type;
    clap::clap_id id;
    double value;
    bool operator==(const Event&) const = default;
  };
  OutputEvents();
  OutputEvents(const OutputEvents&) = delete;
  OutputEvents& operator=(const OutputEvents&) = delete;
  const clap::clap_output_events_t* List() const { return &list_; }
  std::vector<Event> events;

 private:
  clap::clap_output_events_t list_{};
};

// Streams over a byte vector that move at most bytesPerCall bytes per call;
// `failAfter` bytes into the transfer a stream reports an error.
class OutputStream {
 public:
  explicit OutputStream(std::size_t bytesPerCall = std::numeric_limits<std::size_t>::max());
  OutputStream(const OutputStream&) = delete;
  OutputStream& operator=(const OutputStream&) = delete;
  const clap::clap_ostream_t* Stream() const { return &stream_; }
  std::vector<std::uint8_t> bytes;
  std::size_t bytesPerCall;
  std::size_t failAfter = std::numeric_limits<std::size_t>::max();

 private:
  clap::clap_ostream_t stream_{};
};

class InputStream {
 public:
  explicit InputStream(std::vector<std::uint8_t> bytes,
                       std::size_t bytesPerCall = std::numeric_limits<std::size_t>::max());
  InputStream(const InputStream&) = delete;
  InputStream& operator=(const InputStream&) = delete;
  const clap::clap_istream_t* Stream() const { return &stream_; }
  std::vector<std::uint8_t> bytes;
  std::size_t bytesPerCall;
  std::size_t position = 0;
  std::size_t failAfter = std::numeric_limits<std::size_t>::max();

 private:
  clap::clap_istream_t stream_{};
};

// The audio side of a mono process call: one one-channel buffer each way,
// 32-bit or 64-bit by Sample. Describing a block allocates nothing.
template <class Sample>
class MonoBuses {
 public:
  MonoBuses();
  MonoBuses(const MonoBuses&) = delete;
  MonoBuses& operator=(const MonoBuses&) = delete;

  // The process call's description of `frames` frames from `input` to
  // `output`, valid while this object lives.
  clap::clap_process_t Describe(const Sample* input, Sample* output, std::uint32_t frames,
                                const clap::clap_input_events_t* in, const clap::clap_output_events_t* out);

 private:
  Sample* inputs_[1] = {};
  Sample* outputs_[1] = {};
  clap::clap_audio_buffer_t inBuffer_{};
  clap::clap_audio_buffer_t outBuffer_{};
};

// One mono block, its buffers made before the plug-in sees it, so that Run
// allocates nothing on the host's side.
template <class Sample>
class MonoBlock {
 public:
  explicit MonoBlock(std::vector<Sample> samples);
  clap::clap_process_status Run(const clap::clap_plugin_t& plugin, const InputEvents* in = nullptr,
                                OutputEvents* out = nullptr);
  std::vector<Sample> input;
  std::vector<Sample> output;

 private:
  MonoBuses<Sample> buses_;
  InputEvents noEvents_;
  OutputEvents ignored_;
};

// One block over any ports: input port p carries the channels of
// input[p] (none: the host gives the port no buffers), the one output port
// `outputChannels`; its buffers made before the plug-in sees it, so that Run
// allocates nothing on the host's side.
template <class Sample>
class PortBlock {
 public:
  using Channels = std::vector<std::vector<Sample>>;
  PortBlock(std::vector<Channels> inputs, std::uint32_t outputChannels, std::size_t frames);
  PortBlock(const PortBlock&) = delete;
  PortBlock& operator=(const PortBlock&) = delete;
  clap::clap_process_status Run(const clap::clap_plugin_t& plugin, const InputEvents* in = nullptr,
                                OutputEvents* out = nullptr);
  std::vector<Channels> input;
  Channels output;

 private:
  std::size_t frames_;
  std::vector<std::vector<Sample*>> inputArrays_;
  std::vector<Sample*> outputArrays_;
  std::vector<clap::clap_audio_buffer_t> inBuffers_;
  clap::clap_audio_buffer_t outBuffer_{};
  InputEvents noEvents_;
  OutputEvents ignored_;
};

// One instance of the module's plug-in (that of `module`, else the one
// under test; the class of the factory's descriptor `index`), created and
// initialised for `host`; deactivated and destroyed when dropped.
class ClapInstance {
 public:
  explicit ClapInstance(TestHost& host);
  ClapInstance(TestHost& host, const LoadedClap& module, std::uint32_t index = 0);
  ~ClapInstance();
  ClapInstance(const ClapInstance&) = delete;
  ClapInstance& operator=(const ClapInstance&) = delete;

  template <class Extension>
  const Extension& Get(const char* id) const {
    const void* table = plugin->get_extension(plugin, id);
    if (table == nullptr) throw std::runtime_error(std::string("no extension ") + id);
    return *static_cast<const Extension*>(table);
  }

  // Activated and processing; throws when the plug-in refuses.
  void Start(std::uint32_t maxFrames = 512, double rate = 48000.0);
  template <class Sample>
  std::vector<Sample> Process(std::vector<Sample> input, const InputEvents* in = nullptr, OutputEvents* out = nullptr) {
    MonoBlock<Sample> block(std::move(input));
    if (block.Run(*plugin, in, out) != clap::CLAP_PROCESS_CONTINUE) throw std::runtime_error("process failed");
    return block.output;
  }
  // One block rendered offline, which waits for a gain table under way (the
  // first one included); the instance renders in real time again after it.
  template <class Sample>
  std::vector<Sample> ProcessOffline(std::vector<Sample> input, const InputEvents* in = nullptr) {
    const auto& render = Get<clap::clap_plugin_render_t>(clap::CLAP_EXT_RENDER);
    render.set(plugin, clap::CLAP_RENDER_OFFLINE);
    std::vector<Sample> output = Process(std::move(input), in);
    render.set(plugin, clap::CLAP_RENDER_REALTIME);
    return output;
  }
  // One block over the ports of PortBlock, frames long.
  template <class Sample>
  typename PortBlock<Sample>::Channels ProcessPorts(std::vector<typename PortBlock<Sample>::Channels> inputs,
                                                    std::uint32_t outputChannels, std::size_t frames,
                                                    const InputEvents* in = nullptr) {
    PortBlock<Sample> block(std::move(inputs), outputChannels, frames);
    if (block.Run(*plugin, in) != clap::CLAP_PROCESS_CONTINUE) throw std::runtime_error("process failed");
    return block.output;
  }
  // params.flush with these events.
  void Flush(const InputEvents& in, OutputEvents* out = nullptr);
  double Value(clap::clap_id id) const;
  std::vector<std::uint8_t> Save(std::size_t bytesPerCall = std::numeric_limits<std::size_t>::max()) const;
  bool Load(std::vector<std::uint8_t> bytes, std::size_t bytesPerCall = std::numeric_limits<std::size_t>::max());

  const clap::clap_plugin_t* plugin = nullptr;

 private:
  bool active_ = false;
};

}  // namespace tamblor::claptest
