// A fresh CLAP instance and host calls in the orders the CLAP life cycle
// allows: scans, texts, flushes and state streams while inactive or active,
// activation with odd rates and block limits, processing of blocks with
// sorted events of every kind the plug-in meets, resets and the way back
// down. No editor.
#include <algorithm>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "clap/abi/AudioPorts.h"
#include "clap/abi/HostServices.h"
#include "clap/abi/Params.h"
#include "clap/abi/Plugin.h"
#include "clap/abi/Process.h"
#include "clap/abi/State.h"
#include "tests/clap/ClapTestHost.h"
#include "tests/fuzz/ByteSource.h"
#include "tests/fuzz/FuzzCheck.h"
#include "tests/fuzz/ModuleInstance.h"
#include "tests/fuzz/FuzzTargets.h"
#include "tests/fuzz/OddNumbers.h"

namespace tamblor::fuzz {
namespace {

using namespace clap;

// Plays fuzzer bytes as a script of host calls on one plug-in instance. ClapSession::Call turns a
// byte into a call and further bytes into its arguments, and RunClapInput repeats this until the
// input or the call budget runs out. The session's stage decides whether a block, a reset or a
// flush may go through; Up and Down move it one step at a time. EventList supplies the sorted
// events that flushes and blocks hand over. The order of reads gives a stored input its meaning,
// so an added or moved read changes what the bytes after it do.
constexpr int kMaxCalls = 48;
constexpr std::uint32_t kMaxEvents = 12;

// Events of one block or flush, sorted by time as the host must send them.
class EventList {
 public:
  // The C callbacks find their way back to this object through ctx, which is why the lambdas
  // capture nothing and can convert to plain function pointers.
  EventList() {
    list_.ctx = this;
    list_.size = [](const clap_input_events_t* list) {
      return static_cast<std::uint32_t>(static_cast<const EventList*>(list->ctx)->events_.size());
    };
    list_.get = [](const clap_input_events_t* list, std::uint32_t index) -> const clap_event_header_t* {
      const auto& events = static_cast<const EventList*>(list->ctx)->events_;
      // An index past the end answers null instead of reading outside the vector. A returned
      // pointer holds only until the next Fill, which rewrites the storage.
      return index < events.size() ? &events[index].header : nullptr;
    };
  }
  // A copied list would keep a ctx that points at the object it was copied from, so copying is
  // ruled out.
  EventList(const EventList&) = delete;
  EventList& operator=(const EventList&) = delete;

  // Events of the core space and others, of every type the plug-in reads and
  // some it must skip, at times within `frames` (0 for a flush).
  void Fill(ByteSource& in, const std::vector<clap_id>& ids, std::uint32_t frames) {
    // Both ends of the range count, so a list holds 0 to 12 events, and an empty list is a normal
    // case.
    events_.assign(static_cast<std::size_t>(in.inRange(0, kMaxEvents)), Event{});
    std::vector<std::uint32_t> times;
    // Times are drawn and sorted before any event is described, so the events come out in order
    // without being moved. With 64 frames they lie in 0 to 63. The test for 0 frames also keeps
    // the unsigned frames - 1 from wrapping round.
    for (std::size_t i = 0; i < events_.size(); ++i)
      times.push_back(frames == 0 ? 0 : static_cast<std::uint32_t>(in.inRange(0, frames - 1)));
    std::sort(times.begin(), times.end());
    for (std::size_t i = 0; i < events_.size(); ++i) Describe(in, ids, times[i], events_[i]);
  }
  const clap_input_events_t* List() const { return &list_; }

 private:
  // Room for the largest event of the core space.
  union Event {
    clap_event_header_t header;
    clap_event_param_value_t value;
    clap_event_param_gesture_t gesture;
    clap_event_transport_t transport;
  };

