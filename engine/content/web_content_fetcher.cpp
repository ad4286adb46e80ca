/*
 * Starts web requests and keeps each with its callback until a Poll finds it done, then hands over
 * either the body or a non-empty error.
 */
#include "engine/content/web_content_fetcher.h"

#include "engine/platform/web_request.h"

namespace engine {

void WebContentFetcher::Get(const std::string& url, size_t maxBytes, std::function<void(std::string, std::string)> done) {
  pending_.push_back({WebRequest::Get(url, maxBytes), std::move(done)});
}

void WebContentFetcher::Poll() {
  // Finished entries leave pending_ before callbacks run: a callback may call Get, and its
  // push_back could invalidate the loop's iterator.
  std::vector<Pending> finished;
  for (auto it = pending_.begin(); it != pending_.end();) {
    if (it->request->isDone()) {
      finished.push_back(std::move(*it));
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  for (Pending& p : finished) {
    const WebRequest& r = *p.request;
    if (r.result == WebRequest::Result::Success)
      p.done(r.text(), "");
    else
      p.done("", r.error.empty() ? "request failed" : r.error);
  }
}

}  // namespace engine
