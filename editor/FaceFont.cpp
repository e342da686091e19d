/*
 * Renders a font's glyphs into coverage bitmaps up front, then measures and draws text from those
 * alone. Create sets size and transform before it loads any glyph, and FreeType is released when
 * it returns. Slant and rotation are baked into both bitmaps and advances, so Draw only moves a
 * pen along the advances and blends each bitmap through MixPixel.
 */
#include "editor/FaceFont.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <cmath>
#include <numbers>

#include "editor/Blit.h"

namespace tamblor {

namespace {

constexpr int kFirstPrintable = 32;

// Owns the FreeType library and face for the duration of FaceFont::Create.
struct FreeTypeSession {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  // The face goes first, because closing the library destroys the faces it still holds. The null
  // checks cover a Create that returned early.
  ~FreeTypeSession() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

// 16.16 fixed-point rotation by `angle` combined with a horizontal slant.
FT_Matrix Transform(double angle, bool italic) {
  const double slant = italic ? 0.2 : 0.0;
  const double c = std::cos(angle), s = std::sin(angle);
  // rotation · shear, where shear = [[1, slant], [0, 1]]
  auto fixed = [](double v) { return FT_Fixed(std::lround(v * 65536.0)); };
  // At angle 0 an italic gets rows (1, 0.2) and (0, 1): a point 10 units above the baseline moves
  // 2 to the right.
  return FT_Matrix{fixed(c), fixed(c * slant - s), fixed(s), fixed(s * slant + c)};
}

std::vector<std::uint8_t> CoverageOf(const FT_Bitmap& bitmap) {
  std::vector<std::uint8_t> out(std::size_t(bitmap.rows) * bitmap.width);
  for (unsigned y = 0; y < bitmap.rows; ++y) {
    const unsigned char* row = bitmap.buffer + std::ptrdiff_t(y) * bitmap.pitch;
    for (unsigned x = 0; x < bitmap.width; ++x) {
      const bool mono = bitmap.pixel_mode == FT_PIXEL_MODE_MONO;
      // Monochrome rows pack eight pixels to a byte, leftmost in the highest bit: x = 10 reads bit
      // 5 of byte 1. Set bits become full coverage, so drawing treats both kinds alike.
      out[std::size_t(y) * bitmap.width + x] = mono ? ((row[x >> 3] >> (7 - (x & 7))) & 1 ? 255 : 0) : row[x];
    }
  }
  return out;
}

}  // namespace

std::unique_ptr<FaceFont> FaceFont::Create(const unsigned char* faceData, std::size_t faceSize,
                                           const FontRequest& request) {
  if (!faceData || faceSize == 0 || request.height <= 0 || request.height > 1000) return nullptr;
  FreeTypeSession ft;
  if (FT_Init_FreeType(&ft.library) != 0) return nullptr;
  if (FT_New_Memory_Face(ft.library, faceData, FT_Long(faceSize), 0, &ft.face) != 0) return nullptr;

  FT_Size_RequestRec size{};
  size.type = FT_SIZE_REQUEST_TYPE_CELL;
  // FreeType takes sizes in 1/64 pixel, so a 12-pixel cell is 768.
  size.height = FT_Long(request.height) * 64;
  if (FT_Request_Size(ft.face, &size) != 0) return nullptr;

  std::unique_ptr<FaceFont> font(new FaceFont());
  font->angle_ = request.orientation * std::numbers::pi / 180.0;
  // Rounded up to whole pixels: 600 / 64 is 9.375 and gives 10.
  font->ascent_ = int((ft.face->size->metrics.ascender + 63) / 64);
  font->lineHeight_ = request.height;
  FT_Matrix matrix = Transform(font->angle_, request.italic);
  // FreeType applies this while loading a glyph, to outline and advance, so it must be set before
  // the loop.
  FT_Set_Transform(ft.face, &matrix, nullptr);

  const FT_Int32 target = request.antialiased ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO;
  const FT_Render_Mode mode = request.antialiased ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO;
  // The embedded face is bold; lighter weights thin its outlines a little.
  const FT_Pos thinning = request.weight >= 700 ? 0 : -FT_Pos(request.height) * 64 * (700 - request.weight) / 300 / 16;

  for (int code = kFirstPrintable; code < 256; ++code) {
    const FT_UInt index = FT_Get_Char_Index(ft.face, FT_ULong(code));
    // A character skipped here keeps its default Glyph, which draws nothing and takes no width.
    if (index == 0 || FT_Load_Glyph(ft.face, index, FT_LOAD_NO_BITMAP | target) != 0) continue;
    FT_GlyphSlot slot = ft.face->glyph;
    // Has to happen between loading and rendering. At height 12 and weight 400 the strength is
    // -48, or three quarters of a pixel; the advance is unaffected.
    if (thinning != 0 && slot->format == FT_GLYPH_FORMAT_OUTLINE) FT_Outline_Embolden(&slot->outline, thinning);
    if (FT_Render_Glyph(slot, mode) != 0) continue;
    Glyph& g = font->glyphs_[std::size_t(code)];
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.width = int(slot->bitmap.width);
    g.rows = int(slot->bitmap.rows);
    g.advanceX = slot->advance.x;
    g.advanceY = slot->advance.y;
    // Copied, because the next load reuses the slot's bitmap.
    g.coverage = CoverageOf(slot->bitmap);
  }
  return font;
}

Font::Extent FaceFont::Measure(std::string_view text) const {
  long advance = 0;
  // Advances are already rotated, so their length is the width along the baseline, whatever the
  // angle.
  for (unsigned char c : text)
    advance += std::lround(std::hypot(double(glyphs_[c].advanceX), double(glyphs_[c].advanceY)));
  return {int((advance + 32) / 64), lineHeight_};
}

void FaceFont::Draw(Image& target, int x, int y, std::uint32_t argb, bool useAlpha, std::string_view text) const {
  const std::uint32_t alpha = useAlpha ? argb >> 24 : 255;
  if (alpha == 0) return;
  // Baseline origin: the cell's top-left corner moved down by the ascent,
  // turned with the text (y grows downwards in the image).
  long penX = long(x) * 64 + std::lround(std::sin(angle_) * ascent_ * 64);
  // At angle 0 the pen starts ascent_ pixels below y; at 90 degrees it starts ascent_ pixels to
  // the right of x instead.
  long penY = long(y) * 64 + std::lround(std::cos(angle_) * ascent_ * 64);
  for (unsigned char c : text) {
    const Glyph& g = glyphs_[c];
    // Only the bitmap position is rounded. The pen itself keeps its 1/64 pixels, so rounding
    // errors do not add up along the text.
    DrawGlyph(target, g, int((penX + 32) >> 6), int((penY + 32) >> 6), argb, alpha);
    penX += g.advanceX;
    // Advances count upwards while image rows count downwards.
    penY -= g.advanceY;
  }
}

void FaceFont::DrawGlyph(Image& target, const Glyph& g, int penX, int penY, std::uint32_t argb,
                         std::uint32_t alpha) const {
  // g.top is the height of the bitmap's top row above the baseline, hence the subtraction.
  const int x0 = penX + g.left, y0 = penY - g.top;
  for (int row = 0; row < g.rows; ++row) {
    const int y = y0 + row;
    if (y < 0 || y >= target.Height()) continue;
    std::uint32_t* line = target.Row(y);
    for (int col = 0; col < g.width; ++col) {
      const int x = x0 + col;
      if (x < 0 || x >= target.Width()) continue;
      const std::uint32_t coverage = g.coverage[std::size_t(row) * std::size_t(g.width) + std::size_t(col)];
      // Both factors are at most 255 and so is the result: coverage 128 at alpha 128 gives 64.
      if (coverage != 0) line[x] = MixPixel(argb, line[x], (coverage * alpha + 127) / 255);
    }
  }
}

}  // namespace tamblor
