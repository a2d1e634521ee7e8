// The remote-configuration document over HTTP on the server's own TCP port: GET /config answers
// the document (a JSON object of key -> whole number) with its version as the ETag, and 304 to a
// client that already holds that version. The document is read and checked once, at start-up.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace tarvolo {

struct ConfigDocument {
  std::string body;     // the JSON as served
  std::string version;  // a digest of the body: changes whenever the document does
};

/// The document in `file`, or nothing (with the reason logged) when it is not an object of the
/// game's keys with whole-number values, or larger than a configuration can be.
std::optional<ConfigDocument> LoadConfigDocument(const std::filesystem::path& file);

class ConfigHttpHost {
 public:
  explicit ConfigHttpHost(ConfigDocument document);
  ~ConfigHttpHost();
  ConfigHttpHost(const ConfigHttpHost&) = delete;
  ConfigHttpHost& operator=(const ConfigHttpHost&) = delete;

  bool Open(const std::string& host, std::uint16_t port);
  bool isOpen() const;
  std::uint16_t port() const;
  /// Handles what has arrived without waiting.
  void Poll();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tarvolo
