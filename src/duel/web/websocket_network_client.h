// The networking service of the browser game: a WebSocket to tarvolo-server's WebSocket port,
// each binary message one message of the wire format. The socket is reliable and ordered, so
// the state streams ride on it with the room events and calls; an update the browser has not
// yet sent when the next is due is skipped rather than queued behind it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "duel/room_client.h"

namespace tarvolo {

class WebSocketNetworkClient : public RoomClient {
 public:
  /// `url` is a ws:// address; an empty one (the page named no usable server) never connects.
  explicit WebSocketNetworkClient(std::string url) : url_(std::move(url)) {}
  ~WebSocketNetworkClient() override;

  /// The address for this page: its "room" parameter, else the host that served it on
  /// `defaultPort`; empty when neither makes an address.
  static std::string PageRoomServerUrl(std::uint16_t defaultPort);

 protected:
  bool OpenTransport() override;
  void CloseTransport() override;
  void SendToServer(Channel channel, std::vector<std::uint8_t> bytes) override;
  void PollTransport(float seconds) override;

 private:
  // What the socket's callbacks saw since the last poll; they run between frames.
  struct Arrivals {
    bool opened = false;
    bool closed = false;
    std::vector<std::vector<std::uint8_t>> messages;
  };

  std::string url_;
  int socket_ = 0;  // 0: none
  bool open_ = false;
  Arrivals arrivals_;
};

}  // namespace tarvolo