  // Fills one event, with the size in its header matching the union member written. An exhausted
  // input reads as zeros and so gives a parameter value event in space 1, not in the core space.
  static void Describe(ByteSource& in, const std::vector<clap_id>& ids, std::uint32_t time, Event& event) {
    // One byte modulo 8 picks the entry, so the doubled parameter value comes up twice as often as
    // the others. Types 0 and 42 have no case of their own below and take the default branch, with
    // the size of a transport event.
    const std::uint16_t types[] = {CLAP_EVENT_PARAM_VALUE,
                                   CLAP_EVENT_PARAM_VALUE,
                                   CLAP_EVENT_PARAM_MOD,
                                   CLAP_EVENT_PARAM_GESTURE_BEGIN,
                                   CLAP_EVENT_PARAM_GESTURE_END,
                                   CLAP_EVENT_TRANSPORT,
                                   0,
                                   42};
    const std::uint16_t type = in.pick(types);
    event.header.time = time;
    event.header.type = type;
    event.header.space_id = in.byte() % 8 == 0 ? 1 : CLAP_CORE_EVENT_SPACE_ID;
    event.header.flags = in.flag() ? CLAP_EVENT_IS_LIVE : 0;
    const clap_id id = AnyId(in, ids);
    switch (type) {
      case CLAP_EVENT_PARAM_VALUE:
      case CLAP_EVENT_PARAM_MOD:
        event.header.size = sizeof(clap_event_param_value_t);
        event.value.param_id = id;
        // In CLAP, -1 is the wildcard for note, port, channel and key, so the event addresses the
        // parameter as a whole. A modulation event has the same layout, with its amount where the
        // value stands.
        event.value.note_id = -1;
        event.value.port_index = -1;
        event.value.channel = -1;
        event.value.key = -1;
        event.value.value = AnyValue(in);
        break;
      case CLAP_EVENT_PARAM_GESTURE_BEGIN:
      case CLAP_EVENT_PARAM_GESTURE_END:
        event.header.size = sizeof(clap_event_param_gesture_t);
        event.gesture.param_id = id;
        break;
      default:
        event.header.size = sizeof(clap_event_transport_t);
        event.transport.tempo = AnyValue(in);
        event.transport.song_pos_seconds = in.raw<std::int64_t>();
        break;
    }
  }

 public:
  // One of the plug-in's own ids, no id, or any number.
  static clap_id AnyId(ByteSource& in, const std::vector<clap_id>& ids) {
    // Three bytes in four lead to a known id: with 4 ids, the bytes 5 and 9 give 5 % 4 = 1, so go
    // on, then 9 % 4 = 1, so ids[1]. The test for an empty list comes first because the second
    // modulo would otherwise divide by zero.
    if (!ids.empty() && in.byte() % 4 != 0) return ids[in.byte() % ids.size()];
    return in.flag() ? CLAP_INVALID_ID : in.raw<clap_id>();
  }

 private:
  std::vector<Event> events_;
  clap_input_events_t list_{};
};

template <class Extension>
const Extension* ExtensionOf(const clap_plugin_t& plugin, const char* id) {
  return static_cast<const Extension*>(plugin.get_extension(&plugin, id));
}

// Owns one plug-in instance from creation to destroy and keeps track of its stage. The host and
// the event lists are members, so they outlive the destroy call made in the destructor body.
class ClapSession {
 public:
  // The factory's first descriptor is the mono class, its second the stereo one.
  explicit ClapSession(std::uint32_t descriptorIndex) : channels_(descriptorIndex == 1 ? 2 : 1) {
    // Set before the instance exists, so the plug-in meets the same host from its first query on.
    host_.offerTimersAndFds = false;
    const auto* factory = claptest::ClapUnderTest().GetFactory<clap_plugin_factory_t>(CLAP_PLUGIN_FACTORY_ID);
    TAMBLOR_FUZZ_CHECK(factory != nullptr, "the module has a plug-in factory");
    const clap_plugin_descriptor_t* descriptor = factory->get_plugin_descriptor(factory, descriptorIndex);
    TAMBLOR_FUZZ_CHECK(descriptor != nullptr, "the factory describes a plug-in");
    plugin_ = factory->create_plugin(factory, host_.Host(), descriptor->id);
    TAMBLOR_FUZZ_CHECK(plugin_ != nullptr && plugin_->init(plugin_), "a fresh instance comes up");
    // CLAP allows get_extension only after init, so the extensions are fetched here. Parameters,
    // state and audio ports are required below; latency, tail and render may be null and are
    // tested at each use.
    params_ = ExtensionOf<clap_plugin_params_t>(*plugin_, CLAP_EXT_PARAMS);
    state_ = ExtensionOf<clap_plugin_state_t>(*plugin_, CLAP_EXT_STATE);
    ports_ = ExtensionOf<clap_plugin_audio_ports_t>(*plugin_, CLAP_EXT_AUDIO_PORTS);
    latency_ = ExtensionOf<clap_plugin_latency_t>(*plugin_, CLAP_EXT_LATENCY);
    tail_ = ExtensionOf<clap_plugin_tail_t>(*plugin_, CLAP_EXT_TAIL);
    render_ = ExtensionOf<clap_plugin_render_t>(*plugin_, CLAP_EXT_RENDER);
    TAMBLOR_FUZZ_CHECK(params_ != nullptr && state_ != nullptr && ports_ != nullptr, "the effect's extensions");
    // The ids are gathered once, so that AnyId can aim most events and queries at parameters that
    // exist.
    for (std::uint32_t i = 0; i < params_->count(plugin_); ++i) {
      clap_param_info_t info{};
      if (params_->get_info(plugin_, i, &info)) ids_.push_back(info.id);
    }
  }

