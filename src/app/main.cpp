// `tarvolo`: the game. Logging goes to stderr, so stdout carries only what the game prints
// on purpose (help, version, the headless summary).
#include <iostream>

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include "app/desktop/windowed_runner.h"
#include "app/headless_runner.h"
#include "app/options.h"
#include "app/profile_command.h"

int main(int argc, char** argv) {
  spdlog::set_default_logger(spdlog::stderr_color_mt("tarvolo"));
  const tarvolo::ParsedCommandLine commandLine = tarvolo::ParseCommandLine(argc, argv, std::cout, std::cerr);
  if (commandLine.exitCode) return *commandLine.exitCode;
  if (commandLine.options.profileShow) return tarvolo::RunProfileShow(commandLine.options, std::cout);
  if (commandLine.options.headless) return tarvolo::RunHeadless(commandLine.options, std::cout);
  return tarvolo::RunWindowed(commandLine.options);
}
