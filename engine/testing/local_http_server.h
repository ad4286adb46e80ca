#pragma once

#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace engine::testing {

// A small HTTP server on 127.0.0.1 for download tests, on a free port, answering GET requests on
// a thread of its own until it is stopped. Paths are answered from the routes set, else from the
// files of a folder, else with 404. A route can cut its connection after part of its body, or
// stall there.
class LocalHttpServer {
 public:
  struct Response {
    int status = 200;
    std::string body;
    // Bytes of the body sent before the connection is closed (the header still announces the
    // whole body); negative: all of it.
    long cutAfter = -1;
    // After the bytes sent the connection stays open, silent, until the server stops (a stalled
    // server); the server answers other connections meanwhile.
    bool hold = false;
    // Without a Content-Length the body runs until the connection closes.
    bool announceLength = true;
  };

  // Listens at once; throws when no socket can be had.
  LocalHttpServer();
  ~LocalHttpServer();
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  int port() const { return port_; }
  // "http://127.0.0.1:<port>" + path.
  std::string Url(std::string_view path = "/") const;
  void Serve(const std::string& path, Response response);
  void ServeFolder(std::filesystem::path folder);
  // The paths asked for, in order.
  std::vector<std::string> requested() const;
  // Bytes of bodies the client took, over every answer so far.
  size_t bodyBytesSent() const { return bodyBytesSent_; }
  // Stops answering; later connections are refused.
  void Stop();

 private:
  void Run();
  // Answers a connection; true when it is to be held open.
  bool Answer(int connection);

  int listen_ = -1;
  int wake_[2] = {-1, -1};
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::map<std::string, Response> routes_;
  std::filesystem::path folder_;
  std::vector<std::string> requested_;
  std::vector<int> held_;  // connections of stalled answers, closed at Stop
  std::atomic<size_t> bodyBytesSent_{0};
  std::thread thread_;
};

}  // namespace engine::testing