  ~ClapSession() {
    // Undoes the stages in reverse: an instance that is processing passes through both conditions,
    // an active one only through the second. CLAP requires deactivation before destroy.
    if (stage_ == Stage::processing) AsAudioThread([&] { plugin_->stop_processing(plugin_); });
    if (stage_ != Stage::inactive) plugin_->deactivate(plugin_);
    plugin_->destroy(plugin_);
  }

  ClapSession(const ClapSession&) = delete;
  ClapSession& operator=(const ClapSession&) = delete;

  // Runs one call chosen by a byte modulo 10. A call that the stage forbids is skipped, but its
  // byte is spent, so the script still moves on.
  void Call(ByteSource& in) {
    switch (in.byte() % 10) {
      case 0:
        Describe(in);
        break;
      case 1:
        Texts(in);
        break;
      case 2:
        Flush(in);
        break;
      case 3:
        Save(in);
        break;
      case 4:
        Load(in);
        break;
      case 5:
        if (render_ != nullptr) render_->set(plugin_, in.flag() ? CLAP_RENDER_OFFLINE : CLAP_RENDER_REALTIME);
        break;
      case 6:
        Up(in);
        break;
      case 7:
        Down();
        break;
      case 8:
        if (stage_ == Stage::processing) Process(in);
        break;
      case 9:
        if (stage_ == Stage::processing) AsAudioThread([&] { plugin_->reset(plugin_); });
        break;
    }
  }

 private:
  // Mirrors the instance's place in the life cycle. Only Up and Down change it, and Up does so
  // only when the plug-in accepts the step.
  enum class Stage { inactive, active, processing };

  // Starts no second thread: the call runs at once on this one, with the host's flag lowered for
  // as long as it lasts.
  template <class Call>
  void AsAudioThread(Call call) {
    host_.onMainThread = false;
    call();
    host_.onMainThread = true;
  }

  // Asks for descriptions with indices and ids that need not exist. The answers are ignored, since
  // a refusal is as good as a result here.
  void Describe(ByteSource& in) {
    clap_param_info_t info{};
    params_->get_info(plugin_, static_cast<std::uint32_t>(in.inRange(0, 16)), &info);
    double value = 0.0;
    params_->get_value(plugin_, EventList::AnyId(in, ids_), &value);
    clap_audio_port_info_t port{};
    const bool input = in.flag();
    ports_->count(plugin_, input);
    ports_->get(plugin_, static_cast<std::uint32_t>(in.inRange(0, 2)), input, &port);
    if (latency_ != nullptr) latency_->get(plugin_);
    if (tail_ != nullptr && stage_ != Stage::inactive) tail_->get(plugin_);
    if (render_ != nullptr) render_->has_hard_realtime_requirement(plugin_);
  }

