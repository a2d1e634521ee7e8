/*
 * Checks the configuration document twice over: LoadConfigDocument reads small files directly,
 * then a real server process hands the document out over HTTP. WriteDocument puts each text in a
 * temporary folder of its own, which the test removes when it is done. The HTTP tests ask for port
 * 0, and the one that gets an answer learns the chosen port from the server's log before it calls
 * Exchange.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#include <gtest/gtest.h>

#include "server/config_http_host.h"
#include "support/server_process.h"

namespace tarvolo {
namespace {

// One HTTP/1.1 exchange on a fresh loopback connection; the whole answer, or empty.
std::string Exchange(std::uint16_t port, const std::string& request) {
  const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
  // Limits each recv to five seconds, so a server that keeps the connection open cannot hang the
  // test.
  timeval timeout{5, 0};
  setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(port);
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  std::string answer;
  // A failed connect or a send that takes only part of the request leaves the answer empty.
  if (connect(socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      send(socket, request.data(), request.size(), 0) == static_cast<ssize_t>(request.size())) {
    char buffer[1024];
    // Reads until the server closes (0) or the wait runs out or fails (-1). Whatever came before
    // that is returned.
    for (ssize_t count; (count = recv(socket, buffer, sizeof buffer, 0)) > 0;) answer.append(buffer, count);
  }
  close(socket);
  return answer;
}

std::filesystem::path WriteDocument(const std::string& text) {
  std::string folder = (std::filesystem::temp_directory_path() / "tarvolo-config-XXXXXX").string();
  EXPECT_NE(mkdtemp(folder.data()), nullptr);
  const std::filesystem::path file = std::filesystem::path(folder) / "config.json";
  std::ofstream(file) << text;
  return file;
}

TEST(ConfigDocument, TakesOnlyTheGamesKeysWithWholeNumbers) {
  struct Case {
    const char* text;
    bool taken;
  };
  // The empty object is taken, so no key is required. One bad entry refuses the document as a
  // whole.
  const Case cases[] = {
      {R"({"time_show_rate_review": 7, "enable_send_local_push": 0})", true},
      {R"({})", true},
      {R"({"enable_send_local_push": "0"})", false},  // text, not a number
      {R"({"enable_send_local_push": 0.5})", false},
      {R"({"unknown_key": 1})", false},
      {R"([1, 2])", false},
      {R"({"time_show_rate_review": )", false},
  };
  for (const Case& c : cases) {
    const std::filesystem::path file = WriteDocument(c.text);
    EXPECT_EQ(LoadConfigDocument(file).has_value(), c.taken) << c.text;
    std::filesystem::remove_all(file.parent_path());
  }
  // The version follows the content.
  const std::filesystem::path one = WriteDocument(R"({"time_show_rate_review": 7})");
  const std::filesystem::path two = WriteDocument(R"({"time_show_rate_review": 8})");
  // The two texts differ in one digit, and that must be enough to change the version.
  EXPECT_NE(LoadConfigDocument(one)->version, LoadConfigDocument(two)->version);
  std::filesystem::remove_all(one.parent_path());
  std::filesystem::remove_all(two.parent_path());
}

TEST(ConfigOverHttp, TheServerAnswersTheDocumentWithItsVersionAndNotModifiedForThatVersion) {
  const std::filesystem::path file = WriteDocument(R"({"time_show_rate_review": 9, "enable_send_local_push": 0})");
  testing::ServerProcess server(TARVOLO_SERVER_BINARY, {"--config", file.string(), "--config-port", "0"});
  ASSERT_NE(server.WaitForPort(), 0);
  // The group in the expression picks the port number out of the log line, and an empty result
  // means that the line was not found.
  const std::string port = server.WaitForLog(std::regex("configuration served on http://127\\.0\\.0\\.1:(\\d+)/config"));
  ASSERT_FALSE(port.empty());
  const std::uint16_t configPort = static_cast<std::uint16_t>(std::stoi(port));

  const std::string fetched = Exchange(configPort, "GET /config HTTP/1.1\r\nHost: x\r\n\r\n");
  EXPECT_NE(fetched.find("HTTP/1.1 200"), std::string::npos) << fetched;
  // The file has the keys the other way round and with blanks, so the server sends its own sorted,
  // compact form and not the file's bytes.
  EXPECT_NE(fetched.find(R"({"enable_send_local_push":0,"time_show_rate_review":9})"), std::string::npos);
  std::smatch etag;
  // The quotes are inside the group, so etag[1] can go back in If-None-Match just as it came.
  // Header names ignore case, hence icase.
  ASSERT_TRUE(std::regex_search(fetched, etag, std::regex("ETag: (\"[0-9a-f]+\")", std::regex::icase)));

  const std::string again = Exchange(configPort, "GET /config HTTP/1.1\r\nIf-None-Match: " + etag[1].str() + "\r\n\r\n");
  EXPECT_NE(again.find("HTTP/1.1 304"), std::string::npos) << again;
  EXPECT_NE(Exchange(configPort, "GET /../etc/passwd HTTP/1.1\r\n\r\n").find("HTTP/1.1 404"), std::string::npos);
  // A request header larger than any honest client sends is not answered with the document.
  const std::string flood = "GET /config HTTP/1.1\r\nX: " + std::string(8192, 'a') + "\r\n\r\n";
  // Passes on an error status and on an empty answer alike, because the server may simply close.
  EXPECT_EQ(Exchange(configPort, flood).find("200"), std::string::npos);
  EXPECT_EQ(server.Terminate(), 0);
  std::filesystem::remove_all(file.parent_path());
}

TEST(ConfigOverHttp, AServerGivenABadDocumentDoesNotStart) {
  const std::filesystem::path file = WriteDocument(R"({"enable_send_local_push": "off"})");
  testing::ServerProcess server(TARVOLO_SERVER_BINARY, {"--config", file.string(), "--config-port", "0"});
  // No port is announced, and the exit status of 1 below shows that the process ended by itself
  // with a failure.
  EXPECT_EQ(server.WaitForPort(), 0);
  EXPECT_EQ(server.Terminate(), 1);
  std::filesystem::remove_all(file.parent_path());
}

}  // namespace
}  // namespace tarvolo
