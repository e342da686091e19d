// Whole transfers over the host's state streams, which may move fewer bytes
// per call than asked.
#pragma once

#include <cstdint>

#include "clap/abi/State.h"

namespace tamblor {

// Writes all `size` bytes; false when the stream reports an error or stops
// taking bytes.
bool WriteWhole(const clap::clap_ostream_t& stream, const std::uint8_t* bytes, std::int64_t size);

// Reads until `size` bytes have arrived or the stream ends; the count read,
// or -1 when the stream reports an error.
std::int64_t ReadUpTo(const clap::clap_istream_t& stream, std::uint8_t* bytes, std::int64_t size);

}  // namespace tamblor
