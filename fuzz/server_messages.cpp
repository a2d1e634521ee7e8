// Every message the room server may send a client: a decoded message is encoded back into
// the same bytes, so both ends read one meaning from one message.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "fuzz_support.h"
#include "server/room_protocol.h"

using namespace tarvolo;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::optional<ServerMessage> message = DecodeServerMessage({data, size});
  if (!message) return 0;
  fuzz::Require(Encode(*message) == std::vector<std::uint8_t>(data, data + size),
                "a decoded server message encodes back to the same bytes");
  return 0;
}
