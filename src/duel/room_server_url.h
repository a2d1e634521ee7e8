// Where a browser finds the room server: the WebSocket address made of the page's `room`
// parameter ("HOST:PORT", "HOST" or "[IPv6]:PORT"), or of the host that served the page and
// the settings' port when the page names none. Both come from outside, so only a host name
// or address and a port make an address; anything else is refused.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tarvolo {

/// "ws://HOST:PORT/" for `room` (or, when it is empty, for `pageHost` and `defaultPort`);
/// nothing when what is given is not a host and port.
std::optional<std::string> RoomServerUrl(std::string_view room, std::string_view pageHost, std::uint16_t defaultPort);

}  // namespace tarvolo
