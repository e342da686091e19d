#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>
#include <mutex>

#include "editor/Font.h"
#include "editor/TextStyle.h"
#include "editor/win/DibCanvas.h"

namespace tamblor {

// A native GDI font. Text is drawn white on black into a scratch bitmap of
// the font's own; the grey level of each pixel is the text's coverage there,
// which mixes the text colour into the target image. The scratch bitmap is
// shared by every caller, behind a lock.
class GdiFont final : public Font {
 public:
  // Null when GDI cannot create the font or its scratch device context.
  static std::unique_ptr<GdiFont> Create(const TextStyle& style);
  ~GdiFont() override;
  GdiFont(const GdiFont&) = delete;
  GdiFont& operator=(const GdiFont&) = delete;

  Extent Measure(std::string_view text) const override;
  void Draw(Image& target, int x, int y, std::uint32_t argb, bool useAlpha, std::string_view text) const override;

 private:
  GdiFont(HFONT font, int orientation);
  SIZE ExtentLocked(std::string_view text) const;
  bool EnsureScratch(int width, int height) const;

  HFONT font_;
  mutable DibCanvas scratch_;  // the font is selected into it
  HGDIOBJ previousFont_;
  int orientation_;
  mutable std::mutex lock_;
};

}  // namespace tamblor
