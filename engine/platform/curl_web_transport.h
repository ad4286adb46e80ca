#pragma once

#include <memory>
#include <vector>

#include "engine/platform/web_request.h"

namespace engine {

// Requests through libcurl's multi interface: each poll moves every transfer on without
// blocking. Only http and https addresses are fetched (file addresses too when allowed, for
// tests); redirects stay on those schemes.
class CurlWebTransport : public WebTransport {
 public:
  CurlWebTransport();
  ~CurlWebTransport() override;

  bool allowFileUrls = false;

  void Start(const std::shared_ptr<WebRequest>& request) override;
  void Abort(WebRequest& request) override;
  void Poll() override;

 private:
  struct Transfer;
  void Finish(Transfer& t, int curlCode);
  void* multi_ = nullptr;
  std::vector<std::unique_ptr<Transfer>> transfers_;
};

}  // namespace engine
