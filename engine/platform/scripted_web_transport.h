#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/web_request.h"

namespace engine {

// A web for tests: answers by address after a set number of polls (1 = the next frame), with a
// body and status, or a connection failure. An address with no answer set stays in progress.
class ScriptedWebTransport : public WebTransport {
 public:
  struct Answer {
    long status = 200;
    std::string body;
    bool connectionError = false;
    std::string error = "Cannot resolve destination host";
    int afterPolls = 1;
  };

  void Respond(const std::string& url, std::string body, long status = 200, int afterPolls = 1);
  void FailConnection(const std::string& url, int afterPolls = 1);
  // The addresses requested, in order.
  const std::vector<std::string>& requested() const { return requested_; }

  void Start(const std::shared_ptr<WebRequest>& request) override;
  void Abort(WebRequest& request) override;
  void Poll() override;

 private:
  struct Pending {
    std::weak_ptr<WebRequest> request;
    WebRequest* raw;
    int polls = 0;
  };
  std::map<std::string, Answer> answers_;
  std::vector<Pending> pending_;
  std::vector<std::string> requested_;
};

}  // namespace engine
