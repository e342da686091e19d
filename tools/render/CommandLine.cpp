/*
 * Turns the program's arguments into a RenderOptions in two passes: a loop that takes arguments
 * from left to right, parsing and storing each option, then one check of the combination. Option
 * values are validated as they are read, so a malformed number is reported before any conflict
 * between options. Arguments that are not options gather in a separate list, which the check needs
 * because the number of file names allowed depends on the mode chosen. Failures are thrown as
 * RenderError, and the options are returned only once the check has passed. The help text is built
 * here too, with the bundle default and the list of extensions filled in at run time.
 */
#include "tools/render/CommandLine.h"

#include <optional>

#include "tools/render/NumberText.h"
#include "tools/render/OutputFormat.h"
#include "tools/render/PlotRangeOption.h"
#include "tools/render/RenderError.h"

namespace tamblor::render {
namespace {

// Inclusive upper bound for --block, 1048576 samples. The range test and its error message both
// read it, so they cannot drift apart.
constexpr int kLargestBlock = 1 << 20;

// One "--name value" or "--name=value" pair taken off the argument list.
class ArgumentReader {
 public:
  // Keeps a reference, not a copy, so the argument vector must outlive the reader and stay
  // unmodified while it is in use.
  explicit ArgumentReader(const std::vector<std::string>& arguments) : arguments_(arguments) {}

  bool done() const { return next_ >= arguments_.size(); }
  // Does no bounds check: the caller must have seen done() return false first. The returned
  // reference points into the argument vector, so it stays valid after later calls.
  const std::string& take() { return arguments_[next_++]; }

  // An inline value wins, even when it is empty, as in "--plot=", and then nothing more is
  // consumed. Otherwise the next argument is taken as it stands, even if it begins with a dash:
  // "--plot --link" makes "--link" the file name and does not turn linking on.
  std::string value_of(const std::string& option, const std::optional<std::string>& inline_value) {
    if (inline_value) return *inline_value;
    if (done()) throw RenderError("option " + option + " needs a value");
    return take();
  }

