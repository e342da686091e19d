/*
 * Feeds a plug-in a constant level block by block and returns the last output sample, so a long
 * enough run gives the settled response; parameter changes go with the first block only.
 */
#include "tools/render/SteadyResponse.h"

#include <algorithm>
#include <vector>

#include "tools/render/Interruption.h"

namespace tamblor::render {

double steady_output(PluginInstance& plugin, double input, std::int64_t samples, int block,
                     vst3::host::ParameterChanges* first_changes) {
  const std::int64_t length = std::clamp<std::int64_t>(samples, 1, block);
  const std::vector<double> constant(static_cast<std::size_t>(length), input);
  std::vector<double> output(constant.size(), 0.0);
  vst3::host::ParameterChanges* changes = first_changes;
  double last = 0.0;
  std::int64_t done = 0;
  do {
    stop_if_interrupted();
    // 1000 samples in blocks of 256 run as 256, 256, 256 and 232. The lower bound of 1 gives even
    // a zero count one sample.
    const auto frames = static_cast<std::size_t>(std::clamp<std::int64_t>(samples - done, 1, length));
    plugin.process(std::span(constant).first(frames), std::span(output).first(frames), changes);
    changes = nullptr;
    last = output[frames - 1];
    done += static_cast<std::int64_t>(frames);
  } while (done < samples);
  return last;
}

}  // namespace tamblor::render
