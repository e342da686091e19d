#include "dsp/SharedGainTables.h"

#include <iterator>

namespace Ombra {
SharedGainTables& SharedGainTables::process_store() {
  // Never destroyed: a filter may go after the static destructors have run.
  static SharedGainTables* const store = new SharedGainTables;
  return *store;
}

std::shared_ptr<const GainTable> SharedGainTables::find(const GainTableKey& key) {
  std::lock_guard lock(mutex);
  const auto found = tables.find(key);
  return found == tables.end() ? nullptr : found->second.lock();
}

std::shared_ptr<const GainTable> SharedGainTables::share(const GainTableKey& key,
                                                         std::shared_ptr<const GainTable> table) {
  std::lock_guard lock(mutex);
  // The entries of tables gone meanwhile go first, so that the store holds
  // no more entries than there are live tables, and a few.
  std::erase_if(tables, [](const auto& entry) { return entry.second.expired(); });
  auto [entry, inserted] = tables.try_emplace(key, table);
  if (!inserted) {
    if (std::shared_ptr<const GainTable> first = entry->second.lock()) {
      return first;
    }
    entry->second = table;
  }
  return table;
}
}  // namespace Ombra
