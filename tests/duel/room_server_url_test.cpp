/*
 * Runs RoomServerUrl over a table of room and page-host pairs and checks the WebSocket address it
 * builds, or that it yields none.
 */
#include "duel/room_server_url.h"

#include <gtest/gtest.h>

namespace tarvolo {
namespace {

struct UrlCase {
  const char* room;
  const char* pageHost;
  // Empty when the input must be refused, which keeps a refusal distinct from an empty string.
  std::optional<std::string> url;
};

TEST(RoomServerUrl, TakesTheRoomParameterElseThePageHostAndRefusesTheRest) {
  const UrlCase cases[] = {
      {"127.0.0.1:40001", "example.org", "ws://127.0.0.1:40001/"},
      {"duel.example.org", "example.org", "ws://duel.example.org:47815/"},
      {"[::1]:40001", "", "ws://[::1]:40001/"},
      {"", "192.168.1.20", "ws://192.168.1.20:47815/"},
      {"", "[fe80::1]", "ws://[fe80::1]:47815/"},
      {"", "", std::nullopt},                   // a page from a file has no host
      {"host:0", "", std::nullopt},
      {"host:65536", "", std::nullopt},
      {"host:12x", "", std::nullopt},
      {"host:", "", std::nullopt},
      {"evil.org/path", "", std::nullopt},      // only a host and a port
      {"user@evil.org:1", "", std::nullopt},
      {"ho st:1", "", std::nullopt},
      {"[::1", "", std::nullopt},
      {"-host:1", "", std::nullopt},
  };
  for (const UrlCase& c : cases) {
    EXPECT_EQ(RoomServerUrl(c.room, c.pageHost, 47815), c.url) << "room '" << c.room << "', page '" << c.pageHost << "'";
  }
}

}  // namespace
}  // namespace tarvolo
