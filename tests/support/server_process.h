// tarvolo-server as a child process of a test.
#pragma once

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <regex>
#include <string>
#include <thread>
#include <vector>

namespace tarvolo::testing {

/// The built tarvolo-server on a free loopback port, as a child process whose log is read.
class ServerProcess {
 public:
  /// `options` follow the host and port, for example a WebSocket port. Without "--boards" its
  /// leaderboards are kept in memory only, gone with the process.
  explicit ServerProcess(const char* binary, std::vector<std::string> options = {}) {
    std::vector<std::string> arguments = {binary, "--host", "127.0.0.1", "--port", "0"};
    if (std::find(options.begin(), options.end(), "--boards") == options.end()) {
      options.insert(options.end(), {"--boards", ":memory:"});
    }
    arguments.insert(arguments.end(), options.begin(), options.end());
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      dup2(fds[1], STDOUT_FILENO);
      dup2(fds[1], STDERR_FILENO);
      execv(binary, argv.data());
      _exit(127);
    }
    close(fds[1]);
    output_ = fds[0];
  }
  ~ServerProcess() {
    if (pid_ > 0 && !exited_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    if (output_ >= 0) close(output_);
  }

  /// Reads the log until `pattern` matches it; its first group, or empty after a few seconds.
  std::string WaitForLog(const std::regex& pattern) {
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::smatch match;
    while (std::chrono::steady_clock::now() < deadline) {
      if (std::regex_search(log_, match, pattern)) return match.size() > 1 ? match[1].str() : match[0].str();
      pollfd ready{output_, POLLIN, 0};
      if (poll(&ready, 1, 50) <= 0) continue;
      char buffer[512];
      ssize_t count = read(output_, buffer, sizeof buffer);
      if (count <= 0) break;
      log_.append(buffer, static_cast<std::size_t>(count));
    }
    return {};
  }

  /// The port it listens on, once it said so; 0 when it did not within a few seconds.
  std::uint16_t WaitForPort() {
    const std::string port = WaitForLog(std::regex("listening on 127\\.0\\.0\\.1:(\\d+)"));
    return port.empty() ? 0 : static_cast<std::uint16_t>(std::stoi(port));
  }
  /// Everything it logged so far.
  const std::string& log() const { return log_; }

  /// The exit status after SIGTERM, or -1 when it does not end within a few seconds.
  int Terminate() {
    kill(pid_, SIGTERM);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        exited_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return -1;
  }

 private:
  pid_t pid_ = -1;
  int output_ = -1;
  bool exited_ = false;
  std::string log_;
};

}  // namespace tarvolo::testing
