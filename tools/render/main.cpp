// tamblor-render: the Tamblor expander on audio files, from the command line.
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "effect/module/BundleSnapshot.h"
#include "tools/render/CommandLine.h"
#include "tools/render/EditorScreenshot.h"
#include "tools/render/Interruption.h"
#include "tools/render/ParameterHelp.h"
#include "tools/render/RenderError.h"
#include "tools/render/Renderer.h"

// Does one job per run, tested in a fixed order: help, demo input, screenshot, bundle snapshot,
// render. The first one asked for returns, so the later ones are not run. The exit code is 0 on
// success, the interruption's own code when stopped, and 1 for the other exceptions caught here.
int main(int argc, char** argv) {
  using namespace tamblor::render;
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  try {
    const RenderOptions options = parse_command_line(arguments, TAMBLOR_DEFAULT_BUNDLE);
    if (options.help) {
      // The usage text is streamed before parameter_help runs, so it is already written if that
      // call throws.
      std::cout << usage_text(TAMBLOR_DEFAULT_BUNDLE) << "\n" << parameter_help(options.bundle);
      return 0;
    }
    catch_interruptions();
    if (options.synth_demo_file) {
      write_demo_input(*options.synth_demo_file);
      std::cout << "Wrote the demo input " << *options.synth_demo_file << "\n";
      return 0;
    }
    if (options.screenshot_file) {
      write_screenshot(options, *options.screenshot_file);
      std::cout << "Wrote the editor picture " << *options.screenshot_file << "\n";
      return 0;
    }
    if (options.bundle_snapshot) {
      const std::filesystem::path resources = std::filesystem::path(options.bundle) / "Contents" / "Resources";
      const std::string failure = tamblor::WriteBundleSnapshot(resources);
      // An empty string means success; other text becomes the error message.
      if (!failure.empty()) throw RenderError(failure);
      return 0;
    }
    render(options, std::cout);
    return 0;
  } catch (const Interrupted& interruption) {
    std::cerr << "tamblor-render: " << interruption.what() << "\n";
    return interruption.exit_code();
  } catch (const RenderError& error) {
    // Handlers are tried in order, so this one must stay above std::exception, or a RenderError
    // derived from it would be called unexpected.
    std::cerr << "tamblor-render: " << error.what() << "\n";
  } catch (const std::exception& error) {
    std::cerr << "tamblor-render: unexpected failure: " << error.what() << "\n";
  }
  return 1;
}
