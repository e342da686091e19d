/*
 * Plays the host's side of CLAP for tests: it loads a module, creates a plug-in from it and drives
 * that plug-in through its C function tables. Calls from the plug-in arrive in captureless
 * lambdas, which find their C++ object again through host_data or ctx and record there what was
 * asked, so a test can read it afterwards. An instance is made from a loaded module and a
 * TestHost, is activated by Start, and then takes blocks, flushes and state transfers. The host
 * object and the module must both outlive the instance, since the plug-in keeps using the tables
 * of both.
 */
#include "tests/clap/ClapTestHost.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <stdexcept>

#if defined(_WIN32)
#include <windows.h>
#else
#include <dlfcn.h>
#include <poll.h>
#endif

namespace tamblor::claptest {

using namespace clap;

namespace {

void* OpenLibrary(const std::string& path) {
#if defined(_WIN32)
  return LoadLibraryA(path.c_str());
#else
  // RTLD_NOW makes unresolved symbols fail here, at load, instead of at some later first call;
  // RTLD_LOCAL keeps the module's symbols from satisfying those of libraries loaded later.
  return dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
#endif
}

void* Symbol(void* library, const char* name) {
#if defined(_WIN32)
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
#else
  return dlsym(library, name);
#endif
}

void CloseLibrary(void* library) {
#if defined(_WIN32)
  FreeLibrary(static_cast<HMODULE>(library));
#else
  dlclose(library);
#endif
}

// Relies on host_data being the TestHost itself, as its constructor sets it; the tables below are
// shared constants, so this is their way to per-host state.
TestHost& HostOf(const clap_host_t* host) { return *static_cast<TestHost*>(host->host_data); }

constexpr clap_host_params_t kHostParams = {
    [](const clap_host_t* host, std::uint32_t flags) { HostOf(host).rescans.push_back(flags); },
    [](const clap_host_t*, clap_id, std::uint32_t) {},
    [](const clap_host_t* host) { ++HostOf(host).flushRequests; },
};

// The main-thread answer is whatever the test has set, while the audio-thread answer is always
// true, so neither depends on the thread that really calls.
constexpr clap_host_thread_check_t kThreadCheck = {
    [](const clap_host_t* host) { return HostOf(host).onMainThread; },
    [](const clap_host_t*) { return true; },
};

constexpr clap_host_preset_load_t kHostPresetLoad = {
    [](const clap_host_t* host, std::uint32_t, const char*, const char*, std::int32_t, const char*) {
      ++HostOf(host).presetErrors;
    },
    [](const clap_host_t* host, std::uint32_t, const char*, const char* key) {
      // A null key is stored as an empty string, because a std::string can't be built from a null
      // pointer.
      HostOf(host).loadedPresets.push_back(key != nullptr ? key : "");
    },
};

constexpr clap_host_timer_support_t kTimerSupport = {
    [](const clap_host_t* host, std::uint32_t periodMs, clap_id* id) {
      auto& timers = HostOf(host).timers;
      *id = timers.empty() ? 1 : timers.back().id + 1;
      timers.push_back({*id, periodMs});
      return true;
    },
    [](const clap_host_t* host, clap_id id) {
      auto& timers = HostOf(host).timers;
      const auto found =
          std::find_if(timers.begin(), timers.end(), [id](const TestHost::Timer& t) { return t.id == id; });
      // An id that isn't registered is refused and the list stays as it was.
      if (found == timers.end()) return false;
      timers.erase(found);
      return true;
    },
};

constexpr clap_host_posix_fd_support_t kPosixFdSupport = {
    [](const clap_host_t* host, int fd, clap_posix_fd_flags_t) {
      HostOf(host).fds.push_back(fd);
      return true;
    },
    [](const clap_host_t*, int, clap_posix_fd_flags_t) { return true; },
    [](const clap_host_t* host, int fd) {
      auto& fds = HostOf(host).fds;
      const auto found = std::find(fds.begin(), fds.end(), fd);
      if (found == fds.end()) return false;
      fds.erase(found);
      return true;
    },
};

// Resize requests are granted and recorded without anything being resized; requests to show or
// hide are refused.
constexpr clap_host_gui_t kHostGui = {
    [](const clap_host_t*) {},
    [](const clap_host_t* host, std::uint32_t width, std::uint32_t height) {
      HostOf(host).resizeRequests.push_back({width, height});
      return true;
    },
    [](const clap_host_t*) { return false; },
    [](const clap_host_t*) { return false; },
    [](const clap_host_t*, bool) {},
};

constexpr clap_host_log_t kLog = {[](const clap_host_t*, clap_log_severity, const char*) {}};

// The flag is read at each query, so a test that wants a host without timers and descriptors must
// clear it before the plug-in asks. An unknown id gives null, which is how CLAP says that an
// extension isn't offered.
const void* HostExtension(const clap_host_t* host, const char* id) {
  if (HostOf(host).offerTimersAndFds) {
    if (std::strcmp(id, CLAP_EXT_TIMER_SUPPORT) == 0) return &kTimerSupport;
    if (std::strcmp(id, CLAP_EXT_POSIX_FD_SUPPORT) == 0) return &kPosixFdSupport;
  }
  if (std::strcmp(id, CLAP_EXT_PARAMS) == 0) return &kHostParams;
  if (std::strcmp(id, CLAP_EXT_THREAD_CHECK) == 0) return &kThreadCheck;
  if (std::strcmp(id, CLAP_EXT_PRESET_LOAD) == 0) return &kHostPresetLoad;
  if (std::strcmp(id, CLAP_EXT_LOG) == 0) return &kLog;
  if (std::strcmp(id, CLAP_EXT_GUI) == 0) return &kHostGui;
  return nullptr;
}

}  // namespace

LoadedClap::LoadedClap(const std::string& path) {
  library_ = OpenLibrary(path);
  if (library_ == nullptr) throw std::runtime_error("cannot load " + path);
  entry_ = static_cast<const clap_plugin_entry_t*>(Symbol(library_, "clap_entry"));
  // A missing symbol skips init through the short circuit. The library is closed by hand because
  // the destructor doesn't run for an object whose constructor throws.
  if (entry_ == nullptr || !entry_->init(path.c_str())) {
    CloseLibrary(library_);
    throw std::runtime_error("no clap_entry, or its init failed");
  }
}

LoadedClap::~LoadedClap() {
  // deinit is code inside the library, so it has to run before the unload.
  entry_->deinit();
  CloseLibrary(library_);
}

LoadedClap& ClapUnderTest() {
  // Built on the first call and kept until the program exits. If loading throws, the static stays
  // uninitialised and the next call tries again.
  static LoadedClap loaded(TAMBLOR_CLAP_PATH);
  return loaded;
}

TestHost::TestHost() {
  host_.clap_version = CLAP_VERSION;
  host_.host_data = this;
  host_.name = "Tamblor test host";
  host_.vendor = "";
  host_.url = "";
  host_.version = "1.0";
  host_.get_extension = HostExtension;
  host_.request_restart = [](const clap_host_t*) {};
  host_.request_process = [](const clap_host_t*) {};
  // May arrive on any thread, hence the atomics. Normally the request is only counted and RunLoop
  // answers it later.
  host_.request_callback = [](const clap_host_t* host) {
    if (const clap_plugin_t* plugin = HostOf(host).answerCallbacksAtOnceFor.load())
      plugin->on_main_thread(plugin);
    else
      ++HostOf(host).callbackRequests;
  };
}

void TestHost::RunLoop(const clap_plugin_t& plugin, int milliseconds) {
  using Clock = std::chrono::steady_clock;
  const auto* timerSupport =
      static_cast<const clap_plugin_timer_support_t*>(plugin.get_extension(&plugin, CLAP_EXT_TIMER_SUPPORT));
  const Clock::time_point end = Clock::now() + std::chrono::milliseconds(milliseconds);
  // Deadlines run parallel to the timers by index; starting them at the present makes each
  // registered timer fire on the first pass.
  std::vector<Clock::time_point> due(timers.size(), Clock::now());
#if !defined(_WIN32)
  const auto* fdSupport =
      static_cast<const clap_plugin_posix_fd_support_t*>(plugin.get_extension(&plugin, CLAP_EXT_POSIX_FD_SUPPORT));
#endif
  while (Clock::now() < end) {
#if !defined(_WIN32)
    std::vector<pollfd> watched;
    // Rebuilt on every pass, since the plug-in may register or drop descriptors in its callbacks.
    for (const int fd : fds) watched.push_back({fd, POLLIN, 0});
    // Waits at most 2 ms, so timers and callback requests are still looked at often when no
    // descriptor becomes readable; with no descriptors it is just a short sleep.
    poll(watched.data(), watched.size(), 2);
    for (const pollfd& p : watched)
      if ((p.revents & POLLIN) != 0 && fdSupport != nullptr) fdSupport->on_fd(&plugin, p.fd, CLAP_POSIX_FD_READ);
#endif
    // Timers registered since the last pass get a deadline of now and so are due at once.
    due.resize(timers.size(), Clock::now());
    for (std::size_t k = 0; k < timers.size(); ++k) {
      if (Clock::now() < due[k] || timerSupport == nullptr) continue;
      // Counted from the present, not from the missed deadline, so a late timer doesn't fire in a
      // burst: with a period of 30 ms, due at 100 but served at 104, it is next due at 134.
      due[k] = Clock::now() + std::chrono::milliseconds(timers[k].periodMs);
      timerSupport->on_timer(&plugin, timers[k].id);
    }
    // The exchange folds several requests into one call, and a request made during that call is
    // counted afresh for the next pass.
    if (callbackRequests.exchange(0) > 0) plugin.on_main_thread(&plugin);
  }
}

InputEvents::InputEvents() {
  list_.ctx = this;
  list_.size = [](const clap_input_events_t* list) {
    return static_cast<std::uint32_t>(static_cast<const InputEvents*>(list->ctx)->events_.size());
  };
  list_.get = [](const clap_input_events_t* list, std::uint32_t index) -> const clap_event_header_t* {
    const auto& events = static_cast<const InputEvents*>(list->ctx)->events_;
    // The pointer leads into the vector, so it holds only until the next Add or assignment; an
    // index past the end gives null.
    return index < events.size() ? &events[index].header : nullptr;
  };
}

// Appends without sorting, so calls must come in order of time. Returning the object lets them be
// chained.
InputEvents& InputEvents::Add(clap_id id, std::uint32_t time, double value) {
  clap_event_param_value_t event{};
  event.header = {sizeof event, time, CLAP_CORE_EVENT_SPACE_ID, CLAP_EVENT_PARAM_VALUE, 0};
  event.param_id = id;
  // In CLAP, -1 is the wildcard for note, port, channel and key, so the value applies to the
  // parameter as a whole.
  event.note_id = -1;
  event.port_index = event.channel = event.key = -1;
  event.value = value;
  events_.push_back(event);
  return *this;
}

OutputEvents::OutputEvents() {
  list_.ctx = this;
  // Copies what it needs, so the plug-in's event need not outlive the call. Anything but a value
  // event is read as a gesture and stored with value 0. The vector may allocate as it grows, so a
  // test that counts allocations must reserve room first.
  list_.try_push = [](const clap_output_events_t* list, const clap_event_header_t* header) {
    auto& events = static_cast<OutputEvents*>(list->ctx)->events;
    if (header->type == CLAP_EVENT_PARAM_VALUE) {
      const auto& value = reinterpret_cast<const clap_event_param_value_t&>(*header);
      events.push_back({header->type, value.param_id, value.value});
    } else {
      events.push_back({header->type, reinterpret_cast<const clap_event_param_gesture_t&>(*header).param_id, 0.0});
    }
    return true;
  };
}

OutputStream::OutputStream(std::size_t perCall) : bytesPerCall(perCall) {
  stream_.ctx = this;
  stream_.write = [](const clap_ostream_t* stream, const void* buffer, std::uint64_t size) -> std::int64_t {
    auto& self = *static_cast<OutputStream*>(stream->ctx);
    // Checked before the write, so the total may pass the limit: with 10 bytes per call and
    // failAfter 15, two calls store 20 bytes and the third returns -1.
    if (self.bytes.size() >= self.failAfter) return -1;
    const std::size_t count = std::min<std::uint64_t>(size, self.bytesPerCall);
    const auto* bytes = static_cast<const std::uint8_t*>(buffer);
    self.bytes.insert(self.bytes.end(), bytes, bytes + count);
    return static_cast<std::int64_t>(count);
  };
}

InputStream::InputStream(std::vector<std::uint8_t> content, std::size_t perCall)
    : bytes(std::move(content)), bytesPerCall(perCall) {
  stream_.ctx = this;
  stream_.read = [](const clap_istream_t* stream, void* buffer, std::uint64_t size) -> std::int64_t {
    auto& self = *static_cast<InputStream*>(stream->ctx);
    if (self.position >= self.failAfter) return -1;
    // The smallest of the request, the limit per call and what is left. Ten bytes at 4 per call
    // come as 4, 4, 2 and then 0, which tells the plug-in that the stream has ended.
    const std::size_t count = std::min<std::uint64_t>({size, self.bytesPerCall, self.bytes.size() - self.position});
    if (count > 0) std::memcpy(buffer, self.bytes.data() + self.position, count);  // an empty vector has no data
    self.position += count;
    return static_cast<std::int64_t>(count);
  };
}

template <class Sample>
MonoBuses<Sample>::MonoBuses() {
  // Only the pointer for this sample size is set; the other stays null, which tells the plug-in
  // the format. The buffers point at member arrays, so Describe merely swaps the entries, and a
  // copied object would point into the old one.
  if constexpr (std::is_same_v<Sample, float>) {
    inBuffer_.data32 = inputs_;
    outBuffer_.data32 = outputs_;
  } else {
    inBuffer_.data64 = inputs_;
    outBuffer_.data64 = outputs_;
  }
  inBuffer_.channel_count = outBuffer_.channel_count = 1;
}

template <class Sample>
clap_process_t MonoBuses<Sample>::Describe(const Sample* input, Sample* output, std::uint32_t frames,
                                           const clap_input_events_t* in, const clap_output_events_t* out) {
  // The cast is needed because CLAP uses one buffer struct with non-const samples for both
  // directions.
  inputs_[0] = const_cast<Sample*>(input);
  outputs_[0] = output;
  clap_process_t process{};
  // In CLAP, -1 means that no steady time is available.
  process.steady_time = -1;
  process.frames_count = frames;
  process.audio_inputs = &inBuffer_;
  process.audio_outputs = &outBuffer_;
  process.audio_inputs_count = process.audio_outputs_count = 1;
  process.in_events = in;
  process.out_events = out;
  return process;
}

// The output takes its size from the member input, already filled because it is declared first;
// samples has been moved from by then. The fill of -7 makes frames the plug-in leaves unwritten
// stand out.
template <class Sample>
MonoBlock<Sample>::MonoBlock(std::vector<Sample> samples)
    : input(std::move(samples)), output(input.size(), Sample(-7)) {}

// A null list is replaced by the block's own member, so the plug-in gets valid lists in either
// case and no list is built during the call.
template <class Sample>
clap_process_status MonoBlock<Sample>::Run(const clap_plugin_t& plugin, const InputEvents* in, OutputEvents* out) {
  const clap_process_t process =
      buses_.Describe(input.data(), output.data(), static_cast<std::uint32_t>(input.size()),
                      (in != nullptr ? in : &noEvents_)->List(), (out != nullptr ? out : &ignored_)->List());
  return plugin.process(&plugin, &process);
}

// The template bodies are in this file, so other files can link only against the sample types
// instantiated here.
template class MonoBuses<float>;
template class MonoBuses<double>;
template class MonoBlock<float>;
template class MonoBlock<double>;

ClapInstance::ClapInstance(TestHost& host) : ClapInstance(host, ClapUnderTest()) {}

ClapInstance::ClapInstance(TestHost& host, const LoadedClap& module) {
  const auto* factory = module.GetFactory<clap_plugin_factory_t>(CLAP_PLUGIN_FACTORY_ID);
  if (factory == nullptr) throw std::runtime_error("no plug-in factory");
  const clap_plugin_descriptor_t* descriptor = factory->get_plugin_descriptor(factory, 0);
  plugin = descriptor != nullptr ? factory->create_plugin(factory, host.Host(), descriptor->id) : nullptr;
  if (plugin == nullptr) throw std::runtime_error("no instance");
  // CLAP requires destroy even after a failed init, and the destructor won't run once this
  // constructor throws.
  if (!plugin->init(plugin)) {
    plugin->destroy(plugin);
    throw std::runtime_error("init failed");
  }
}

ClapInstance::~ClapInstance() {
  // CLAP's order is stop, deactivate, destroy; an instance that was never activated goes straight
  // to destroy.
  if (active_) {
    plugin->stop_processing(plugin);
    plugin->deactivate(plugin);
  }
  plugin->destroy(plugin);
}

void ClapInstance::Start(std::uint32_t maxFrames, double rate) {
  if (!plugin->activate(plugin, rate, 1, maxFrames)) throw std::runtime_error("activate refused");
  // Set before start_processing, so that if this is refused the destructor still deactivates the
  // plug-in.
  active_ = true;
  if (!plugin->start_processing(plugin)) throw std::runtime_error("start_processing refused");
}

void ClapInstance::Flush(const InputEvents& in, OutputEvents* out) {
  OutputEvents ignored;
  Get<clap_plugin_params_t>(CLAP_EXT_PARAMS).flush(plugin, in.List(), (out != nullptr ? out : &ignored)->List());
}

double ClapInstance::Value(clap_id id) const {
  double value = 0.0;
  if (!Get<clap_plugin_params_t>(CLAP_EXT_PARAMS).get_value(plugin, id, &value)) throw std::runtime_error("no value");
  return value;
}

std::vector<std::uint8_t> ClapInstance::Save(std::size_t bytesPerCall) const {
  OutputStream stream(bytesPerCall);
  // A refused save gives an empty vector, the same result as a save that wrote nothing.
  if (!Get<clap_plugin_state_t>(CLAP_EXT_STATE).save(plugin, stream.Stream())) return {};
  return stream.bytes;
}

bool ClapInstance::Load(std::vector<std::uint8_t> bytes, std::size_t bytesPerCall) {
  InputStream stream(std::move(bytes), bytesPerCall);
  return Get<clap_plugin_state_t>(CLAP_EXT_STATE).load(plugin, stream.Stream());
}

}  // namespace tamblor::claptest
