/*
 * Keeps one locked list that Find scans from the front and Insert appends to.
 */
#include "editor/BitmapCache.h"

namespace tamblor {

BitmapCache& BitmapCache::Instance() {
  static BitmapCache cache;
  return cache;
}

const Image* BitmapCache::Find(int resourceId) const {
  std::lock_guard guard(lock_);
  for (const auto& [id, image] : entries_)
    if (id == resourceId) return image.get();
  return nullptr;
}

const Image* BitmapCache::Insert(int resourceId, std::unique_ptr<Image> image) {
  if (!image) return nullptr;
  std::lock_guard guard(lock_);
  entries_.emplace_back(resourceId, std::move(image));
  // The pointer is to the heap image, so it stays valid when the vector reallocates.
  return entries_.back().second.get();
}

}  // namespace tamblor
