/*
 * Runs one background thread that waits on a listening socket and a pipe, then reads, answers and
 * closes or holds one connection at a time. Routes, folder and the list of requested paths are
 * shared with the test's thread under the mutex, while the stop flag and the byte count are
 * atomic. Stopping wakes the thread through the pipe and joins it before any socket is closed.
 */
#include "engine/testing/local_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace engine::testing {

namespace {

// Bytes sent before the peer stopped taking them.
size_t SendAll(int fd, std::string_view bytes) {
  size_t sent = 0;
  while (!bytes.empty()) {
    // Without MSG_NOSIGNAL, sending to a client that has hung up would raise SIGPIPE and by
    // default end the whole test process.
    const ssize_t n = send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n <= 0) break;
    bytes.remove_prefix(size_t(n));
    sent += size_t(n);
  }
  return sent;
}

const char* Reason(int status) {
  switch (status) {
    case 200: return "OK";
    case 404: return "Not Found";
    default: return "Status";
  }
}

}  // namespace

LocalHttpServer::LocalHttpServer() {
  listen_ = socket(AF_INET, SOCK_STREAM, 0);
  if (listen_ < 0 || pipe(wake_) != 0) throw std::runtime_error("LocalHttpServer: no socket");
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = 0;  // a free port
  socklen_t length = sizeof(address);
  // Binding to port 0 lets the system choose, so getsockname has to read the chosen port back.
  if (bind(listen_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 || listen(listen_, 16) != 0 ||
      getsockname(listen_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    throw std::runtime_error("LocalHttpServer: cannot listen on 127.0.0.1");
  port_ = ntohs(address.sin_port);
  // Started last, because the thread uses the listening socket and the pipe at once.
  thread_ = std::thread([this] { Run(); });
}

LocalHttpServer::~LocalHttpServer() {
  Stop();
  if (wake_[0] >= 0) close(wake_[0]);
  if (wake_[1] >= 0) close(wake_[1]);
}

std::string LocalHttpServer::Url(std::string_view path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + std::string(path);
}

void LocalHttpServer::Serve(const std::string& path, Response response) {
  std::lock_guard lock(mutex_);
  routes_[path] = std::move(response);
}

void LocalHttpServer::ServeFolder(std::filesystem::path folder) {
  std::lock_guard lock(mutex_);
  folder_ = std::move(folder);
}

std::vector<std::string> LocalHttpServer::requested() const {
  std::lock_guard lock(mutex_);
  return requested_;
}

void LocalHttpServer::Stop() {
  // Makes a second call harmless, such as the destructor's after an explicit stop.
  if (!thread_.joinable()) return;
  stopping_ = true;
  // The thread may be blocked in poll with no timeout; a byte in the pipe wakes it to see the
  // flag.
  const char byte = 1;
  [[maybe_unused]] ssize_t n = write(wake_[1], &byte, 1);
  // The thread uses the listening socket and the held connections without the lock, so both may be
  // touched here only once it has ended.
  thread_.join();
  close(listen_);
  listen_ = -1;
  for (int fd : held_) close(fd);
  held_.clear();
}

void LocalHttpServer::Run() {
  while (!stopping_) {
    pollfd fds[2] = {{listen_, POLLIN, 0}, {wake_[0], POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) continue;
    if (stopping_ || (fds[1].revents & POLLIN)) break;
    if (!(fds[0].revents & POLLIN)) continue;
    const int connection = accept(listen_, nullptr, nullptr);
    if (connection < 0) continue;
    if (Answer(connection))
      held_.push_back(connection);
    else
      close(connection);
  }
}

bool LocalHttpServer::Answer(int connection) {
  // Limits each wait for data to two seconds, since a silent client would otherwise block every
  // other connection.
  timeval timeout{2, 0};
  setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof(timeout));
  std::string request;
  char buffer[4096];
  // Reads up to the blank line that ends the headers, or until 65536 bytes have come in; a request
  // body is not waited for.
  while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536) {
    const ssize_t n = recv(connection, buffer, sizeof(buffer), 0);
    // A client that closes or times out first gets no answer, and its path is not recorded.
    if (n <= 0) return false;
    request.append(buffer, size_t(n));
  }
  std::istringstream line(request.substr(0, request.find("\r\n")));
  std::string method, target;
  line >> method >> target;
  // Drops the query, so "/a.bin?v=2" is looked up and recorded as "/a.bin".
  target = target.substr(0, target.find('?'));

  Response response{404, "not found"};
  {
    // The response is copied out under the lock and sent after its release, so a slow client does
    // not hold up Serve or requested.
    std::lock_guard lock(mutex_);
    requested_.push_back(target);
    if (auto it = routes_.find(target); it != routes_.end()) {
      response = it->second;
    } else if (!folder_.empty() && method == "GET" && target.size() > 1 && target.find("..") == std::string::npos) {
      // The leading slash is dropped because joining an absolute path would replace the folder
      // instead of extending it.
      std::ifstream file(folder_ / target.substr(1), std::ios::binary);
      if (file) {
        std::ostringstream body;
        body << file.rdbuf();
        response = Response{200, body.str()};
      }
    }
  }
  const std::string length =
      response.announceLength ? "\r\nContent-Length: " + std::to_string(response.body.size()) : std::string();
  const std::string header = "HTTP/1.1 " + std::to_string(response.status) + " " + Reason(response.status) + length +
                             "\r\nContent-Type: application/octet-stream\r\nConnection: close\r\n\r\n";
  SendAll(connection, header);
  // With a body of 100 bytes and cutAfter 10, the header announces 100 but 10 are sent; a cutAfter
  // beyond the body sends all of it.
  const size_t sent = response.cutAfter < 0 ? response.body.size() : std::min(response.body.size(), size_t(response.cutAfter));
  bodyBytesSent_ += SendAll(connection, std::string_view(response.body).substr(0, sent));
  return response.hold;
}

}  // namespace engine::testing
