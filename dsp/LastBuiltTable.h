#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <vector>

namespace Ombra {
/// The last table a curve's constructor built, with what it holds: the
/// table's size and resolution and the curve's settings, bit for bit. A host
/// creates its instances from one preset (a project of many, a scan, a
/// fuzzer's one per input), and each would otherwise evaluate the curve a
/// quarter of a million times again for the same entries. Any thread; one
/// table per process.
class LastBuiltTable {
 public:
  using Key = std::array<std::uint64_t, 7>;

  /// Copies the table into `table` (of its size) when it was built for `key`.
  bool copy_if_built_for(const Key& key, std::vector<double>& table);
  /// Keeps `table` as built for `key`, in place of the one before.
  void remember(const Key& key, const std::vector<double>& table);

 private:
  std::mutex guard;
  bool holds_table = false;
  Key built_for{};
  std::vector<double> entries;
};
}  // namespace Ombra
