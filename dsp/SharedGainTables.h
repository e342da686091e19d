#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace Ombra {
/// A finished gain table: never written again once shared.
using GainTable = std::vector<double>;

/// What a table is built from, bit for bit: its grid and the curve's
/// parameters as the rebuild read them. Equal keys give equal tables, so
/// a NaN or a signed zero is a parameter value like any other here.
struct GainTableKey {
  std::array<std::uint64_t, 8> bits{};

  auto operator<=>(const GainTableKey&) const = default;
};

/// The finished tables of the process's gain filters, found by their keys:
/// a filter whose curve another filter has already built takes that table
/// instead of building its own. Each table lives as long as a filter uses
/// it; the store only keeps track of it, and forgets it when it goes.
/// Takes a mutex: for the rebuilds, never for the audio thread.
class SharedGainTables {
 public:
  /// The store of the process.
  static SharedGainTables& process_store();

  /// The live table for `key`, or none.
  std::shared_ptr<const GainTable> find(const GainTableKey& key);
  /// Shares `table`, just finished for `key`, and returns the table to use:
  /// the one already shared for `key` if another filter finished the same
  /// curve first, else `table`.
  std::shared_ptr<const GainTable> share(const GainTableKey& key, std::shared_ptr<const GainTable> table);

 private:
  /// Drops the entry of `key` once its table is gone.
  void forget(const GainTableKey& key);

  std::mutex mutex;
  std::map<GainTableKey, std::weak_ptr<const GainTable>> tables;
};
}  // namespace Ombra
