// A processing block: audio buffers, event lists and the core events an
// effect reads and writes.
#pragma once

#include "clap/abi/Platform.h"

namespace clap {

using clap_process_status = std::int32_t;
// Zero is the failure here, so the status must not be tested like a success flag. The others say
// how long the host should keep calling: on regardless, while the output is not quiet, for the
// length of the tail, or not until new events or input arrive.
inline constexpr clap_process_status CLAP_PROCESS_ERROR = 0;
inline constexpr clap_process_status CLAP_PROCESS_CONTINUE = 1;
inline constexpr clap_process_status CLAP_PROCESS_CONTINUE_IF_NOT_QUIET = 2;
inline constexpr clap_process_status CLAP_PROCESS_TAIL = 3;
inline constexpr clap_process_status CLAP_PROCESS_SLEEP = 4;

// Sits at offset 0 of each event struct here, so a list can hand out header pointers and the
// reader casts to the full struct once space_id and type have told which one it is.
struct clap_event_header_t {
  // Counts the whole event, header included: 20 for a gesture, 104 for a transport. A list copies
  // by this number, so a wrong one cuts the event short or reads past it.
  std::uint32_t size;
  // Offset in frames from the start of the block, not a running clock.
  std::uint32_t time;
  // Type numbers are unique only within a space; checking type alone would take a foreign event
  // numbered 5 for a parameter value.
  std::uint16_t space_id;
  std::uint16_t type;
  std::uint32_t flags;
};

inline constexpr std::uint16_t CLAP_CORE_EVENT_SPACE_ID = 0;
inline constexpr std::uint32_t CLAP_EVENT_IS_LIVE = 1u << 0;
inline constexpr std::uint32_t CLAP_EVENT_DONT_RECORD = 1u << 1;

inline constexpr std::uint16_t CLAP_EVENT_PARAM_VALUE = 5;
inline constexpr std::uint16_t CLAP_EVENT_PARAM_MOD = 6;
inline constexpr std::uint16_t CLAP_EVENT_PARAM_GESTURE_BEGIN = 7;
inline constexpr std::uint16_t CLAP_EVENT_PARAM_GESTURE_END = 8;
inline constexpr std::uint16_t CLAP_EVENT_TRANSPORT = 9;

struct clap_event_param_value_t {
  clap_event_header_t header;
  clap_id param_id;
  void* cookie;
  // This and the next three fields narrow the change to certain notes, with -1 as the wildcard. A
  // change to the whole parameter needs -1 in all four, because 0 is a real port, channel and key.
  std::int32_t note_id;
  std::int16_t port_index;
  std::int16_t channel;
  std::int16_t key;
  // In the parameter's own range from min_value to max_value, not normalised to 0..1.
  double value;
};

struct clap_event_param_gesture_t {
  clap_event_header_t header;
  clap_id param_id;
};

struct clap_event_transport_t {
  clap_event_header_t header;
  std::uint32_t flags;
  // The beat and second positions are fixed-point numbers with 31 fractional bits, so 1.5 beats is
  // 3221225472. Divide by 2^31 before using them as floating point.
  std::int64_t song_pos_beats;
  std::int64_t song_pos_seconds;
  double tempo;
  double tempo_inc;
  std::int64_t loop_start_beats;
  std::int64_t loop_end_beats;
  std::int64_t loop_start_seconds;
  std::int64_t loop_end_seconds;
  std::int64_t bar_start;
  std::int32_t bar_number;
  std::uint16_t tsig_num;
  std::uint16_t tsig_denom;
};

struct clap_input_events_t {
  void* ctx;
  // [audio thread] (or the thread of the flush that hands the list out)
  std::uint32_t(CLAP_CALLCONV* size)(const clap_input_events_t* list);
  // The event belongs to the list, so copy what must outlast the call. Input events come sorted by
  // time, which lets an effect render up to the next event, apply it and go on.
  const clap_event_header_t*(CLAP_CALLCONV* get)(const clap_input_events_t* list, std::uint32_t index);
};

// try_push copies the event, so a local one will do; false means it was not taken. Push in order
// of time.
struct clap_output_events_t {
  void* ctx;
  // [audio thread] (or the thread of the flush that hands the list out)
  bool(CLAP_CALLCONV* try_push)(const clap_output_events_t* list, const clap_event_header_t* event);
};

struct clap_audio_buffer_t {
  // The host fills in one of the two sample formats; samples are addressed as [channel][frame].
  float** data32;
  double** data64;
  std::uint32_t channel_count;
  std::uint32_t latency;
  // Bit n says that channel n holds one value throughout the block: 5 means channels 0 and 2. It
  // is a hint, so the samples must still be written in full.
  std::uint64_t constant_mask;
};

struct clap_process_t {
  // A steadily advancing sample count, or -1 where the host has none.
  std::int64_t steady_time;
  std::uint32_t frames_count;
  // Null when the host runs free, without a transport.
  const clap_event_transport_t* transport;
  const clap_audio_buffer_t* audio_inputs;
  clap_audio_buffer_t* audio_outputs;
  std::uint32_t audio_inputs_count;
  std::uint32_t audio_outputs_count;
  const clap_input_events_t* in_events;
  const clap_output_events_t* out_events;
};

static_assert(sizeof(clap_event_header_t) == 16 && alignof(clap_event_header_t) == 4);
static_assert(offsetof(clap_event_header_t, time) == 4 && offsetof(clap_event_header_t, space_id) == 8 &&
              offsetof(clap_event_header_t, type) == 10 && offsetof(clap_event_header_t, flags) == 12);

static_assert(sizeof(clap_event_param_value_t) == pick(56, 48) && alignof(clap_event_param_value_t) == 8);
static_assert(offsetof(clap_event_param_value_t, param_id) == 16);
// The pointer needs 8-byte alignment on 64-bit targets, so it skips from 20 to 24; on 32-bit
// Windows it stays at 20. Later, value is aligned to 8 on both: 42 to 48 and 34 to 40.
static_assert(offsetof(clap_event_param_value_t, cookie) == pick(24, 20));
static_assert(offsetof(clap_event_param_value_t, note_id) == pick(32, 24));
static_assert(offsetof(clap_event_param_value_t, port_index) == pick(36, 28));
static_assert(offsetof(clap_event_param_value_t, channel) == pick(38, 30));
static_assert(offsetof(clap_event_param_value_t, key) == pick(40, 32));
static_assert(offsetof(clap_event_param_value_t, value) == pick(48, 40));

static_assert(sizeof(clap_event_param_gesture_t) == 20 && offsetof(clap_event_param_gesture_t, param_id) == 16);

// No pointers here, hence one set of numbers for both targets.
static_assert(sizeof(clap_event_transport_t) == 104 && alignof(clap_event_transport_t) == 8);
static_assert(offsetof(clap_event_transport_t, flags) == 16 && offsetof(clap_event_transport_t, song_pos_beats) == 24 &&
              offsetof(clap_event_transport_t, tempo) == 40 && offsetof(clap_event_transport_t, bar_start) == 88 &&
              offsetof(clap_event_transport_t, bar_number) == 96 && offsetof(clap_event_transport_t, tsig_num) == 100 &&
              offsetof(clap_event_transport_t, tsig_denom) == 102);

static_assert(sizeof(clap_input_events_t) == pick(24, 12));
static_assert(offsetof(clap_input_events_t, size) == pick(8, 4) && offsetof(clap_input_events_t, get) == pick(16, 8));
static_assert(sizeof(clap_output_events_t) == pick(16, 8) && offsetof(clap_output_events_t, try_push) == pick(8, 4));

static_assert(sizeof(clap_audio_buffer_t) == pick(32, 24) && alignof(clap_audio_buffer_t) == 8);
static_assert(offsetof(clap_audio_buffer_t, data64) == pick(8, 4));
static_assert(offsetof(clap_audio_buffer_t, channel_count) == pick(16, 8));
static_assert(offsetof(clap_audio_buffer_t, latency) == pick(20, 12));
static_assert(offsetof(clap_audio_buffer_t, constant_mask) == pick(24, 16));

static_assert(sizeof(clap_process_t) == pick(64, 40) && alignof(clap_process_t) == 8);
static_assert(offsetof(clap_process_t, frames_count) == 8);
static_assert(offsetof(clap_process_t, transport) == pick(16, 12));
static_assert(offsetof(clap_process_t, audio_inputs) == pick(24, 16));
static_assert(offsetof(clap_process_t, audio_outputs) == pick(32, 20));
static_assert(offsetof(clap_process_t, audio_inputs_count) == pick(40, 24));
static_assert(offsetof(clap_process_t, audio_outputs_count) == pick(44, 28));
static_assert(offsetof(clap_process_t, in_events) == pick(48, 32));
static_assert(offsetof(clap_process_t, out_events) == pick(56, 36));

}  // namespace clap