  // A value to text into buffers of any capacity, and text of any bytes back.
  void Texts(ByteSource& in) {
    char text[256];
    const auto capacity = static_cast<std::uint32_t>(in.inRange(0, sizeof text));
    const clap_id id = EventList::AnyId(in, ids_);
    // A text reported as written must have its zero within the given capacity, so a capacity of 0
    // can never succeed. With a capacity of 4, "-12.5" fits only if cut to three characters and a
    // zero.
    if (params_->value_to_text(plugin_, id, AnyValue(in), text, capacity))
      TAMBLOR_FUZZ_CHECK(capacity > 0 && std::memchr(text, 0, capacity) != nullptr, "a text ends within its buffer");
    std::string typed;
    if (in.flag()) {
      typed = in.flag() ? "-12.5 dB" : "Off";
    } else {
      const std::vector<unsigned char> bytes = in.bytes(static_cast<std::size_t>(in.inRange(0, 64)));
      typed.assign(bytes.begin(), bytes.end());
    }
    double value = 0.0;
    // The text is handed over as a C string, so it ends at the first zero among the bytes: 41 00
    // 42 in hex arrives as "A".
    params_->text_to_value(plugin_, EventList::AnyId(in, ids_), typed.c_str(), &value);
  }

  // Main thread while inactive, audio thread while active; never while processing.
  void Flush(ByteSource& in) {
    // Returns before reading anything, so only the byte that chose the call is spent.
    if (stage_ == Stage::processing) return;
    events_.Fill(in, ids_, 0);
    if (stage_ == Stage::active)
      AsAudioThread([&] { params_->flush(plugin_, events_.List(), pushed_.List()); });
    else
      params_->flush(plugin_, events_.List(), pushed_.List());
    // Emptied after each use so that events the plug-in pushed do not pile up over the session.
    pushed_.events.clear();
  }

  void Save(ByteSource& in) {
    claptest::OutputStream stream(static_cast<std::size_t>(in.inRange(1, 96)));
    if (in.byte() % 4 == 0) stream.failAfter = static_cast<std::size_t>(in.inRange(0, 96));
    // A failed save leaves the previous state in place, so saved_ holds the bytes of a successful
    // save, or nothing before the first one.
    if (state_->save(plugin_, stream.Stream())) saved_ = stream.bytes;
  }

  // The state last saved, or any bytes, through streams that move few bytes
  // a call or fail part way.
  void Load(ByteSource& in) {
    std::vector<std::uint8_t> bytes;
    if (in.flag()) {
      bytes = saved_;
    } else {
      const std::vector<unsigned char> raw = in.bytes(static_cast<std::size_t>(in.inRange(0, 120)));
      bytes.assign(raw.begin(), raw.end());
    }
    claptest::InputStream stream(std::move(bytes), static_cast<std::size_t>(in.inRange(1, 96)));
    if (in.byte() % 4 == 0) stream.failAfter = static_cast<std::size_t>(in.inRange(0, 96));
    // The answer is not checked, because arbitrary, empty or cut-off bytes may rightly be refused.
    state_->load(plugin_, stream.Stream());
  }

  // Climbs one stage per call, from inactive to active to processing, and does nothing at the top.
  // Activation belongs to the main thread and start_processing to the audio thread.
  void Up(ByteSource& in) {
    if (stage_ == Stage::inactive) {
      const std::uint32_t limits[] = {1, 3, 64, 512, 4096};
      maxFrames_ = in.flag() ? in.pick(limits) : static_cast<std::uint32_t>(in.inRange(1, 8192));
      // Drawn after the maximum and bounded by it, so 1 <= minFrames_ <= maxFrames_ holds for the
      // activation and for every block that follows.
      minFrames_ = static_cast<std::uint32_t>(in.inRange(1, maxFrames_));
      if (plugin_->activate(plugin_, OddRate(in), minFrames_, maxFrames_)) stage_ = Stage::active;
    } else if (stage_ == Stage::active) {
      AsAudioThread([&] {
        if (plugin_->start_processing(plugin_)) stage_ = Stage::processing;
      });
    }
  }

  // Goes back one stage per call, so a processing instance needs two calls to become inactive.
  void Down() {
    if (stage_ == Stage::processing) {
      AsAudioThread([&] { plugin_->stop_processing(plugin_); });
      stage_ = Stage::active;
    } else if (stage_ == Stage::active) {
      plugin_->deactivate(plugin_);
      stage_ = Stage::inactive;
    }
  }