 private:
  const std::vector<std::string>& arguments_;
  std::size_t next_ = 0;
};

ParameterAssignment parse_assignment(const std::string& text) {
  // Splits at the first equals sign, so later ones belong to the value. "Max reduction=-40" splits
  // at index 13 into the name "Max reduction" and the text "-40". An index of 0 means an empty
  // name and is refused; spaces around the sign are not trimmed here.
  const auto equals = text.find('=');
  if (equals == std::string::npos || equals == 0) throw RenderError("--set expects NAME=VALUE, got \"" + text + "\"");
  const std::string value_text = text.substr(equals + 1);
  const auto value = parse_real(value_text);
  if (!value) throw RenderError("--set " + text.substr(0, equals) + ": \"" + value_text + "\" is not a number");
  return {text.substr(0, equals), *value};
}

int parse_block_size(const std::string& text) {
  const auto block = parse_integer(text);
  // The empty result must be tested first, since the comparisons dereference it. 1 and 1048576
  // pass; 0 and 1048577 are refused.
  if (!block || *block < 1 || *block > kLargestBlock)
    throw RenderError("--block must be a whole number of samples from 1 to " + std::to_string(kLargestBlock) +
                      ", got \"" + text + "\"");
  return *block;
}

// Checks the lower bound alone, because the input's channel count is not known while arguments are
// parsed. The number stays 1-based in the options, so code indexing channels from 0 has to
// subtract one.
int parse_channel(const std::string& text) {
  const auto channel = parse_integer(text);
  if (!channel || *channel < 1) throw RenderError("--channel must be a channel number from 1, got \"" + text + "\"");
  return *channel;
}

// Compares the text itself, not a number, so "64.0" or "064" is refused.
SamplePrecision parse_precision(const std::string& text) {
  if (text == "32") return SamplePrecision::Float32;
  if (text == "64") return SamplePrecision::Float64;
  throw RenderError("--precision must be 32 or 64, got \"" + text + "\"");
}

// Takes the condition already evaluated, which lets optionals, flags and lists share one message
// form. Calls run in order, so the first conflicting option is the one reported.
void refuse(bool given, const std::string& option, const std::string& mode) {
  if (given) throw RenderError(mode + " does not take " + option);
}

// --screenshot paints the editor at the values a render would start from;
// --bundle-snapshot paints the default picture into the bundle.
void check_picture_mode(const RenderOptions& options, const std::vector<std::string>& positional) {
  // With both picture options given, the mode is named --bundle-snapshot, and --screenshot is then
  // refused below as a conflict with it.
  const std::string mode = options.bundle_snapshot ? "--bundle-snapshot" : "--screenshot";
  if (!positional.empty()) throw RenderError(mode + " paints the editor and takes no INPUT or OUTPUT");
  refuse(options.plot_file.has_value(), "--plot", mode);
  refuse(options.plot_range.has_value(), "--plot-range", mode);
  refuse(options.save_state_file.has_value(), "--save-state", mode);
  refuse(options.bypass, "--bypass", mode);
  refuse(options.channel.has_value(), "--channel", mode);
  refuse(options.link, "--link", mode);
  refuse(options.key_file.has_value(), "--key", mode);
  refuse(options.output_format.format.has_value(), "--format", mode);
  refuse(options.output_format.float_samples, "--float", mode);
  // These four decide which values the editor shows or where the picture goes, so they conflict
  // only with the default picture; --screenshot accepts --preset, --set and --state. In both modes
  // --bundle remains usable.
  if (options.bundle_snapshot) {
    refuse(options.screenshot_file.has_value(), "--screenshot", mode);
    refuse(options.preset.has_value(), "--preset", mode);
    refuse(!options.assignments.empty(), "--set", mode);
    refuse(options.state_file.has_value(), "--state", mode);
  }
}

void check_consistency(const RenderOptions& options, const std::vector<std::string>& positional) {
  // Help skips the combination checks, so "--help" works without file names. Errors thrown while
  // parsing still come first: "--help --channel 0" fails on the channel.
  if (options.help) return;
  // The demo mode returns before the remaining checks, so they apply to pictures and renders only.
  if (options.synth_demo_file) {
    if (!positional.empty()) throw RenderError("--synth-demo writes the demo input and takes no INPUT or OUTPUT");
    return;
  }
  if (options.screenshot_file || options.bundle_snapshot) {
    check_picture_mode(options, positional);
  } else {
    if (positional.size() != 2)
      throw RenderError("expected INPUT and OUTPUT files (got " + std::to_string(positional.size()) +
                        " file names); see --help");
  }
  // Placed after the mode branch because it holds for screenshots as well as renders. The two
  // checks after it can only fire for a render, since picture modes have already refused the
  // options they test.
  if (options.preset && options.state_file) throw RenderError("--preset and --state exclude each other");
  if (options.plot_range && !options.plot_file) throw RenderError("--plot-range needs --plot FILE.png");
  if (options.link && options.channel) throw RenderError("--link renders both channels and excludes --channel");
}

}  // namespace

RenderOptions parse_command_line(const std::vector<std::string>& arguments, const std::string& default_bundle) {
  RenderOptions options;
  options.bundle = default_bundle;
  std::vector<std::string> positional;
  ArgumentReader reader(arguments);
  bool options_ended = false;
  while (!reader.done()) {
    const std::string& argument = reader.take();
    // An empty argument or a single "-" is too short to be an option and counts as a file name.
    // After "--" everything does, which allows file names that start with a dash.
    if (options_ended || argument.size() < 2 || argument[0] != '-') {
      positional.push_back(argument);
      continue;
    }
    if (argument == "--") {
      options_ended = true;
      continue;
    }
    // A copy, because the name may be cut at the equals sign below while the argument itself must
    // stay intact.
    std::string option = argument;
    std::optional<std::string> inline_value;
    // Only double-dash options are split, again at the first equals sign: "--set=Threshold=-30"
    // gives the option "--set" and the value "Threshold=-30", which parse_assignment then splits
    // once more.
    if (const auto equals = argument.find('='); argument.starts_with("--") && equals != std::string::npos) {
      option = argument.substr(0, equals);
      inline_value = argument.substr(equals + 1);
    }
    // Deferred on purpose: calling it may consume the next argument, so only branches whose option
    // needs a value may call it, and once each. Reading it up front would make "--link in.wav
    // out.wav" swallow the first file name.
    const auto value = [&] { return reader.value_of(option, inline_value); };
    if (option == "--help" || option == "-h") {
      options.help = true;
    } else if (option == "--bypass") {
      // Without this test "--bypass=0" would switch bypass on, as the value would be ignored. The
      // other flags that test for an inline value do so for the same reason.
      if (inline_value) throw RenderError("--bypass takes no value");
      options.bypass = true;
    } else if (option == "--channel") {
      options.channel = parse_channel(value());
    } else if (option == "--link") {
      if (inline_value) throw RenderError("--link takes no value");
      options.link = true;
    } else if (option == "--key") {
      options.key_file = value();
    } else if (option == "--format") {
      options.output_format.format = value();
    } else if (option == "--float") {
      if (inline_value) throw RenderError("--float takes no value");
      options.output_format.float_samples = true;
    } else if (option == "--preset") {
      options.preset = value();
    } else if (option == "--set") {
      // Appends, so repeated assignments are kept in command-line order, including several for one
      // name. For the single-valued options a repeat overwrites the earlier value.
      options.assignments.push_back(parse_assignment(value()));
    } else if (option == "--state") {
      options.state_file = value();
    } else if (option == "--save-state") {
      options.save_state_file = value();
    } else if (option == "--block") {
      options.block_size = parse_block_size(value());
    } else if (option == "--precision") {
      options.precision = parse_precision(value());
    } else if (option == "--plot") {
      options.plot_file = value();
    } else if (option == "--plot-range") {
      options.plot_range = parse_plot_range(value());
    } else if (option == "--bundle") {
      options.bundle = value();
    } else if (option == "--synth-demo") {
      options.synth_demo_file = value();
    } else if (option == "--screenshot") {
      options.screenshot_file = value();
    } else if (option == "--bundle-snapshot") {
      if (inline_value) throw RenderError("--bundle-snapshot takes no value");
      options.bundle_snapshot = true;
    } else {
      throw RenderError("unknown option " + option + "; see --help");
    }
  }
  // Must follow the loop, since options may come in any order and after the file names.
  check_consistency(options, positional);
  // A render has exactly two names by now, but help lets any number through, so the size is tested
  // again before indexing. In the picture and demo modes the list is empty and input and output
  // keep their initial values.
  if (positional.size() == 2) {
    options.input = positional[0];
    options.output = positional[1];
  }
  return options;
}

std::string usage_text(const std::string& default_bundle) {
  // The defaults quoted for --block and --precision are plain text, not read from RenderOptions,
  // so a change there has to be repeated here. The exit codes follow from signal numbers: 128 + 2
  // = 130 for Ctrl-C.
  return "Usage: tamblor-render [OPTIONS] INPUT OUTPUT\n"
         "       tamblor-render [--preset NAME|INDEX] [--set NAME=VALUE]... [--state FILE] --screenshot FILE.png\n"
         "       tamblor-render [--bundle PATH] --bundle-snapshot\n"
         "       tamblor-render --synth-demo FILE\n"
         "\n"
         "Runs the Tamblor expander on an audio file, offline, the way a VST 3 host does:\n"
         "every channel through an instance of its own, as a DAW runs a mono plug-in on\n"
         "each channel of a track, or with --link a stereo input through Tamblor Stereo.\n"
         "The output has the input's sample rate and channels; OUTPUT's extension names\n"
         "its format (" +
         supported_extensions() +
         "),\n"
         "with the input's sample encoding where that format holds it, else 24 bits.\n"
         "\n"
         "Options:\n"
         "  --preset NAME|INDEX   start from a factory preset, by name or slot (from 0)\n"
         "  --set NAME=VALUE      set a parameter to a plain value in its unit, e.g.\n"
         "                        --set Threshold=-30 --set \"Max reduction=-40\"; repeatable,\n"
         "                        applied after the preset or state\n"
         "  --bypass              render with the plug-in bypassed\n"
         "  --channel N           process channel N only (1 = the first); the output is mono\n"
         "  --link                render a two-channel input through Tamblor Stereo, whose\n"
         "                        channels share one detector and so one gain\n"
         "  --key FILE            the detector measures FILE instead of the input; FILE has\n"
         "                        the input's sample rate, length and channel count (each\n"
         "                        channel keys the same channel of the input) or one\n"
         "                        channel, which keys them all\n"
         "  --format NAME         the output format whatever OUTPUT's extension: wav, flac,\n"
         "                        aiff, ogg, opus, mp3, or float (32-bit float WAV)\n"
         "  --float               32-bit float samples (WAV or AIFF), which never clip\n"
         "  --state FILE          restore a saved component state before rendering\n"
         "  --save-state FILE     save the component state used for the render\n"
         "  --block N             samples per processing block (default 512)\n"
         "  --precision 32|64     sample size the plug-in processes (default 64)\n"
         "  --plot FILE.png       draw the transfer curve and the levels over time\n"
         "  --plot-range START:END\n"
         "                        plot the levels over time from START to END seconds only\n"
         "  --bundle PATH         the Tamblor.vst3 bundle to load\n"
         "                        (default " +
         default_bundle +
         ")\n"
         "  --screenshot FILE.png paint the editor at the values of --preset, --set and\n"
         "                        --state (as a render would start from them) and stop\n"
         "  --bundle-snapshot     paint the editor as a host shows it on insertion into the\n"
         "                        bundle, as the snapshot its moduleinfo.json lists, and stop\n"
         "  --synth-demo FILE     write a short demo input (tone bursts over noise) and stop\n"
         "  --help                show this text\n"
         "\n"
         "Outputs appear only when everything succeeded; an output that would replace the\n"
         "input file, or another output, is refused, and so is an input of more than\n"
         "10 MHz. A summary of levels, gain reduction and speed goes to standard output;\n"
         "samples that an integer format had to clip, and samples of the input or of the\n"
         "plug-in's output that are not finite (written as 0), are reported on standard\n"
         "error. Ctrl-C, a closed terminal, a broken pipe or a kill stops the render,\n"
         "removes its outputs and exits with 128 plus the signal's number (130 for\n"
         "Ctrl-C, 129 for a hang-up, 141 for a broken pipe).\n";
}

}  // namespace tamblor::render
