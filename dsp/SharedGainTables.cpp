#include "dsp/SharedGainTables.h"

#include <new>

namespace Ombra {
SharedGainTables& SharedGainTables::process_store() {
  // Never destroyed, since a filter may go after the static destructors have
  // run; kept in the module's own storage, so that the store holds no heap
  // memory once no table is shared and the module can be unloaded clean.
  alignas(SharedGainTables) static unsigned char storage[sizeof(SharedGainTables)];
  static SharedGainTables* const store = new (storage) SharedGainTables;
  return *store;
}

std::shared_ptr<const GainTable> SharedGainTables::find(const GainTableKey& key) {
  std::lock_guard lock(mutex);
  const auto found = tables.find(key);
  return found == tables.end() ? nullptr : found->second.lock();
}

std::shared_ptr<const GainTable> SharedGainTables::share(const GainTableKey& key,
                                                         std::shared_ptr<const GainTable> table) {
  // The store's copy tells the store when its last user lets go, so that no
  // entry outlives its table. Made before the lock: if it cannot be made,
  // its deleter runs at once and forgets the key under the lock.
  const GainTable* const data = table.get();
  std::shared_ptr<const GainTable> shared(data, [this, key, owner = std::move(table)](const GainTable*) mutable {
    forget(key);
    owner.reset();
  });
  std::lock_guard lock(mutex);
  auto [entry, inserted] = tables.try_emplace(key, shared);
  if (!inserted) {
    if (std::shared_ptr<const GainTable> first = entry->second.lock()) {
      // `shared` goes after the lock, and finds the entry taken by `first`.
      return first;
    }
    entry->second = shared;
  }
  return shared;
}

void SharedGainTables::forget(const GainTableKey& key) {
  std::lock_guard lock(mutex);
  // Another filter may have shared a new table under the key meanwhile.
  if (const auto found = tables.find(key); found != tables.end() && found->second.expired()) {
    tables.erase(found);
  }
}
}  // namespace Ombra
