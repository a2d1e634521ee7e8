// Runs a shell command and reads all it prints on stdout.
#pragma once

#include <sys/wait.h>

#include <cstdio>
#include <optional>
#include <string>

namespace tarvolo::testing {

/// What the command printed on stdout, or nothing when it could not be run or did not end
/// with status 0.
inline std::optional<std::string> CommandOutput(const std::string& command) {
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return std::nullopt;
  std::string out;
  char buffer[4096];
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
  const int status = pclose(pipe);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
  return out;
}

}  // namespace tarvolo::testing
