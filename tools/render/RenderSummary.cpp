/*
 * Prints a finished render's figures as labelled lines, each label padded to 16 characters so that
 * the values line up; numbers go through a small formatter, free text goes straight to the stream.
 */
#include "tools/render/RenderSummary.h"

#include <cstdio>

#include "tools/render/Decibels.h"

namespace tamblor::render {
namespace {

// The buffer holds 255 characters and the terminator, and snprintf cuts what is longer, so paths,
// settings and warnings are streamed beside it. Strings are passed as c_str() because C variadic
// arguments take no std::string.
std::string printf_text(const char* format, auto... values) {
  char text[256];
  std::snprintf(text, sizeof text, format, values...);
  return text;
}

std::string level_line(const char* name, const Level& level) {
  return printf_text("  %-16s peak %7s dBFS   RMS %7s dBFS\n", name, format_db(level.peak_dbfs).c_str(),
                     format_db(level.rms_dbfs).c_str());
}

}  // namespace

void print_summary(std::ostream& out, const RenderSummary& summary) {
  out << "Rendered " << summary.input << " -> " << summary.output << "\n";
  const std::string channels = summary.channels == 1   ? "mono"
                               : summary.channels == 2 ? "stereo"
                                                       : std::to_string(summary.channels) + " channels";
  out << printf_text("  %-16s %.2f s at %d Hz, %s, %d-bit blocks of %d samples\n", "audio", summary.seconds,
                     summary.sample_rate, channels.c_str(), summary.precision_bits, summary.block);
  out << "  " << printf_text("%-16s ", "settings") << summary.settings_text << "\n";
  out << level_line("input", summary.input_level);
  out << level_line("output", summary.output_level);
  out << printf_text("  %-16s largest %s dB   mean %s dB\n", "gain reduction",
                     format_db(summary.reduction.largest_db).c_str(), format_db(summary.reduction.mean_db).c_str());
  for (const std::string& warning : summary.warnings) out << printf_text("  %-16s ", "warning") << warning << "\n";
  // Without measured processing time the quotient has no meaning and the line is left out. 10 s of
  // audio processed in 0.5 s prints 20x.
  if (summary.processing_seconds > 0.0)
    out << printf_text("  %-16s %.0fx (%.3f s of processing for %.2f s of audio)\n", "real-time factor",
                       summary.seconds / summary.processing_seconds, summary.processing_seconds, summary.seconds);
  for (const std::string& file : summary.written) out << printf_text("  %-16s ", "wrote") << file << "\n";
}

}  // namespace tamblor::render
