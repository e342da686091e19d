/*
 * Redraws one terminal line as work advances. update() drops calls that would show nothing new or
 * come too soon, draw() writes the line, and finish() erases it, from the destructor as well.
 */
#include "tools/render/ProgressBar.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

namespace tamblor::render {
namespace {

constexpr int kBarWidth = 32;
constexpr auto kRedrawInterval = std::chrono::milliseconds(100);

}  // namespace

// A total of at least 1 keeps the divisions below from dividing by zero.
ProgressBar::ProgressBar(std::string label, std::int64_t total)
    : label_(std::move(label)), total_(std::max<std::int64_t>(total, 1)), enabled_(isatty(STDERR_FILENO) == 1) {}

ProgressBar::~ProgressBar() { finish(); }

void ProgressBar::update(std::int64_t done) {
  if (!enabled_) return;
  const int percent = static_cast<int>(std::clamp<std::int64_t>(done * 100 / total_, 0, 100));
  const auto now = std::chrono::steady_clock::now();
  // last_percent_ starts at -1, so 0% counts as a change.
  if (percent == last_percent_ || now - last_draw_ < kRedrawInterval) return;
  last_percent_ = percent;
  last_draw_ = now;
  draw(done);
}

void ProgressBar::draw(std::int64_t done) {
  // With 50 of 200 done, 8 of the 32 places are filled.
  const auto filled = static_cast<int>(std::clamp<std::int64_t>(done * kBarWidth / total_, 0, kBarWidth));
  std::string bar(static_cast<std::size_t>(filled), '#');
  bar.append(static_cast<std::size_t>(kBarWidth - filled), '.');
  std::fprintf(stderr, "\r%s [%s] %3d%%", label_.c_str(), bar.c_str(), last_percent_);
  std::fflush(stderr);
  drawn_ = true;
}

void ProgressBar::finish() {
  if (!drawn_) return;
  std::fprintf(stderr, "\r\033[K");
  std::fflush(stderr);
  drawn_ = false;
}

}  // namespace tamblor::render
