#pragma once

#include <memory>
#include <mutex>
#include <vector>

#include "editor/Image.h"

namespace tamblor {

// Process-wide list of decoded images by resource id and by the scale (in
// percent) they are drawn for: 100 for the image as stored, others for the
// scaled copies made from it. Entries stay until the
// module unloads. The lock is held only for a lookup or an insertion: two
// callers that miss the same id at once both decode and both insert, and the
// later entry is never found (harmless, and no decode runs under the lock).
class BitmapCache {
 public:
  static BitmapCache& Instance();

  // The first image stored under the id and scale, or null.
  const Image* Find(int resourceId, int scalePercent = 100) const;
  // Stores the image and returns it; a null image stores nothing.
  const Image* Insert(int resourceId, std::unique_ptr<Image> image, int scalePercent = 100);

 private:
  BitmapCache() = default;
  struct Entry {
    int resourceId;
    int scalePercent;
    std::unique_ptr<Image> image;
  };
  mutable std::mutex lock_;
  std::vector<Entry> entries_;
};

}  // namespace tamblor
