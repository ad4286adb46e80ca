#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/content_source.h"

namespace engine {

class WebRequest;

// Fetches remote content through the engine's web requests (libcurl, or a test transport).
class WebContentFetcher : public ContentFetcher {
 public:
  void Get(const std::string& url, size_t maxBytes, std::function<void(std::string body, std::string error)> done) override;
  void Poll() override;

 private:
  struct Pending {
    std::shared_ptr<WebRequest> request;
    std::function<void(std::string, std::string)> done;
  };
  std::vector<Pending> pending_;
};

}  // namespace engine
