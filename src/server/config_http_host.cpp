/*
 * Serves one small JSON document over HTTP, with a digest of its text as the version clients can
 * compare. LoadConfigDocument validates the file and fixes body and version once; the host then
 * answers every request from that copy. Open starts listening and queues the first accept, but
 * nothing moves until Poll runs the ready handlers. They run on the thread that calls Poll, so the
 * count of open requests needs no lock.
 */
#include "server/config_http_host.h"

#include <openssl/evp.h>

#include <array>
#include <fstream>
#include <set>
#include <sstream>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <nlohmann/json.hpp>
#include <spdlog/spdlog.h>

#include "server/score_proof.h"
#include "server/tcp_listen.h"

namespace tarvolo {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;

namespace {
// The keys the game asks for; a document of others is a mistake of whoever wrote it.
const std::set<std::string, std::less<>> kConfigKeys = {"time_show_rate_review", "enable_send_local_push"};
constexpr std::uintmax_t kMaxDocumentBytes = 64 * 1024;
constexpr std::uint32_t kMaxRequestHeaderBytes = 4096;
constexpr std::size_t kMaxOpenRequests = 64;
constexpr auto kRequestTimeout = std::chrono::seconds(5);

std::string Digest(const std::string& body) {
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int length = 0;
  EVP_Digest(body.data(), body.size(), digest.data(), &length, EVP_sha256(), nullptr);
  return HexOf(digest.data(), std::min(length, 8u));  // 64 bits tell versions apart well enough
}
}  // namespace

std::optional<ConfigDocument> LoadConfigDocument(const std::filesystem::path& file) {
  std::error_code error;
  const std::uintmax_t size = std::filesystem::file_size(file, error);
  // The size is tested before reading, so a huge file is never loaded into memory.
  if (error || size > kMaxDocumentBytes) {
    spdlog::error("config: {} is missing or larger than {} bytes", file.string(), kMaxDocumentBytes);
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions turned off, malformed text gives a discarded value, which is not an object
  // either, so the test below catches both cases.
  const nlohmann::json document = nlohmann::json::parse(text.str(), nullptr, false);
  if (!document.is_object()) {
    spdlog::error("config: {} is not a JSON object", file.string());
    return std::nullopt;
  }
  for (const auto& [key, value] : document.items()) {
    // Fractions, booleans and quoted numbers are refused, even 1.0. An empty object passes, since
    // no key is required.
    if (!kConfigKeys.contains(key) || !value.is_number_integer()) {
      spdlog::error("config: '{}' is not a key of the game with a whole-number value", key);
      return std::nullopt;
    }
  }
  // The parsed document is written out again in compact form with sorted keys, so changes of
  // spacing or key order in the file leave the version as it was.
  std::string body = document.dump();
  std::string version = Digest(body);
  return ConfigDocument{std::move(body), std::move(version)};
}

struct ConfigHttpHost::Impl {
  explicit Impl(ConfigDocument served) : document(std::move(served)) {}

  void Accept() {
    acceptor.async_accept([this](beast::error_code error, tcp::socket socket) {
      if (error) return;
      // At the limit the socket is not passed on and closes unanswered when the handler ends.
      // Accepting continues either way, so clients are served again once a request finishes.
      if (open < kMaxOpenRequests) Serve(std::move(socket));
      Accept();
    });
  }

  // Everything one request needs while its operations are pending. The handlers share ownership of
  // it, because the stream, buffer, parser and response must stay in place until the last of them
  // has run.
  struct Exchange {
    beast::tcp_stream stream;
    beast::flat_buffer buffer;
    http::request_parser<http::empty_body> parser;
    http::response<http::string_body> response;
    explicit Exchange(tcp::socket socket) : stream(std::move(socket)) {
      parser.header_limit(kMaxRequestHeaderBytes);
      // Only plain requests are expected, so one that announces a body fails in the read.
      parser.body_limit(0);
    }
  };

  void Serve(tcp::socket socket) {
    auto exchange = std::make_shared<Exchange>(std::move(socket));
    ++open;
    // Set once and not renewed, so the five seconds cover reading the request and writing the
    // answer together. A slow client is cut off and its slot comes free.
    exchange->stream.expires_after(kRequestTimeout);
    http::async_read(exchange->stream, exchange->buffer, exchange->parser,
                     [this, exchange](beast::error_code error, std::size_t) {
                       if (error) {
                         // Each request must give its slot back exactly once, here or after the
                         // write. A path that forgot to would lower the number of requests served
                         // at a time for good.
                         --open;
                         return;
                       }
                       Answer(*exchange);
                       http::async_write(exchange->stream, exchange->response,
                                         [this, exchange](beast::error_code, std::size_t) {
                                           beast::error_code ignored;
                                           exchange->stream.socket().shutdown(tcp::socket::shutdown_both, ignored);
                                           --open;
                                         });
                     });
  }

  void Answer(Exchange& exchange) {
    const auto& request = exchange.parser.get();
    auto& response = exchange.response;
    response.version(request.version());
    response.keep_alive(false);
    const std::string etag = "\"" + document.version + "\"";
    // The target is compared whole, so "/config?x=1" is not found, and neither is any method other
    // than GET.
    if (request.method() != http::verb::get || request.target() != "/config") {
      response.result(http::status::not_found);
    } else if (request[http::field::if_none_match] == etag) {
      response.result(http::status::not_modified);
      response.set(http::field::etag, etag);
    } else {
      response.result(http::status::ok);
      response.set(http::field::content_type, "application/json");
      response.set(http::field::etag, etag);
      response.set(http::field::cache_control, "max-age=10800");  // the game keeps it three hours
      response.body() = document.body;
    }
    // Sets the length header from the body, so it has to come after the body is filled in.
    response.prepare_payload();
  }

  ConfigDocument document;
  asio::io_context io;
  // Declared after io because it is built on it; members are destroyed in reverse order, so the
  // acceptor goes first.
  tcp::acceptor acceptor{io};
  std::size_t open = 0;
};

ConfigHttpHost::ConfigHttpHost(ConfigDocument document) : impl_(std::make_unique<Impl>(std::move(document))) {}
ConfigHttpHost::~ConfigHttpHost() = default;

bool ConfigHttpHost::Open(const std::string& host, std::uint16_t port) {
  beast::error_code error;
  // Takes a numeric address only. A name such as "localhost" is not resolved and makes Open return
  // false.
  const asio::ip::address address = asio::ip::make_address(host, error);
  if (error) return false;
  if (!ListenOn(impl_->acceptor, address, port)) return false;
  impl_->Accept();
  return true;
}

bool ConfigHttpHost::isOpen() const { return impl_->acceptor.is_open(); }

std::uint16_t ConfigHttpHost::port() const {
  beast::error_code error;
  // Asks the socket itself, so after opening with port 0 this gives the port the system chose.
  return isOpen() ? impl_->acceptor.local_endpoint(error).port() : 0;
}

void ConfigHttpHost::Poll() {
  if (!isOpen()) return;
  // A context that ran out of work is marked stopped, and poll would then return without running
  // anything until it is restarted.
  if (impl_->io.stopped()) impl_->io.restart();
  impl_->io.poll();
}

}  // namespace tarvolo
