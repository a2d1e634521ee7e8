/*
 * Takes in TCP connections, upgrades them to WebSocket and carries messages between them and the
 * shared rooms. A session waits in `pending` under its slot until the upgrade is done, then moves
 * to `open` under the id the rooms gave it; from there each message read goes to Received, and
 * SendTo queues what the rooms answer. The handlers run inside Service, or at the end of Close, on
 * the caller's thread, and nothing here takes a lock. An open client that fails is reported to the
 * rooms, while one the rooms drop is not.
 */
#include "server/websocket_room_host.h"

#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <spdlog/spdlog.h>

#include "server/tcp_listen.h"

namespace tarvolo {

namespace {
namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using Slot = ConnectionAdmission::Slot;

// Half-open connections are looked at this often.
constexpr double kWatchEverySeconds = 0.05;
// A client that has said nothing for this long, not even the answer to a ping, is gone.
constexpr auto kIdleTimeout = std::chrono::seconds(20);

double SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// A v4 address is its own number, and a v4-mapped v6 address gives that same number, so a client
// counts alike whichever way it came. Other v6 addresses are hashed, so two of them can share a
// value.
ConnectionAdmission::Address AddressOf(const tcp::endpoint& endpoint) {
  const asio::ip::address address = endpoint.address();
  if (address.is_v4()) return address.to_v4().to_uint();
  if (address.to_v6().is_v4_mapped()) return asio::ip::make_address_v4(asio::ip::v4_mapped, address.to_v6()).to_uint();
  return static_cast<ConnectionAdmission::Address>(std::hash<std::string>{}(address.to_string()));
}
}  // namespace

struct WebSocketRoomHost::Impl {
  Impl(WebSocketRoomHost& owner, RoomConnections& connections, AdmissionLimits limits)
      : owner(owner), connections(connections), admission(limits) {}

  void Accept();
  void Admit(tcp::socket socket);
  void WatchHalfOpen(double now);
  void Upgraded(const std::shared_ptr<Session>& session);
  void Lost(Session& session);

  WebSocketRoomHost& owner;
  RoomConnections& connections;
  asio::io_context io;  // first made, last destroyed: the handlers it holds keep sessions alive
  tcp::acceptor acceptor{io};
  ConnectionAdmission admission;
  // Counts up with each admitted socket and is not handed back when a session ends.
  Slot nextSlot = 0;
  std::map<Slot, std::shared_ptr<Session>> pending;
  std::map<ConnectionId, std::shared_ptr<Session>> open;
  double lastWatch = 0;
};

/// One client: the upgrade, then a read of one message after another, and a queue of
/// messages written one at a time.
class WebSocketRoomHost::Session : public std::enable_shared_from_this<Session> {
 public:
  Session(tcp::socket socket, Impl& host, Slot slot) : ws_(std::move(socket)), host_(host), slot_(slot) {}

  Slot slot() const { return slot_; }
  ConnectionId connection() const { return connection_; }
  bool closed() const { return closed_; }

  void Start() {
    // A longer message ends the read with an error, and so the session.
    ws_.read_message_max(host_.connections.caps().messageBytes);
    ws_.binary(true);
    websocket::stream_base::timeout timeout = websocket::stream_base::timeout::suggested(beast::role_type::server);
    timeout.idle_timeout = kIdleTimeout;
    // Beast pings once half the idle timeout has passed in silence, here 10 of the 20 seconds, so
    // a quiet but living client stays connected.
    timeout.keep_alive_pings = true;
    ws_.set_option(timeout);
    // Each waiting handler holds a shared pointer, so the session outlives its removal from the
    // maps until the last handler has run.
    ws_.async_accept([self = shared_from_this()](beast::error_code error) {
      if (self->closed_) return;
      if (error) return self->Fail();
      self->host_.Upgraded(self);
    });
  }

  void Opened(ConnectionId connection) {
    connection_ = connection;
    Read();
  }

