#include "editor/win/GdiFont.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "editor/Blit.h"
#include "editor/PlatformFont.h"

namespace {

DWORD QualityFor(int smoothing) {
  switch (smoothing) {
    case SmoothingOff: return NONANTIALIASED_QUALITY;
    case SmoothingOn: return ANTIALIASED_QUALITY;
    case SmoothingClearType: return CLEARTYPE_QUALITY;
    default: return DEFAULT_QUALITY;
  }
}

// The coverage of a white-on-black pixel; ClearType's three sub-pixel
// coverages count as their mean.
std::uint32_t CoverageOf(std::uint32_t pixel) {
  return (((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF) + 1) / 3;
}

}  // namespace

std::unique_ptr<Font> CreatePlatformFont(const TextStyle& style) { return GdiFont::Create(style); }

std::unique_ptr<GdiFont> GdiFont::Create(const TextStyle& style) {
  char face[kFontFaceChars] = {};
  std::memcpy(face, style.fontFace, sizeof face - 1);
  HFONT font = CreateFontA(style.size, 0, style.orientation * 10, style.orientation * 10,
                           style.emphasis == EmphasisBold ? FW_BOLD : FW_NORMAL, style.emphasis == EmphasisItalic,
                           FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                           QualityFor(style.smoothing), DEFAULT_PITCH, face);
  if (font == nullptr) return nullptr;
  HDC dc = CreateCompatibleDC(nullptr);
  if (dc == nullptr) {
    DeleteObject(font);
    return nullptr;
  }
  return std::unique_ptr<GdiFont>(new GdiFont(font, dc, style.orientation));
}

GdiFont::GdiFont(HFONT font, HDC dc, int orientation)
    : font_(font), dc_(dc), previousFont_(SelectObject(dc, font)), orientation_(orientation) {
  SetTextColor(dc_, RGB(255, 255, 255));
  SetBkMode(dc_, TRANSPARENT);
  SetTextAlign(dc_, TA_LEFT | TA_TOP | TA_NOUPDATECP);
}

GdiFont::~GdiFont() {
  SelectObject(dc_, previousFont_);
  if (scratch_ != nullptr) {
    SelectObject(dc_, previousBitmap_);
    DeleteObject(scratch_);
  }
  DeleteDC(dc_);
  DeleteObject(font_);
}

SIZE GdiFont::ExtentLocked(std::string_view text) const {
  SIZE size{};
  GetTextExtentPoint32A(dc_, text.data(), int(text.size()), &size);
  return size;
}

Font::Extent GdiFont::Measure(std::string_view text) const {
  std::lock_guard<std::mutex> guard(lock_);
  const SIZE size = ExtentLocked(text);
  return {int(size.cx), int(size.cy)};
}

bool GdiFont::EnsureScratch(int width, int height) const {
  if (scratch_ != nullptr && width <= scratchWidth_ && height <= scratchHeight_) return true;
  width = std::max(width, scratchWidth_);
  height = std::max(height, scratchHeight_);
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // rows top to bottom
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  if (bitmap == nullptr) return false;
  HGDIOBJ previous = SelectObject(dc_, bitmap);
  if (scratch_ != nullptr) {
    DeleteObject(scratch_);
  } else {
    previousBitmap_ = previous;
  }
  scratch_ = bitmap;
  scratchBits_ = static_cast<std::uint32_t*>(bits);
  scratchWidth_ = width;
  scratchHeight_ = height;
  return true;
}

void GdiFont::Draw(Image& target, int x, int y, std::uint32_t argb, bool useAlpha, std::string_view text) const {
  const std::uint32_t alpha = useAlpha ? argb >> 24 : 255;
  if (alpha == 0 || text.empty()) return;
  std::lock_guard<std::mutex> guard(lock_);
  const SIZE size = ExtentLocked(text);
  // Turned text stays within its diagonal of the starting point.
  const int margin = orientation_ % 360 == 0 ? 0 : int(std::ceil(std::hypot(double(size.cx), double(size.cy))));
  const int width = int(size.cx) + 2 * margin, height = int(size.cy) + 2 * margin;
  if (width <= 0 || height <= 0 || !EnsureScratch(width, height)) return;
  for (int row = 0; row < height; ++row)
    std::memset(scratchBits_ + std::size_t(row) * std::size_t(scratchWidth_), 0, std::size_t(width) * sizeof(std::uint32_t));
  TextOutA(dc_, margin, margin, text.data(), int(text.size()));
  GdiFlush();
  const int left = x - margin, top = y - margin;
  for (int row = std::max(0, -top); row < height && top + row < target.Height(); ++row) {
    const std::uint32_t* source = scratchBits_ + std::size_t(row) * std::size_t(scratchWidth_);
    std::uint32_t* line = target.Row(top + row);
    for (int col = std::max(0, -left); col < width && left + col < target.Width(); ++col) {
      const std::uint32_t coverage = CoverageOf(source[col]);
      if (coverage != 0) line[left + col] = MixPixel(argb, line[left + col], (coverage * alpha + 127) / 255);
    }
  }
}
