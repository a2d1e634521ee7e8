// `tarvolo`: the game. Logging goes to stderr, so stdout carries only what the game prints
// on purpose (help, version, the headless summary).
#include <iostream>

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include "app/headless_runner.h"
#include "app/options.h"

namespace {

constexpr long kWindowlessPreviewFrames = 60;

// Until the window exists, a plain start says so and shows the headless game instead.
int RunWithoutWindow(tarvolo::Options options) {
  if (!options.frames) options.frames = kWindowlessPreviewFrames;
  std::cout << tarvolo::HelpText() << "\nThe game window is not built yet. Running " << *options.frames
            << " frames headless instead:\n";
  return tarvolo::RunHeadless(options, std::cout);
}

}  // namespace

int main(int argc, char** argv) {
  spdlog::set_default_logger(spdlog::stderr_color_mt("tarvolo"));
  const tarvolo::ParsedCommandLine commandLine = tarvolo::ParseCommandLine(argc, argv, std::cout, std::cerr);
  if (commandLine.exitCode) return *commandLine.exitCode;
  if (commandLine.options.headless) return tarvolo::RunHeadless(commandLine.options, std::cout);
  return RunWithoutWindow(commandLine.options);
}
