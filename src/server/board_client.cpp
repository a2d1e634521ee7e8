/*
 * Talks to the leaderboard server over a single ENet connection, blocking the calling thread.
 * Connect must succeed first: it waits for the transport, then exchanges hello and welcome. Every
 * later question goes through Ask, which sends one message and services the host until an answer,
 * a drop, the deadline or a cancel. The public calls then check that the answer has the type they
 * expect and return nothing otherwise.
 */
#include "server/board_client.h"

#include <enet/enet.h>

#include <chrono>

#include "server/enet_room_host.h"
#include "server/score_proof.h"

namespace tarvolo {

namespace {
using Clock = std::chrono::steady_clock;
constexpr std::size_t kChannels = 2;
}  // namespace

BoardClient::~BoardClient() { Disconnect(); }

void BoardClient::Disconnect() {
  // The peer is told at once, without waiting for its acknowledgement. The peer's memory belongs
  // to the host, so it has to be used before the host is destroyed, and both pointers are cleared
  // so that a second call does nothing.
  if (peer_) enet_peer_disconnect_now(peer_, 0);
  if (host_) {
    enet_host_flush(host_);
    enet_host_destroy(host_);
  }
  peer_ = nullptr;
  host_ = nullptr;
}

bool BoardClient::Connect(const std::string& host, std::uint16_t port, std::string gameVersion, int timeoutMs) {
  Disconnect();
  timeoutMs_ = timeoutMs;
  if (!InitializeEnet()) return false;
  host_ = enet_host_create(nullptr, 1, kChannels, 0, 0);
  if (!host_) return false;
  ENetAddress address{};
  if (enet_address_set_host(&address, host.c_str()) != 0) return Disconnect(), false;
  address.port = port;
  ENetPeer* peer = enet_host_connect(host_, &address, kChannels, 0);
  ENetEvent event;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (peer && !peer_ && Waiting(deadline)) {
    // peer_ is set only once the connection is confirmed, so connected() stays false during the
    // attempt. The short wait of 10 ms lets Waiting look at the cancel callback between slices.
    if (enet_host_service(host_, &event, 10) > 0 && event.type == ENET_EVENT_TYPE_CONNECT) peer_ = peer;
  }
  if (!peer_) {
    if (peer) enet_peer_reset(peer);
    Disconnect();
    return false;
  }
  // Ask starts a deadline of its own, so the welcome gets a full timeoutMs on top of the time
  // spent connecting.
  std::optional<ServerMessage> welcome = Ask(HelloMessage{kRoomProtocolVersion, std::move(gameVersion), "boards"});
  if (welcome && std::holds_alternative<WelcomeMessage>(*welcome)) return true;
  Disconnect();
  return false;
}

std::optional<ServerMessage> BoardClient::Ask(const ClientMessage& message) {
  if (!peer_ || !SendEnetPacket(peer_, Channel::Reliable, Encode(message))) return std::nullopt;
  const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs_);
  ENetEvent event;
  while (Waiting(deadline)) {
    if (enet_host_service(host_, &event, 10) <= 0) continue;
    if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
      // ENet has already reset this peer, so it is forgotten first and Disconnect only has to
      // destroy the host.
      peer_ = nullptr;
      Disconnect();
      return std::nullopt;
    }
    if (event.type != ENET_EVENT_TYPE_RECEIVE) continue;
    // The bytes belong to the packet, so decoding comes before its release. A message that does
    // not decode is dropped and the wait goes on.
    std::optional<ServerMessage> answer = DecodeServerMessage({event.packet->data, event.packet->dataLength});
    enet_packet_destroy(event.packet);
    if (answer) return answer;
  }
  return std::nullopt;
}

bool BoardClient::Waiting(Clock::time_point deadline) const {
  return Clock::now() < deadline && !(cancelled_ && cancelled_());
}

std::optional<PlayerCredentials> BoardClient::SignIn(const std::string& nickname) {
  std::optional<ServerMessage> answer = Ask(SignInMessage{nickname});
  const auto* signedIn = answer ? std::get_if<SignedInMessage>(&*answer) : nullptr;
  if (!signedIn || signedIn->playerId <= 0 || signedIn->secret.empty()) return std::nullopt;
  return PlayerCredentials{signedIn->playerId, signedIn->secret};
}

std::optional<ScorePostedMessage> BoardClient::Post(const PlayerCredentials& player, std::int32_t board,
                                                    std::int32_t score, std::int32_t counter) {
  // The proof covers the same four values that are sent. The counter must be higher than the last
  // one the server took from this player, or the post is refused as replayed.
  return Send(PostScoreMessage{player.playerId, board, score, counter,
                               ScoreProof(player.secret, player.playerId, board, score, counter)});
}

std::optional<ScorePostedMessage> BoardClient::Send(const PostScoreMessage& post) {
  std::optional<ServerMessage> answer = Ask(post);
  const auto* verdict = answer ? std::get_if<ScorePostedMessage>(&*answer) : nullptr;
  return verdict ? std::optional(*verdict) : std::nullopt;
}

std::optional<BoardMessage> BoardClient::Standings(std::int32_t board, std::int32_t playerId) {
  std::optional<ServerMessage> answer = Ask(BoardRequestMessage{board, playerId});
  const auto* standings = answer ? std::get_if<BoardMessage>(&*answer) : nullptr;
  return standings ? std::optional(*standings) : std::nullopt;
}

}  // namespace tarvolo
