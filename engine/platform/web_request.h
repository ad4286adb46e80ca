#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/routine.h"

namespace engine {

class WebRequest;

// Carries requests out. The engine polls the transport once per frame at the input poll, on the
// main thread; a request completes at the earliest in the frame after it was sent.
class WebTransport {
 public:
  virtual ~WebTransport() = default;
  virtual void Start(const std::shared_ptr<WebRequest>& request) = 0;
  virtual void Abort(WebRequest& request) = 0;
  virtual void Poll() = 0;
};

// A GET request, awaitable by a routine (co_await request). When done, `result` says how it
// ended: Success, ConnectionError (no answer: no network, bad address, refused, a time-out, an
// answer longer than `maxBytes`), ProtocolError (an answer with an error status, 400 or more) or
// Aborted.
class WebRequest : public AsyncOperation {
 public:
  enum class Result { InProgress, Success, ConnectionError, ProtocolError, Aborted };

  // Sends a GET through the current engine's transport. An answer longer than `maxBytes` (0: any
  // length) is aborted as soon as it passes that length.
  static std::shared_ptr<WebRequest> Get(std::string url, size_t maxBytes = 0);

  explicit WebRequest(std::string u, size_t maxBytes = 0) : url(std::move(u)), maxBytes(maxBytes) {}

  const std::string url;
  const size_t maxBytes;
  // The error of an answer that passed `maxBytes`.
  static std::string TooLongError(size_t maxBytes);
  Result result = Result::InProgress;
  long responseCode = 0;
  std::string error;
  std::vector<uint8_t> data;

  bool isDone() const override { return result != Result::InProgress; }
  std::string text() const { return std::string(data.begin(), data.end()); }
  bool isNetworkError() const { return result == Result::ConnectionError; }
  bool isHttpError() const { return result == Result::ProtocolError; }
  // Stops a request in progress (result Aborted); nothing happens to a finished one.
  void Abort();

  // Transports finish requests through these.
  void Succeed(long code, std::vector<uint8_t> body);
  void Fail(Result kind, std::string message, long code = 0);

 private:
  friend class WebSystem;
  WebTransport* transport_ = nullptr;
};

// Holds the transport of one engine (libcurl unless a test installs another) and polls it.
class WebSystem : public System {
 public:
  static WebSystem& get();
  void OnPoll() override;
  void OnQuit() override;

  WebTransport& transport();
  void SetTransport(std::unique_ptr<WebTransport> t) { transport_ = std::move(t); }
  std::shared_ptr<WebRequest> Send(std::string url, size_t maxBytes = 0);

 private:
  std::unique_ptr<WebTransport> transport_;
};

}  // namespace engine
