// Draws the editor's three images with cairo:
//   metal.png      1158 × 155, the panel with the product name and the captions
//   uni-small.png  78 × 1560, 20 knob frames, ring lit from the lower left
//   bi-small.png   78 × 1482, 19 knob frames, ring lit from the top outwards
// and each again drawn at twice the size (metal-2x.png, uni-small-2x.png,
// bi-small-2x.png) for screens that scale the editor.
// Build and run by hand from the repository root after changing the art:
//   cmake --build build/release --target tamblor-art
//   build/release/tools/art/tamblor-art resources/img
// With --preview FILE.png instead of a folder it writes one picture of the
// panel with knobs at assorted positions, drawn at twice the size, for
// judging the art by eye.
// The output is deterministic (fixed random seed), so re-running it only
// changes the files when this program changes.

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <string>
#include <utility>

#include "editor/Image.h"
#include "editor/PngWriter.h"

namespace tamblor {

namespace {

constexpr int kPanelWidth = 1158;
constexpr int kPanelHeight = 155;
constexpr int kKnobSize = 78;
constexpr int kKnobTop = 40;
constexpr int kFirstKnobX = 27;
constexpr int kKnobPitch = 103;
constexpr int kLampCount = 19;
constexpr double kPi = std::numbers::pi;
// The pointer sweeps 270 degrees clockwise from the lower left to the lower right.
constexpr double kSweepStart = 0.75 * kPi;
constexpr double kSweep = 1.5 * kPi;

const char* const kCaptions[] = {"RMS",   "Attack",  "Release",   "Threshold", "Slope",  "Softness",
                                 "Color", "Quality", "Max reduc", "Make up",   "Dry/Wet"};

struct Rgb {
  double r, g, b;
};

Rgb Lerp(Rgb a, Rgb b, double t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// Small deterministic generator, so the art does not change between runs.
struct Random {
  std::uint32_t state = 0x7A3B1C05u;
  double Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return double(state) / 4294967296.0;
  }
};

// Bronze at the left, through umber, into black at the right.
Rgb MetalColour(double t) {
  const Rgb stops[] = {
      {0.80, 0.64, 0.44}, {0.62, 0.46, 0.29}, {0.33, 0.24, 0.16}, {0.12, 0.09, 0.07}, {0.02, 0.02, 0.02}};
  const double p = std::clamp(t, 0.0, 1.0) * 4.0;
  const int i = std::min(int(p), 3);
  return Lerp(stops[i], stops[i + 1], p - i);
}

void CentredText(cairo_t* cr, const char* text, double cx, double baseline) {
  cairo_text_extents_t e;
  cairo_text_extents(cr, text, &e);
  cairo_move_to(cr, cx - e.width / 2 - e.x_bearing, baseline);
  cairo_show_text(cr, text);
}

void PaintBrushedMetal(cairo_t* cr) {
  cairo_pattern_t* base = cairo_pattern_create_linear(0, 0, kPanelWidth, 0);
  for (int i = 0; i <= 20; ++i) {
    const double t = i / 20.0;
    const Rgb c = MetalColour(t);
    cairo_pattern_add_color_stop_rgb(base, t, c.r, c.g, c.b);
  }
  cairo_set_source(cr, base);
  cairo_paint(cr);
  cairo_pattern_destroy(base);

  // Brushing: many faint horizontal streaks of random length, light and dark.
  Random random;
  cairo_set_line_width(cr, 1.0);
  for (int i = 0; i < 9000; ++i) {
    const double y = std::floor(random.Next() * kPanelHeight) + 0.5;
    const double x = random.Next() * kPanelWidth;
    const double length = 20 + random.Next() * 260;
    const bool light = random.Next() < 0.5;
    const double fade = 1.0 - 0.7 * (x / kPanelWidth);  // streaks show less on the dark side
    const double alpha = (0.015 + random.Next() * 0.05) * fade;
    cairo_set_source_rgba(cr, light ? 1 : 0, light ? 0.95 : 0, light ? 0.85 : 0, alpha);
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + length, y);
    cairo_stroke(cr);
  }

  // Light from above: a soft sheen on the upper half, shade towards the bottom.
  cairo_pattern_t* sheen = cairo_pattern_create_linear(0, 0, 0, kPanelHeight);
  cairo_pattern_add_color_stop_rgba(sheen, 0.0, 1, 1, 1, 0.16);
  cairo_pattern_add_color_stop_rgba(sheen, 0.35, 1, 1, 1, 0.03);
  cairo_pattern_add_color_stop_rgba(sheen, 0.7, 0, 0, 0, 0.05);
  cairo_pattern_add_color_stop_rgba(sheen, 1.0, 0, 0, 0, 0.30);
  cairo_set_source(cr, sheen);
  cairo_paint(cr);
  cairo_pattern_destroy(sheen);

