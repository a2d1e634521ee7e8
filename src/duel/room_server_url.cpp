/*
 * Splits outside text into a host and a port, checks each on its own, and joins them into an
 * address only when both pass. The host checks admit listed characters only, so a slash, space,
 * "@" or "?" never reaches the address; they look nothing up.
 */
#include "duel/room_server_url.h"

#include <charconv>

namespace tarvolo {

namespace {

constexpr std::size_t kLongestHost = 253;  // the longest DNS name

bool IsHostName(std::string_view host) {
  if (host.empty() || host.size() > kLongestHost || host.front() == '-' || host.front() == '.') return false;
  for (char c : host) {
    const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.';
    if (!allowed) return false;
  }
  return true;
}

bool IsBracketedIpv6(std::string_view host) {
  // "[::]", the shortest IPv6 address in brackets, has four characters.
  if (host.size() < 4 || host.front() != '[' || host.back() != ']') return false;
  for (char c : host.substr(1, host.size() - 2)) {
    const bool allowed = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == ':' || c == '.';
    if (!allowed) return false;
  }
  return true;
}

std::optional<std::uint16_t> ParsePort(std::string_view text) {
  unsigned value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Parsing must use up the whole text, so "80x" is refused; 70000 fits the unsigned value but not
  // a port.
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || value == 0 || value > 65535) {
    return std::nullopt;
  }
  return static_cast<std::uint16_t>(value);
}

}  // namespace

std::optional<std::string> RoomServerUrl(std::string_view room, std::string_view pageHost, std::uint16_t defaultPort) {
  std::string_view host = room.empty() ? pageHost : room;
  std::optional<std::uint16_t> port = defaultPort;
  // A colon after the host (after the bracket of an IPv6 address) starts the port.
  const std::size_t colon = host.rfind(':');
  // In "[::1]:9000" the last colon follows the bracket and starts a port; in "[::1]" it belongs to
  // the address.
  const bool hasPort = !room.empty() && colon != std::string_view::npos && (host.front() != '[' || colon > host.rfind(']'));
  if (hasPort) {
    // The port is read first, because `colon` is a position in the uncut host.
    port = ParsePort(host.substr(colon + 1));
    host = host.substr(0, colon);
  }
  if (!port || *port == 0 || !(IsHostName(host) || IsBracketedIpv6(host))) return std::nullopt;
  return "ws://" + std::string(host) + ":" + std::to_string(*port) + "/";
}

}  // namespace tarvolo
