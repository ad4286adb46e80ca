/*
 * Requests wait in a list until Poll finds a prepared answer for their address and enough polls
 * have passed. The answer is looked up at each poll, not at Start, so it may be set after the
 * request was sent.
 */
#include "engine/platform/scripted_web_transport.h"

#include <algorithm>

namespace engine {

void ScriptedWebTransport::Respond(const std::string& url, std::string body, long status, int afterPolls) {
  Answer a;
  a.status = status;
  a.body = std::move(body);
  a.afterPolls = afterPolls;
  answers_[url] = std::move(a);
}

void ScriptedWebTransport::FailConnection(const std::string& url, int afterPolls) {
  Answer a;
  a.connectionError = true;
  a.afterPolls = afterPolls;
  answers_[url] = std::move(a);
}

void ScriptedWebTransport::Start(const std::shared_ptr<WebRequest>& request) {
  requested_.push_back(request->url);
  // The weak pointer lets an abandoned request expire; the raw one is only compared, in Abort.
  pending_.push_back({request, request.get(), 0});
}

void ScriptedWebTransport::Abort(WebRequest& request) {
  std::erase_if(pending_, [&](const Pending& p) { return p.raw == &request; });
}

void ScriptedWebTransport::Poll() {
  // The list is taken out whole, and requests still waiting are put back one by one.
  std::vector<Pending> now = std::move(pending_);
  pending_.clear();
  for (Pending& p : now) {
    auto r = p.request.lock();
    if (!r || r->isDone()) continue;
    ++p.polls;
    auto it = answers_.find(r->url);
    // With afterPolls 2, the first poll counts 1 and keeps the request, and the second finishes
    // it.
    if (it == answers_.end() || p.polls < it->second.afterPolls) {
      pending_.push_back(p);
      continue;
    }
    const Answer& a = it->second;
    if (a.connectionError)
      r->Fail(WebRequest::Result::ConnectionError, a.error);
    else if (r->maxBytes > 0 && a.body.size() > r->maxBytes)
      r->Fail(WebRequest::Result::ConnectionError, WebRequest::TooLongError(r->maxBytes));
    else
      r->Succeed(a.status, std::vector<uint8_t>(a.body.begin(), a.body.end()));
  }
}

}  // namespace engine
