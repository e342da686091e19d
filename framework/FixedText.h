#pragma once

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstring>

namespace tamblor {

// A zero-terminated 8-bit text in a fixed field of Size bytes. Every write is
// bounded: longer texts are cut at Size - 1 characters.
template <std::size_t Size>
class FixedText {
  static_assert(Size > 0);

 public:
  FixedText() = default;
  explicit FixedText(const char* text) { Assign(text); }

  void Assign(const char* text) { std::snprintf(bytes_, Size, "%s", text ? text : ""); }

  [[gnu::format(printf, 2, 3)]] void Format(const char* format, ...) {
    std::va_list args;
    va_start(args, format);
    std::vsnprintf(bytes_, Size, format, args);
    va_end(args);
  }

  const char* Get() const { return bytes_; }
  bool Empty() const { return bytes_[0] == '\0'; }
  bool Equals(const char* text) const { return text && std::strcmp(bytes_, text) == 0; }
  bool Contains(const char* text) const { return text && std::strstr(bytes_, text) != nullptr; }

 private:
  char bytes_[Size] = {};
};

}  // namespace tamblor
