#pragma once

#include <memory>
#include <vector>

#include "engine/platform/web_request.h"

namespace engine {

struct CurlLibrary;

// Requests through libcurl's multi interface: each poll moves every transfer on without
// blocking. Only http and https addresses are fetched (file addresses too when allowed, for
// tests); redirects stay on those schemes. Every request has time-outs (a stalled server fails
// it rather than keeping it for ever), and an answer past the request's `maxBytes` is aborted.
// libcurl is opened with the first request (CurlLibrary); where it cannot be, requests fail
// with the reason.
class CurlWebTransport : public WebTransport {
 public:
  struct TimeOuts {
    long connectSeconds = 10;   // to reach the server
    long lowSpeedBytes = 1;     // a transfer below this many bytes a second ...
    long lowSpeedSeconds = 30;  // ... for this long fails
  };

  CurlWebTransport();
  ~CurlWebTransport() override;

  bool allowFileUrls = false;
  TimeOuts timeOuts;

  void Start(const std::shared_ptr<WebRequest>& request) override;
  void Abort(WebRequest& request) override;
  void Poll() override;

 private:
  struct Transfer;
  // The options every transfer gets: schemes, redirects, time-outs, the body's cap.
  void Configure(Transfer& t, const WebRequest& request) const;
  void Finish(Transfer& t, int curlCode);
  // Opens the library and the multi handle once; false when either is not there.
  bool Ready();
  // libcurl's write callback: appends to the transfer's body, up to its cap.
  static size_t Collect(char* data, size_t size, size_t count, void* transfer);
  const CurlLibrary* curl_ = nullptr;
  void* multi_ = nullptr;
  std::vector<std::unique_ptr<Transfer>> transfers_;
};

}  // namespace engine
