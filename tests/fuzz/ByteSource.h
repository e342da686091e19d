// Typed reads from a fuzzer's input, front to back. An exhausted input reads
// as zeros, so every input, however short, is a complete script.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace tamblor::fuzz {

class ByteSource {
 public:
  ByteSource(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  bool empty() const { return position_ >= size_; }
  std::size_t remaining() const { return size_ - std::min(position_, size_); }

  std::uint8_t byte() { return empty() ? 0 : data_[position_++]; }

  template <class Value>
  Value raw() {
    unsigned char bytes[sizeof(Value)] = {};
    const std::size_t count = std::min(sizeof(Value), remaining());
    if (count > 0) std::memcpy(bytes, data_ + position_, count);
    position_ += count;
    Value value;
    std::memcpy(&value, bytes, sizeof(Value));
    return value;
  }

  // An integer in [low, high].
  std::int64_t inRange(std::int64_t low, std::int64_t high) {
    const auto span = static_cast<std::uint64_t>(high - low) + 1;
    return low + static_cast<std::int64_t>(raw<std::uint32_t>() % span);
  }

  // A number in [0, 1] with 16 bits of resolution.
  double unit() { return raw<std::uint16_t>() / 65535.0; }

  bool flag() { return (byte() & 1) != 0; }

  template <class Value, std::size_t N>
  const Value& pick(const Value (&table)[N]) {
    return table[byte() % N];
  }

  std::vector<unsigned char> bytes(std::size_t count) {
    count = std::min(count, remaining());
    std::vector<unsigned char> out(data_ + position_, data_ + position_ + count);
    position_ += count;
    return out;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t position_ = 0;
};

}  // namespace tamblor::fuzz