  // Bevelled edge.
  cairo_set_line_width(cr, 1.0);
  cairo_set_source_rgba(cr, 1, 0.95, 0.85, 0.35);
  cairo_move_to(cr, 0, 0.5);
  cairo_line_to(cr, kPanelWidth, 0.5);
  cairo_stroke(cr);
  cairo_set_source_rgba(cr, 0, 0, 0, 0.8);
  cairo_move_to(cr, 0, kPanelHeight - 0.5);
  cairo_line_to(cr, kPanelWidth, kPanelHeight - 0.5);
  cairo_stroke(cr);
}

// Fills the disc of `radius` around (cx, cy) with `shading`, then destroys the pattern.
void FillDisc(cairo_t* cr, double cx, double cy, double radius, cairo_pattern_t* shading) {
  cairo_arc(cr, cx, cy, radius, 0, 2 * kPi);
  cairo_set_source(cr, shading);
  cairo_fill(cr);
  cairo_pattern_destroy(shading);
}

// Strokes the rim of the disc of `radius` around (cx, cy) in black or white
// (`level` 0 or 1) at `alpha`, `width` wide.
void OutlineDisc(cairo_t* cr, double cx, double cy, double radius, double level, double alpha, double width) {
  cairo_arc(cr, cx, cy, radius, 0, 2 * kPi);
  cairo_set_source_rgba(cr, level, level, level, alpha);
  cairo_set_line_width(cr, width);
  cairo_stroke(cr);
}

void PaintScrew(cairo_t* cr, double cx, double cy) {
  cairo_pattern_t* head = cairo_pattern_create_radial(cx - 1.5, cy - 1.5, 0.5, cx, cy, 4.5);
  cairo_pattern_add_color_stop_rgb(head, 0, 0.85, 0.82, 0.76);
  cairo_pattern_add_color_stop_rgb(head, 1, 0.25, 0.23, 0.21);
  FillDisc(cr, cx, cy, 4.5, head);
  OutlineDisc(cr, cx, cy, 4.5, 0, 0.6, 0.8);
  cairo_set_line_width(cr, 1.2);
  cairo_move_to(cr, cx - 3, cy + 1.5);
  cairo_line_to(cr, cx + 3, cy - 1.5);
  cairo_stroke(cr);
}

// A black disc around (cx, cy) that is `alpha` opaque up to `inner` and
// fades out at `outer`: wells and drop shadows.
void FillDarkHalo(cairo_t* cr, double cx, double cy, double inner, double outer, double alpha) {
  cairo_pattern_t* halo = cairo_pattern_create_radial(cx, cy, inner, cx, cy, outer);
  cairo_pattern_add_color_stop_rgba(halo, 0, 0, 0, 0, alpha);
  cairo_pattern_add_color_stop_rgba(halo, 1, 0, 0, 0, 0);
  FillDisc(cr, cx, cy, outer, halo);
}

// A recessed well behind each knob: the knob seems to sit in the panel.
void PaintKnobWell(cairo_t* cr, double cx, double cy) {
  FillDarkHalo(cr, cx, cy + 2, 24, 40, 0.45);
  // Hairline highlight along the lower rim of the well.
  cairo_set_line_width(cr, 1.0);
  cairo_set_source_rgba(cr, 1, 0.95, 0.85, 0.10);
  cairo_arc(cr, cx, cy, 38, 0.15 * kPi, 0.85 * kPi);
  cairo_stroke(cr);
}

void PaintLettering(cairo_t* cr) {
  cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  // Product name, engraved: a dark offset under the white letters.
  cairo_set_font_size(cr, 23);
  for (int pass = 0; pass < 2; ++pass) {
    if (pass == 0)
      cairo_set_source_rgba(cr, 0, 0, 0, 0.45);
    else
      cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_move_to(cr, 22 + (pass == 0 ? 1 : 0), 29 + (pass == 0 ? 1 : 0));
    cairo_show_text(cr, "Tamblor");
  }
  cairo_text_extents_t name;
  cairo_text_extents(cr, "Tamblor", &name);
  cairo_set_font_size(cr, 9);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.75);
  cairo_move_to(cr, 22 + name.x_advance + 10, 28);
  cairo_show_text(cr, "C O L O R E D   E X P A N D E R");

  cairo_set_font_size(cr, 11);
  for (int k = 0; k < 11; ++k) {
    const double cx = kFirstKnobX + kKnobPitch * k + kKnobSize / 2.0;
    cairo_set_source_rgba(cr, 0, 0, 0, 0.5);
    CentredText(cr, kCaptions[k], cx + 1, 151);
    cairo_set_source_rgb(cr, 1, 1, 1);
    CentredText(cr, kCaptions[k], cx, 150);
  }
}

