/*
 * Keeps fonts in one list searched from the front; Find and Insert share a mutex, and returned
 * pointers address heap objects, so they stay valid when the list grows.
 */
#include "editor/FontCache.h"

namespace tamblor {

FontCache& FontCache::Instance() {
  static FontCache cache;
  return cache;
}

const Font* FontCache::Find(const Key& key) const {
  std::lock_guard guard(lock_);
  for (const Entry& entry : entries_)
    if (entry.key == key) return entry.font.get();
  return nullptr;
}

const Font* FontCache::Insert(Key key, std::unique_ptr<Font> font) {
  if (!font) return nullptr;
  std::lock_guard guard(lock_);
  entries_.push_back(Entry{std::move(key), std::move(font)});
  return entries_.back().font.get();
}

}  // namespace tamblor