  void Send(Channel channel, std::span<const std::uint8_t> bytes) {
    if (closed_ || failing_) return;
    // A late state update is worth nothing to a client that is behind anyway.
    if (channel == Channel::Stream && queuedBytes_ > kMaxQueuedBytes / 10) return;
    if (queuedBytes_ + bytes.size() > kMaxQueuedBytes) {
      // The rooms are in the middle of their work: the client leaves them once it is done.
      failing_ = true;
      // Failing here would re-enter the rooms through Disconnected; posted, it runs from the io
      // loop. Until then `failing_` turns further sends away.
      asio::post(host_.io, [self = shared_from_this()] { self->Fail(); });
      return;
    }
    queue_.emplace_back(bytes.begin(), bytes.end());
    queuedBytes_ += bytes.size();
    // A WebSocket stream allows one write at a time. With more than one message queued, a write is
    // already under way and its handler goes on to the next.
    if (queue_.size() == 1) Write();
  }

  /// Closes the socket at once; the handlers still waiting end with an error and do nothing.
  void Close() {
    if (closed_) return;
    closed_ = true;
    beast::error_code ignored;
    beast::get_lowest_layer(ws_).socket().shutdown(tcp::socket::shutdown_both, ignored);
    beast::get_lowest_layer(ws_).close();
  }

 private:
  void Read() {
    // The flat buffer holds the whole message in one contiguous piece, so a single span can cover
    // it.
    ws_.async_read(buffer_, [self = shared_from_this()](beast::error_code error, std::size_t) {
      if (self->closed_) return;
      if (error) return self->Fail();
      const auto data = self->buffer_.cdata();
      self->host_.connections.Received(self->connection_,
                                       {static_cast<const std::uint8_t*>(data.data()), data.size()});
      // Must come after Received, whose span points into the buffer, and before the next read,
      // which would append to what is left.
      self->buffer_.consume(self->buffer_.size());
      if (!self->closed_) self->Read();  // the rooms may have turned the client out
    });
  }

  void Write() {
    // The message stays at the front until its write has ended, since the operation reads from it;
    // adding at the back of a deque does not move it.
    ws_.async_write(asio::buffer(queue_.front()), [self = shared_from_this()](beast::error_code error, std::size_t) {
      if (self->closed_) return;
      if (error) return self->Fail();
      self->queuedBytes_ -= self->queue_.front().size();
      self->queue_.pop_front();
      if (!self->queue_.empty()) self->Write();
    });
  }

  // Close alone tells nobody; this also reports the loss. The `closed_` check keeps a failing read
  // and a failing write from reporting it twice.
  void Fail() {
    if (closed_) return;
    Close();
    host_.Lost(*this);
  }