void PaintPanel(cairo_t* cr) {
  PaintBrushedMetal(cr);
  for (int k = 0; k < 11; ++k)
    PaintKnobWell(cr, kFirstKnobX + kKnobPitch * k + kKnobSize / 2.0, kKnobTop + kKnobSize / 2.0);
  PaintScrew(cr, 9, 9);
  PaintScrew(cr, kPanelWidth - 9, 9);
  PaintScrew(cr, 9, kPanelHeight - 9);
  PaintScrew(cr, kPanelWidth - 9, kPanelHeight - 9);
  PaintLettering(cr);
}

// Saves a cairo image as RGBA PNG through the editor's writer, which always
// keeps the alpha channel (cairo drops it from opaque images). Cairo holds
// premultiplied pixels; the PNG wants straight alpha.
bool SaveSurface(cairo_surface_t* surface, const std::string& path) {
  cairo_surface_flush(surface);
  const int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
  const int stride = cairo_image_surface_get_stride(surface) / 4;
  const auto* data = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(surface));
  Image image(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::uint32_t p = data[std::size_t(y) * std::size_t(stride) + std::size_t(x)];
      const std::uint32_t a = p >> 24;
      std::uint32_t out = a << 24;
      for (int shift = 0; shift <= 16; shift += 8) {
        const std::uint32_t c = (p >> shift) & 0xFF;
        out |= (a == 0 ? 0 : std::min<std::uint32_t>(255, (c * 255 + a / 2) / a)) << shift;
      }
      image.SetPixel(x, y, out);
    }
  }
  cairo_surface_destroy(surface);
  return WritePng(image, path.c_str());
}

// Angle of a position p in [0, 1] along the sweep, in cairo's clockwise radians.
double SweepAngle(double p) { return kSweepStart + kSweep * p; }

void PaintLamp(cairo_t* cr, double cx, double cy, double angle, double brightness) {
  const double radius = 34.5;
  const double x = cx + radius * std::cos(angle), y = cy + radius * std::sin(angle);
  // Unlit lamp: a dark lens with a faint rim.
  FillDisc(cr, x, y, 2.1, cairo_pattern_create_rgb(0.16, 0.10, 0.06));
  OutlineDisc(cr, x, y, 2.1, 0, 0.8, 0.6);
  if (brightness <= 0) return;
  cairo_pattern_t* glow = cairo_pattern_create_radial(x, y, 0, x, y, 4.5);
  cairo_pattern_add_color_stop_rgba(glow, 0.0, 1.0, 0.78, 0.40, brightness);
  cairo_pattern_add_color_stop_rgba(glow, 0.35, 1.0, 0.50, 0.08, brightness);
  cairo_pattern_add_color_stop_rgba(glow, 1.0, 1.0, 0.40, 0.0, 0.0);
  FillDisc(cr, x, y, 4.5, glow);
}

void PaintKnobBody(cairo_t* cr, double cx, double cy) {
  // Drop shadow below the knob.
  FillDarkHalo(cr, cx, cy + 3, 22, 31, 0.7);

  // Knurled skirt: a dark ring lit from above, with fine grip ridges.
  cairo_pattern_t* skirt = cairo_pattern_create_linear(cx, cy - 27, cx, cy + 27);
  cairo_pattern_add_color_stop_rgb(skirt, 0, 0.42, 0.42, 0.43);
  cairo_pattern_add_color_stop_rgb(skirt, 0.5, 0.13, 0.13, 0.14);
  cairo_pattern_add_color_stop_rgb(skirt, 1, 0.05, 0.05, 0.05);
  FillDisc(cr, cx, cy, 27, skirt);
  cairo_set_line_width(cr, 0.7);
  for (int i = 0; i < 48; ++i) {
    const double a = 2 * kPi * i / 48;
    cairo_move_to(cr, cx + 23.5 * std::cos(a), cy + 23.5 * std::sin(a));
    cairo_line_to(cr, cx + 26.6 * std::cos(a), cy + 26.6 * std::sin(a));
  }
  cairo_set_source_rgba(cr, 0, 0, 0, 0.55);
  cairo_stroke(cr);

  // Cap: satin black, a highlight towards the top left.
  cairo_pattern_t* cap = cairo_pattern_create_radial(cx - 7, cy - 9, 2, cx, cy, 23);
  cairo_pattern_add_color_stop_rgb(cap, 0, 0.30, 0.30, 0.31);
  cairo_pattern_add_color_stop_rgb(cap, 0.6, 0.12, 0.12, 0.13);
  cairo_pattern_add_color_stop_rgb(cap, 1, 0.06, 0.06, 0.06);
  FillDisc(cr, cx, cy, 22.5, cap);
  OutlineDisc(cr, cx, cy, 22.5, 1, 0.10, 1.0);
}

