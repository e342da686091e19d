/*
 * Copies whole tables in and out of a single slot under one mutex, so a reader never gets entries
 * paired with another table's key.
 */
#include "dsp/LastBuiltTable.h"

#include <algorithm>

namespace Ombra {
bool LastBuiltTable::copy_if_built_for(const Key& key, std::vector<double>& table) {
  std::lock_guard lock(guard);
  if (!holds_table || built_for != key || entries.size() != table.size()) {
    return false;
  }
  std::copy(entries.begin(), entries.end(), table.begin());
  return true;
}

void LastBuiltTable::remember(const Key& key, const std::vector<double>& table) {
  std::lock_guard lock(guard);
  entries = table;
  built_for = key;
  holds_table = true;
}
}  // namespace Ombra
