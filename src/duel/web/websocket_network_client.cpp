#include "duel/web/websocket_network_client.h"

#include <emscripten.h>
#include <emscripten/websocket.h>
#include <spdlog/spdlog.h>

#include <cstdlib>

#include "duel/room_server_url.h"

namespace tarvolo {

namespace {

// A room message is a few dozen bytes: this much still waiting in the browser means the
// connection is behind, and a state update would only add to it.
constexpr unsigned long long kMostBufferedForStreams = 16 * 1024;
// The server relays messages of at most a few kilobytes: a longer one is nobody's.
constexpr std::size_t kLongestMessage = 64 * 1024;

// The page's "room" parameter and the host that served it; the caller frees both.
EM_JS(char*, tarvolo_page_room_parameter, (), {
  const room = new URLSearchParams(location.search).get("room") || "";
  return stringToNewUTF8(room);
});
EM_JS(char*, tarvolo_page_host, (), { return stringToNewUTF8(location.hostname || ""); });

std::string TakeString(char* text) {
  std::string copy = text ? text : "";
  std::free(text);
  return copy;
}

}  // namespace

std::string WebSocketNetworkClient::PageRoomServerUrl(std::uint16_t defaultPort) {
  const std::string room = TakeString(tarvolo_page_room_parameter());
  const std::string host = TakeString(tarvolo_page_host());
  const std::optional<std::string> url = RoomServerUrl(room, host, defaultPort);
  if (!url) spdlog::warn("network: '{}' names no room server (HOST:PORT)", room.empty() ? host : room);
  return url.value_or("");
}

WebSocketNetworkClient::~WebSocketNetworkClient() { CloseTransport(); }

bool WebSocketNetworkClient::OpenTransport() {
  if (url_.empty() || !emscripten_websocket_is_supported()) return false;
  EmscriptenWebSocketCreateAttributes attributes;
  emscripten_websocket_init_create_attributes(&attributes);
  attributes.url = url_.c_str();
  const EMSCRIPTEN_WEBSOCKET_T socket = emscripten_websocket_new(&attributes);
  if (socket <= 0) {
    spdlog::error("network: cannot open a WebSocket to {}", url_);
    return false;
  }
  socket_ = socket;
  open_ = false;
  arrivals_ = {};
  emscripten_websocket_set_onopen_callback(socket, &arrivals_, [](int, const EmscriptenWebSocketOpenEvent*, void* data) {
    static_cast<Arrivals*>(data)->opened = true;
    return EM_TRUE;
  });
  emscripten_websocket_set_onmessage_callback(
      socket, &arrivals_, [](int, const EmscriptenWebSocketMessageEvent* event, void* data) {
        // The wire format is binary; text is nobody's message.
        if (event->isText || event->numBytes > kLongestMessage) return EM_TRUE;
        static_cast<Arrivals*>(data)->messages.emplace_back(event->data, event->data + event->numBytes);
        return EM_TRUE;
      });
  emscripten_websocket_set_onclose_callback(socket, &arrivals_, [](int, const EmscriptenWebSocketCloseEvent*, void* data) {
    static_cast<Arrivals*>(data)->closed = true;
    return EM_TRUE;
  });
  // An error is followed by a close, which is what ends the connection.
  return true;
}

void WebSocketNetworkClient::CloseTransport() {
  if (socket_ == 0) return;
  emscripten_websocket_close(socket_, 1000, "bye");
  emscripten_websocket_delete(socket_);  // its callbacks are gone with it
  socket_ = 0;
  open_ = false;
  arrivals_ = {};
}

void WebSocketNetworkClient::SendToServer(Channel channel, std::vector<std::uint8_t> bytes) {
  if (socket_ == 0 || !open_) return;
  if (channel == Channel::Stream) {
    unsigned long long buffered = 0;
    emscripten_websocket_get_buffered_amount(socket_, &buffered);
    if (buffered > kMostBufferedForStreams) return;
  }
  emscripten_websocket_send_binary(socket_, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
}

void WebSocketNetworkClient::PollTransport(float /*seconds*/) {
  if (socket_ == 0) return;
  Arrivals arrived = std::move(arrivals_);
  arrivals_ = {};
  if (arrived.opened) {
    open_ = true;
    TransportOpened();
  }
  for (std::vector<std::uint8_t>& message : arrived.messages) {
    if (socket_ == 0) return;  // a message closed the connection
    Received(std::move(message));
  }
  if (arrived.closed && socket_ != 0) {
    const DisconnectCause cause = open_ ? DisconnectCause::ConnectionLost : DisconnectCause::ServerUnreachable;
    CloseTransport();
    TransportLost(cause);
  }
}

}  // namespace tarvolo