void PaintPointer(cairo_t* cr, double cx, double cy, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  // Glow, then the bright core.
  cairo_set_line_width(cr, 5.0);
  cairo_set_source_rgba(cr, 1.0, 0.45, 0.0, 0.30);
  cairo_move_to(cr, cx + 8 * c, cy + 8 * s);
  cairo_line_to(cr, cx + 20 * c, cy + 20 * s);
  cairo_stroke(cr);
  cairo_set_line_width(cr, 2.6);
  cairo_set_source_rgb(cr, 1.0, 0.56, 0.10);
  cairo_move_to(cr, cx + 8 * c, cy + 8 * s);
  cairo_line_to(cr, cx + 20 * c, cy + 20 * s);
  cairo_stroke(cr);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
}

// Brightness of lamp j in a frame: 0 dark, 1 lit.
using LampRule = double (*)(int frame, int lamp);

// 20 frames: frame i lights the first i lamps, so frame 0 is dark and frame 19 lights all 19.
double UnipolarLamp(int frame, int lamp) { return lamp < frame ? 1.0 : 0.0; }

// 19 frames centred on frame 9: the lamps between the top lamp and the pointer.
double BipolarLamp(int frame, int lamp) {
  constexpr int centre = kLampCount / 2;
  if (frame > centre) return lamp >= centre && lamp <= frame ? 1.0 : 0.0;
  if (frame < centre) return lamp <= centre && lamp >= frame ? 1.0 : 0.0;
  return 0.0;
}

void PaintKnobFrame(cairo_t* cr, double top, double position, int frame, LampRule rule) {
  const double cx = kKnobSize / 2.0, cy = top + kKnobSize / 2.0;
  cairo_new_path(cr);
  for (int j = 0; j < kLampCount; ++j) PaintLamp(cr, cx, cy, SweepAngle(double(j) / (kLampCount - 1)), rule(frame, j));
  PaintKnobBody(cr, cx, cy);
  PaintPointer(cr, cx, cy, SweepAngle(position));
}

// A cairo image `zoom` times the size of width × height, drawn in unzoomed units.
cairo_t* CreateZoomed(int width, int height, int zoom, cairo_surface_t*& surface) {
  surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width * zoom, height * zoom);
  cairo_t* cr = cairo_create(surface);
  cairo_scale(cr, zoom, zoom);
  return cr;
}

bool PaintStrip(const std::string& path, int frames, LampRule rule, int zoom) {
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = CreateZoomed(kKnobSize, kKnobSize * frames, zoom, surface);
  for (int i = 0; i < frames; ++i) PaintKnobFrame(cr, i * kKnobSize, double(i) / (frames - 1), i, rule);
  cairo_destroy(cr);
  return SaveSurface(surface, path);
}

bool PaintBackground(const std::string& path, int zoom) {
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = CreateZoomed(kPanelWidth, kPanelHeight, zoom, surface);
  PaintPanel(cr);
  cairo_destroy(cr);
  return SaveSurface(surface, path);
}

// The panel with every knob at a different frame, scaled up for inspection.
bool PaintPreview(const std::string& path) {
  cairo_surface_t* surface = nullptr;
  cairo_t* cr = CreateZoomed(kPanelWidth, kPanelHeight, 2, surface);
  PaintPanel(cr);
  for (int k = 0; k < 11; ++k) {
    const bool centred = k == 6 || k == 10;
    const int frames = centred ? 19 : 20;
    const int frame = (k * 7 + 3) % frames;
    cairo_save(cr);
    cairo_translate(cr, kFirstKnobX + kKnobPitch * k, kKnobTop);
    PaintKnobFrame(cr, 0, double(frame) / (frames - 1), frame, centred ? BipolarLamp : UnipolarLamp);
    cairo_restore(cr);
  }
  cairo_destroy(cr);
  return SaveSurface(surface, path);
}

}  // namespace

}  // namespace tamblor

int main(int argc, char** argv) {
  using namespace tamblor;
  if (argc == 3 && std::string(argv[1]) == "--preview") return PaintPreview(argv[2]) ? 0 : 1;
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER | --preview FILE.png\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  bool ok = true;
  for (const auto& [zoom, suffix] : {std::pair{1, ""}, std::pair{2, "-2x"}}) {
    const std::string end = std::string(suffix) + ".png";
    ok = ok && PaintBackground(folder + "/metal" + end, zoom) &&
         PaintStrip(folder + "/uni-small" + end, 20, UnipolarLamp, zoom) &&
         PaintStrip(folder + "/bi-small" + end, 19, BipolarLamp, zoom);
  }
  if (!ok) std::fprintf(stderr, "could not write the images into %s\n", folder.c_str());
  return ok ? 0 : 1;
}