  // A block of up to the activated maximum, 32-bit or 64-bit, with sorted events.
  void Process(ByteSource& in) {
    const auto frames = static_cast<std::uint32_t>(in.inRange(minFrames_, maxFrames_));
    // Includes a subnormal, a NaN and an infinity. 1e-310 is subnormal only as a double: narrowed
    // to float for a 32-bit block it becomes 0.
    const double samples[] = {0.0, 0.5, -1.0, 1e-310, 4.0, std::nan(""), std::numeric_limits<double>::infinity()};
    const double level = in.pick(samples);
    events_.Fill(in, ids_, frames);
    clap_process_status status = CLAP_PROCESS_ERROR;
    AsAudioThread([&] {
      if (in.flag()) {
        status = ProcessLevel(level, frames, input64_, output64_);
      } else {
        status = ProcessLevel(static_cast<float>(level), frames, input32_, output32_);
      }
    });
    TAMBLOR_FUZZ_CHECK(status != CLAP_PROCESS_ERROR, "a block within the activated limits is processed");
    pushed_.events.clear();
  }

  // One block of a constant level in every channel of the main ports: as many
  // channels as the class declares, one buffer per channel.
  template <class Sample>
  clap_process_status ProcessLevel(Sample level, std::uint32_t frames, std::vector<Sample>& input,
                                   std::vector<Sample>& output) {
    claptest::MonoBuses<Sample> buses;
    // Channels lie one after the other, not interleaved: a stereo block of 64 frames holds 128
    // samples, and its second channel starts at sample 64.
    input.assign(std::size_t{frames} * channels_, level);
    output.assign(std::size_t{frames} * channels_, Sample(0));
    clap_process_t process = buses.Describe(input.data(), output.data(), frames, events_.List(), pushed_.List());
    // The description made for one channel is used as it stands. For stereo, copies of its buffers
    // get two channel pointers each; these locals must live until process returns, as the process
    // struct only points at them.
    if (channels_ == 1) return plugin_->process(plugin_, &process);
    Sample* inputs[2] = {input.data(), input.data() + frames};
    Sample* outputs[2] = {output.data(), output.data() + frames};
    clap_audio_buffer_t inBuffer = *process.audio_inputs;
    clap_audio_buffer_t outBuffer = *process.audio_outputs;
    inBuffer.channel_count = outBuffer.channel_count = 2;
    if constexpr (std::is_same_v<Sample, float>) {
      inBuffer.data32 = inputs;
      outBuffer.data32 = outputs;
    } else {
      inBuffer.data64 = inputs;
      outBuffer.data64 = outputs;
    }
    process.audio_inputs = &inBuffer;
    process.audio_outputs = &outBuffer;
    return plugin_->process(plugin_, &process);
  }

  claptest::TestHost host_;
  std::uint32_t channels_ = 1;
  const clap_plugin_t* plugin_ = nullptr;
  const clap_plugin_params_t* params_ = nullptr;
  const clap_plugin_state_t* state_ = nullptr;
  const clap_plugin_audio_ports_t* ports_ = nullptr;
  const clap_plugin_latency_t* latency_ = nullptr;
  const clap_plugin_tail_t* tail_ = nullptr;
  const clap_plugin_render_t* render_ = nullptr;
  std::vector<clap_id> ids_;
  Stage stage_ = Stage::inactive;
  std::uint32_t minFrames_ = 1;
  std::uint32_t maxFrames_ = 1;
  EventList events_;
  claptest::OutputEvents pushed_;
  std::vector<std::uint8_t> saved_;
  std::vector<float> input32_, output32_;
  std::vector<double> input64_, output64_;
};

}  // namespace

// Called for its effect alone: the first use of the accessor happens here and not in the middle of
// the first input.
void LoadClapModule() { claptest::ClapUnderTest(); }

void RunClapInput(const std::uint8_t* data, std::size_t size) {
  // As for the VST 3 module: one resident instance keeps the rebuild workers
  // that all instances share running between inputs.
  static ClapSession resident(0);
  ByteSource in(data, size);
  // The class is chosen from the raw input without advancing the reader, so the session's script
  // still starts at the first byte.
  ClapSession session(DrivesStereoClass(data, size) ? 1 : 0);
  for (int call = 0; call < kMaxCalls && !in.empty(); ++call) session.Call(in);
}

}  // namespace tamblor::fuzz
