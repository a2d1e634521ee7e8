// Opening a TCP port to listen on, for the server's hosts that speak over TCP (the browser's
// WebSocket players, the remote-configuration document).
#pragma once

#include <boost/asio/ip/tcp.hpp>

#include <cstdint>

namespace tarvolo {

/// Opens `acceptor` on address:port (port 0: any free one), reusing the address as a restarted
/// server must. False, with the acceptor closed, when the port cannot be had.
inline bool ListenOn(boost::asio::ip::tcp::acceptor& acceptor, const boost::asio::ip::address& address,
                     std::uint16_t port) {
  namespace asio = boost::asio;
  const asio::ip::tcp::endpoint endpoint(address, port);
  boost::system::error_code error;
  acceptor.open(endpoint.protocol(), error);
  if (!error) acceptor.set_option(asio::socket_base::reuse_address(true), error);
  if (!error) acceptor.bind(endpoint, error);
  if (!error) acceptor.listen(asio::socket_base::max_listen_connections, error);
  if (!error) return true;
  acceptor.close(error);
  return false;
}

}  // namespace tarvolo
