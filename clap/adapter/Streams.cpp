/*
 * Repeats a host stream's write or read call until the buffer is done, since one call may move
 * fewer bytes than asked.
 */
#include "clap/adapter/Streams.h"

namespace tamblor {

bool WriteWhole(const clap::clap_ostream_t& stream, const std::uint8_t* bytes, std::int64_t size) {
  if (stream.write == nullptr) return false;
  std::int64_t done = 0;
  while (done < size) {
    const std::int64_t written = stream.write(&stream, bytes + done, static_cast<std::uint64_t>(size - done));
    if (written <= 0 || written > size - done) return false;
    done += written;
  }
  return true;
}

std::int64_t ReadUpTo(const clap::clap_istream_t& stream, std::uint8_t* bytes, std::int64_t size) {
  if (stream.read == nullptr) return -1;
  std::int64_t done = 0;
  while (done < size) {
    const std::int64_t read = stream.read(&stream, bytes + done, static_cast<std::uint64_t>(size - done));
    // Zero is the end of the stream, not an error: 60 of 100 bytes give 60, while a failure gives
    // -1.
    if (read == 0) break;
    if (read < 0 || read > size - done) return -1;
    done += read;
  }
  return done;
}

}  // namespace tamblor
