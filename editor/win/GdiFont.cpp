/*
 * Measures and draws text with a GDI font, using a private canvas as the go-between. Create makes
 * the font, and the constructor selects it into the canvas's context with white text. Draw writes
 * the text onto a black area, reads each pixel's brightness as coverage and mixes the wanted
 * colour into the target at that strength. Measure and Draw take lock_, since they share one
 * context.
 */
#include "editor/win/GdiFont.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "editor/Blit.h"
#include "editor/PlatformFont.h"

namespace tamblor {

namespace {

DWORD QualityFor(int smoothing) {
  switch (smoothing) {
    case SmoothingOff:
      return NONANTIALIASED_QUALITY;
    case SmoothingOn:
      return ANTIALIASED_QUALITY;
    case SmoothingClearType:
      return CLEARTYPE_QUALITY;
    default:
      return DEFAULT_QUALITY;
  }
}

// The coverage of a white-on-black pixel; ClearType's three sub-pixel
// coverages count as their mean.
std::uint32_t CoverageOf(std::uint32_t pixel) {
  // Adding 1 rounds the mean to the nearest whole number: 255, 255 and 254 sum to 764, and 765 / 3
  // = 255.
  return (((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF) + 1) / 3;
}

}  // namespace

std::unique_ptr<Font> CreatePlatformFont(const TextStyle& style) { return GdiFont::Create(style); }

std::unique_ptr<GdiFont> GdiFont::Create(const TextStyle& style) {
  char face[kFontFaceChars] = {};
  // The last byte stays zero, so face is terminated even when the style's array is full.
  std::memcpy(face, style.fontFace, sizeof face - 1);
  // GDI takes angles in tenths of a degree, hence the factor of 10.
  HFONT font = CreateFontA(style.size, 0, style.orientation * 10, style.orientation * 10,
                           style.emphasis == EmphasisBold ? FW_BOLD : FW_NORMAL, style.emphasis == EmphasisItalic,
                           FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                           QualityFor(style.smoothing), DEFAULT_PITCH, face);
  if (font == nullptr) return nullptr;
  std::unique_ptr<GdiFont> made(new GdiFont(font, style.orientation));  // owns the font from here
  if (made->scratch_.Dc() == nullptr) return nullptr;
  return made;
}

// scratch_ has to be constructed before previousFont_, whose initializer already uses its context.
GdiFont::GdiFont(HFONT font, int orientation)
    : font_(font), previousFont_(SelectObject(scratch_.Dc(), font)), orientation_(orientation) {
  HDC dc = scratch_.Dc();
  SetTextColor(dc, RGB(255, 255, 255));
  SetBkMode(dc, TRANSPARENT);
  SetTextAlign(dc, TA_LEFT | TA_TOP | TA_NOUPDATECP);
}

GdiFont::~GdiFont() {
  // The font must leave the context before it can be deleted.
  SelectObject(scratch_.Dc(), previousFont_);
  DeleteObject(font_);
}

// The caller holds lock_. Draw calls this rather than Measure, which would lock the same
// non-recursive mutex again.
SIZE GdiFont::ExtentLocked(std::string_view text) const {
  SIZE size{};
  GetTextExtentPoint32A(scratch_.Dc(), text.data(), int(text.size()), &size);
  return size;
}

Font::Extent GdiFont::Measure(std::string_view text) const {
  std::lock_guard<std::mutex> guard(lock_);
  const SIZE size = ExtentLocked(text);
  return {int(size.cx), int(size.cy)};
}

// Each edge only grows: a 200 × 20 bitmap asked for 100 × 40 becomes 200 × 40, so alternating
// texts do not keep replacing it. The caller holds lock_.
bool GdiFont::EnsureScratch(int width, int height) const {
  if (scratch_.HasBitmap() && width <= scratch_.Width() && height <= scratch_.Height()) return true;
  return scratch_.Resize(std::max(width, scratch_.Width()), std::max(height, scratch_.Height()));
}

void GdiFont::Draw(Image& target, int x, int y, std::uint32_t argb, bool useAlpha, std::string_view text) const {
  const std::uint32_t alpha = useAlpha ? argb >> 24 : 255;
  if (alpha == 0 || text.empty()) return;
  std::lock_guard<std::mutex> guard(lock_);
  const SIZE size = ExtentLocked(text);
  // Turned text stays within its diagonal of the starting point.
  const int margin = orientation_ % 360 == 0 ? 0 : int(std::ceil(std::hypot(double(size.cx), double(size.cy))));
  // The margin goes on all four sides: a turned text of 30 × 40 has a diagonal of 50 and gets an
  // area of 130 × 140.
  const int width = int(size.cx) + 2 * margin, height = int(size.cy) + 2 * margin;
  if (width <= 0 || height <= 0 || !EnsureScratch(width, height)) return;
  // A resized bitmap has undefined content and a reused one holds the previous text; either would
  // be read as coverage.
  for (int row = 0; row < height; ++row) std::memset(scratch_.Row(row), 0, std::size_t(width) * sizeof(std::uint32_t));
  TextOutA(scratch_.Dc(), margin, margin, text.data(), int(text.size()));
  // GDI may batch its drawing, so it must be flushed before the pixels are read directly.
  GdiFlush();
  const int left = x - margin, top = y - margin;
  // Starting at -top skips rows above the target: with top at -5, row 5 lands on target row 0.
  // Columns are clipped the same way.
  for (int row = std::max(0, -top); row < height && top + row < target.Height(); ++row) {
    const std::uint32_t* source = scratch_.Row(row);
    std::uint32_t* line = target.Row(top + row);
    for (int col = std::max(0, -left); col < width && left + col < target.Width(); ++col) {
      const std::uint32_t coverage = CoverageOf(source[col]);
      // Adding 127 rounds to nearest: coverage 200 at alpha 128 gives (25600 + 127) / 255 = 100.
      if (coverage != 0) line[left + col] = MixPixel(argb, line[left + col], (coverage * alpha + 127) / 255);
    }
  }
}

}  // namespace tamblor