  websocket::stream<beast::tcp_stream> ws_;
  Impl& host_;
  Slot slot_;
  ConnectionId connection_ = 0;  // 0 until the upgrade has completed
  beast::flat_buffer buffer_;
  std::deque<std::vector<std::uint8_t>> queue_;
  std::size_t queuedBytes_ = 0;
  bool closed_ = false;
  bool failing_ = false;
};

// One accept waits at a time and each handler starts the next. Closing the acceptor ends the
// chain.
void WebSocketRoomHost::Impl::Accept() {
  acceptor.async_accept([this](beast::error_code error, tcp::socket socket) {
    if (!acceptor.is_open()) return;
    if (!error) Admit(std::move(socket));
    Accept();
  });
}

void WebSocketRoomHost::Impl::Admit(tcp::socket socket) {
  beast::error_code error;
  const tcp::endpoint remote = socket.remote_endpoint(error);
  // The client has already gone again.
  if (error) return;
  const double now = SteadySeconds();
  // Overdue connections are cleared out before the newcomer is judged.
  WatchHalfOpen(now);
  const ConnectionAdmission::Decision decision = admission.Decide(AddressOf(remote), now);
  if (!decision.admit) return;  // the socket closes as it goes
  if (decision.evict) {
    auto oldest = pending.find(*decision.evict);
    if (oldest != pending.end()) {
      oldest->second->Close();
      pending.erase(oldest);
    }
  }
  const Slot slot = nextSlot++;
  admission.Opened(slot, AddressOf(remote), now);
  auto session = std::make_shared<Session>(std::move(socket), *this, slot);
  pending[slot] = session;
  session->Start();
}

void WebSocketRoomHost::Impl::WatchHalfOpen(double now) {
  lastWatch = now;
  // A slot may have left `pending` by now; it is then passed over.
  for (Slot slot : admission.TakeExpired(now)) {
    auto found = pending.find(slot);
    if (found == pending.end()) continue;
    found->second->Close();  // never announced to the rooms, so it goes without a report
    pending.erase(found);
  }
}

void WebSocketRoomHost::Impl::Upgraded(const std::shared_ptr<Session>& session) {
  admission.Settled(session->slot());
  // The accept handler's own pointer keeps the session alive past this erase.
  pending.erase(session->slot());
  const std::optional<ConnectionId> connection = connections.Connected(owner);
  if (!connection) {  // the server holds every connection it may have
    session->Close();
    return;
  }
  open[*connection] = session;
  session->Opened(*connection);
}

// An id of 0 means the upgrade never finished: the rooms have not heard of this client, so only
// its admission slot is given back.
void WebSocketRoomHost::Impl::Lost(Session& session) {
  if (session.connection() == 0) {
    admission.Settled(session.slot());
    pending.erase(session.slot());
    return;
  }
  const ConnectionId connection = session.connection();
  // Taken out of `open` first, so anything the rooms send while the player leaves no longer finds
  // this session.
  if (open.erase(connection) != 0) connections.Disconnected(connection);
}

WebSocketRoomHost::WebSocketRoomHost(RoomConnections& shared, AdmissionLimits admission)
    : impl_(std::make_unique<Impl>(*this, shared, admission)) {}

// Close may still call Disconnected, so the shared RoomConnections must outlive this host.
WebSocketRoomHost::~WebSocketRoomHost() { Close(); }

bool WebSocketRoomHost::Open(const std::string& host, std::uint16_t port) {
  if (isOpen()) return false;
  beast::error_code error;
  // An empty host listens on every IPv4 address and leaves `error` clear.
  const asio::ip::address address =
      host.empty() ? asio::ip::address(asio::ip::address_v4::any()) : asio::ip::make_address(host, error);
  if (error) {
    spdlog::error("room server: '{}' is not an address to listen on", host);
    return false;
  }
  if (!ListenOn(impl_->acceptor, address, port)) return false;
  impl_->Accept();
  return true;
}

bool WebSocketRoomHost::isOpen() const { return impl_->acceptor.is_open(); }

std::uint16_t WebSocketRoomHost::port() const {
  beast::error_code error;
  // Asks the socket itself, so after opening with port 0 this is the port the system picked.
  return isOpen() ? impl_->acceptor.local_endpoint(error).port() : 0;
}

void WebSocketRoomHost::Service(std::uint32_t timeoutMs) {
  if (!isOpen()) return;
  const double now = SteadySeconds();
  if (now - impl_->lastWatch >= kWatchEverySeconds) impl_->WatchHalfOpen(now);
  // An io_context that has run out of work stays stopped, and would run nothing more without this.
  if (impl_->io.stopped()) impl_->io.restart();
  if (timeoutMs == 0) impl_->io.poll();
  else impl_->io.run_for(std::chrono::milliseconds(timeoutMs));
}

void WebSocketRoomHost::Close() {
  if (!isOpen()) return;
  beast::error_code ignored;
  impl_->acceptor.close(ignored);
  for (auto& [slot, session] : impl_->pending) session->Close();
  impl_->pending.clear();
  // The ids are gathered so that `open` is already empty when the rooms hear of the losses; their
  // sends then find no session, and the map does not change under the loop.
  std::vector<ConnectionId> gone;
  for (auto& [connection, session] : impl_->open) {
    session->Close();
    gone.push_back(connection);
  }
  impl_->open.clear();
  // Rooms shared with other transports go on: these players leave them.
  for (ConnectionId connection : gone) impl_->connections.Disconnected(connection);
  // The cancelled handlers still hold their sessions; running them lets go of those pointers.
  impl_->io.restart();
  impl_->io.poll();  // the handlers that wait on the closed sockets end
}

void WebSocketRoomHost::SendTo(ConnectionId connection, Channel channel, std::span<const std::uint8_t> bytes) {
  auto found = impl_->open.find(connection);
  if (found != impl_->open.end()) found->second->Send(channel, bytes);
}

// The rooms asked for this, so no Disconnected goes back. It may come from within Received, where
// the read handler still holds the session and sees `closed_` afterwards.
void WebSocketRoomHost::Drop(ConnectionId connection) {
  auto found = impl_->open.find(connection);
  if (found == impl_->open.end()) return;
  found->second->Close();
  impl_->open.erase(found);
}

}  // namespace tarvolo
