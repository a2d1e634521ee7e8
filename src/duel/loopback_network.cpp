/*
 * Carries bytes between the in-process room server and its clients by direct calls. What a client
 * sends reaches the server at once, while what the server sends waits in the client's queue until
 * PollTransport has counted down its delay. Polling also drives the server's clock. Connection id
 * 0 means not connected, which is why numbering starts at 1.
 */
#include "duel/loopback_network.h"

#include <algorithm>

namespace tarvolo {

LoopbackNetwork::LoopbackNetwork()
    : server_([this](ConnectionId connection, Channel /*channel*/, std::vector<std::uint8_t> bytes) {
        auto found = clients_.find(connection);
        if (found != clients_.end()) found->second->Deliver(std::move(bytes), delaySeconds_);
      },
              [this](ConnectionId connection) {
                auto found = clients_.find(connection);
                if (found == clients_.end()) return;
                LoopbackClient* client = found->second;
                // Erased before Closed() runs, so code reacting to the loss finds no stale entry.
                clients_.erase(found);
                client->Closed();
              },
              [this] { return seconds_; }) {}

void LoopbackNetwork::Elapse(ConnectionId connection, float seconds) {
  // The server's clock runs with the clients' frames, as far as the furthest of them.
  double& elapsed = elapsedByClient_[connection];
  elapsed += seconds;
  // Taking the maximum keeps time from being counted twice: two clients that each poll 0.1 s move
  // the clock by 0.1, not 0.2.
  seconds_ = std::max(seconds_, elapsed);
}

ConnectionId LoopbackNetwork::Attach(LoopbackClient& client) {
  ConnectionId connection = nextConnection_++;
  // Registered before the server is told, so a message it sends from within OnConnected finds its
  // client.
  clients_[connection] = &client;
  server_.OnConnected(connection);
  return connection;
}

void LoopbackNetwork::Detach(ConnectionId connection) {
  clients_.erase(connection);
  elapsedByClient_.erase(connection);
  server_.OnDisconnected(connection);
}

void LoopbackClient::Deliver(std::vector<std::uint8_t> bytes, float delaySeconds) {
  inFlight_.push_back({delaySeconds, std::move(bytes)});
}

void LoopbackClient::Closed() {
  connection_ = 0;
  inFlight_.clear();
  TransportLost(DisconnectCause::ConnectionLost);
}

bool LoopbackClient::OpenTransport() {
  connection_ = network_.Attach(*this);
  TransportOpened();
  return true;
}

void LoopbackClient::CloseTransport() {
  if (connection_ == 0) return;
  network_.Detach(connection_);
  connection_ = 0;
  inFlight_.clear();
}

void LoopbackClient::SendToServer(Channel /*channel*/, std::vector<std::uint8_t> bytes) {
  if (connection_ != 0) network_.FromClient(connection_, bytes);
}

void LoopbackClient::PollTransport(float seconds) {
  if (connection_ != 0) network_.Elapse(connection_, seconds);
  // Every message waits the same delay, so the due ones are a prefix and arrive in order.
  std::size_t due = 0;
  for (InFlight& message : inFlight_) {
    message.dueIn -= seconds;
    // The small tolerance absorbs rounding from repeated subtraction. The position test keeps the
    // due messages an unbroken prefix, so a message given a shorter delay after SetDelay still
    // waits for those ahead of it.
    if (message.dueIn <= 1e-6f && due == static_cast<std::size_t>(&message - inFlight_.data())) ++due;
  }
  for (std::size_t index = 0; index < due; ++index) Received(std::move(inFlight_[index].bytes));
  inFlight_.erase(inFlight_.begin(), inFlight_.begin() + static_cast<std::ptrdiff_t>(due));
}

}  // namespace tarvolo
