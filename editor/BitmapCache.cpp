/*
 * Searches the list from the front under the mutex, so the earliest entry for an id and scale
 * wins.
 */
#include "editor/BitmapCache.h"

namespace tamblor {

BitmapCache& BitmapCache::Instance() {
  static BitmapCache cache;
  return cache;
}

const Image* BitmapCache::Find(int resourceId, int scalePercent) const {
  std::lock_guard guard(lock_);
  for (const Entry& entry : entries_)
    if (entry.resourceId == resourceId && entry.scalePercent == scalePercent) return entry.image.get();
  return nullptr;
}

const Image* BitmapCache::Insert(int resourceId, std::unique_ptr<Image> image, int scalePercent) {
  if (!image) return nullptr;
  std::lock_guard guard(lock_);
  entries_.push_back(Entry{resourceId, scalePercent, std::move(image)});
  // Stays valid when the vector grows: only the unique_ptr moves, not the image.
  return entries_.back().image.get();
}

}  // namespace tamblor
