/*
 * Runs web requests as libcurl easy handles attached to one multi handle. Start creates a
 * Transfer, configures it and attaches it; Poll then drives them all, and Collect gathers the
 * bodies while it does. A finished transfer passes through Finish, which reports to the request,
 * and is then released. Nothing moves between polls, so the owner has to keep calling Poll.
 */
#include "engine/platform/curl_web_transport.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/platform/curl_library.h"

namespace engine {

// One running request. libcurl holds pointers to this object and its error buffer, so it must stay
// at one address until its easy handle is cleaned up.
struct CurlWebTransport::Transfer {
  // Weak, so the transport does not keep a request alive; Poll drops the transfer once its request
  // is gone.
  std::weak_ptr<WebRequest> request;
  // Only compared by address, in Abort, never dereferenced.
  WebRequest* raw = nullptr;
  CURL* easy = nullptr;
  std::vector<uint8_t> body;
  size_t maxBytes = 0;     // 0: any length
  bool tooLong = false;    // aborted once the body passed maxBytes
  char errorBuffer[CURL_ERROR_SIZE] = {};
};

size_t CurlWebTransport::Collect(char* data, size_t size, size_t count, void* transfer) {
  auto* t = static_cast<Transfer*>(transfer);
  const size_t n = size * count;
  // With a cap of 100 and 90 bytes held, a chunk of 10 is kept and one of 11 is refused whole.
  if (t->maxBytes > 0 && t->body.size() + n > t->maxBytes) {
    t->tooLong = true;
    return 0;  // fails the transfer: nothing past the cap is kept
  }
  t->body.insert(t->body.end(), data, data + n);
  return n;
}

CurlWebTransport::CurlWebTransport() = default;

// The library and the multi handle come with the first request.
bool CurlWebTransport::Ready() {
  if (!curl_) {
    curl_ = CurlLibrary::get();
    if (!curl_) return false;
  }
  if (!multi_) multi_ = curl_->multi_init();
  return multi_ != nullptr;
}

CurlWebTransport::~CurlWebTransport() {
  // An entry exists only after Ready has succeeded, so curl_ and multi_ are set for each one. Easy
  // handles leave the multi handle before they are cleaned up, and the multi handle goes last.
  for (auto& t : transfers_) {
    curl_->multi_remove_handle(static_cast<CURLM*>(multi_), t->easy);
    curl_->easy_cleanup(t->easy);
    if (auto r = t->request.lock()) r->Fail(WebRequest::Result::Aborted, "aborted");
  }
  transfers_.clear();
  if (multi_) curl_->multi_cleanup(static_cast<CURLM*>(multi_));
}

void CurlWebTransport::Start(const std::shared_ptr<WebRequest>& request) {
  auto t = std::make_unique<Transfer>();
  t->request = request;
  t->raw = request.get();
  if (!Ready()) {
    // A set curl_ means the library loaded and it was the multi handle that could not be made.
    request->Fail(WebRequest::Result::ConnectionError,
                  curl_ ? "cannot start a transfer" : "web requests are unavailable: " + CurlLibrary::error());
    return;
  }
  t->easy = curl_->easy_init();
  if (!t->easy) {
    request->Fail(WebRequest::Result::ConnectionError, "cannot start a transfer");
    return;
  }
  Configure(*t, *request);
  if (curl_->multi_add_handle(static_cast<CURLM*>(multi_), t->easy) != CURLM_OK) {
    // The handle never joined the multi handle, so cleaning it up is enough; the Transfer goes
    // with `t`.
    curl_->easy_cleanup(t->easy);
    request->Fail(WebRequest::Result::ConnectionError, "cannot start a transfer");
    return;
  }
  // Only the pointer moves into the list, so the addresses Configure gave to libcurl stay valid.
  transfers_.push_back(std::move(t));
}

void CurlWebTransport::Configure(Transfer& t, const WebRequest& request) const {
  CURL* easy = t.easy;
  // libcurl copies string options, so the request's text need not outlive this call.
  curl_->easy_setopt(easy, CURLOPT_URL, request.url.c_str());
  curl_->easy_setopt(easy, CURLOPT_PROTOCOLS_STR, allowFileUrls ? "http,https,file" : "http,https");
  // Leaves out file even when allowFileUrls is set, so a server cannot redirect a transfer to a
  // local file.
  curl_->easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_->easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_->easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
  // Keeps libcurl from using signals for its time-outs, which would disturb a program with several
  // threads.
  curl_->easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  curl_->easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, timeOuts.connectSeconds);
  curl_->easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, timeOuts.lowSpeedBytes);
  curl_->easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, timeOuts.lowSpeedSeconds);
  // Copied because Collect sees the Transfer and not the request.
  t.maxBytes = request.maxBytes;
  // An announced length past the cap fails at once; an unannounced one at the cap (Collect).
  if (request.maxBytes > 0) curl_->easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(request.maxBytes));
  curl_->easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Collect);
  curl_->easy_setopt(easy, CURLOPT_WRITEDATA, &t);
  curl_->easy_setopt(easy, CURLOPT_ERRORBUFFER, t.errorBuffer);
  // Lets Poll get from a finished easy handle back to its Transfer.
  curl_->easy_setopt(easy, CURLOPT_PRIVATE, &t);
}

void CurlWebTransport::Abort(WebRequest& request) {
  auto it = std::find_if(transfers_.begin(), transfers_.end(), [&](const auto& t) { return t->raw == &request; });
  // A request that has finished or never started has no entry, and is left without a second
  // report.
  if (it == transfers_.end()) return;
  curl_->multi_remove_handle(static_cast<CURLM*>(multi_), (*it)->easy);
  curl_->easy_cleanup((*it)->easy);
  transfers_.erase(it);
  request.Fail(WebRequest::Result::Aborted, "aborted");
}

// Must run before the easy handle is cleaned up, as the status code is read from it. A request
// that is already gone gets no report.
void CurlWebTransport::Finish(Transfer& t, int curlCode) {
  auto r = t.request.lock();
  if (!r) return;
  long code = 0;
  curl_->easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &code);
  if (curlCode != CURLE_OK) {
    // A refusal by Collect reaches here as a plain write error, so tooLong is what tells it apart.
    // Otherwise libcurl's detailed text is preferred to the general one for the code.
    std::string message = t.tooLong || curlCode == CURLE_FILESIZE_EXCEEDED ? WebRequest::TooLongError(t.maxBytes)
                          : t.errorBuffer[0]                           ? t.errorBuffer
                                                                       : curl_->easy_strerror(CURLcode(curlCode));
    r->Fail(WebRequest::Result::ConnectionError, std::move(message), code);
    return;
  }
  // A file address has no status; it succeeded when it was read.
  r->Succeed(code == 0 ? 200 : code, std::move(t.body));
}

void CurlWebTransport::Poll() {
  if (transfers_.empty()) return;
  auto* multi = static_cast<CURLM*>(multi_);
  int running = 0;
  curl_->multi_perform(multi, &running);
  int left = 0;
  while (CURLMsg* msg = curl_->multi_info_read(multi, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    Transfer* t = nullptr;
    curl_->easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
    // Taken out first, because the message does not survive removing its handle from the multi
    // handle.
    const int result = msg->data.result;
    curl_->multi_remove_handle(multi, msg->easy_handle);
    if (t) Finish(*t, result);
    curl_->easy_cleanup(msg->easy_handle);
    std::erase_if(transfers_, [&](const auto& x) { return x.get() == t; });
  }
  // Requests nobody holds any more are dropped.
  for (auto it = transfers_.begin(); it != transfers_.end();) {
    // The last holder has let go, so the transfer is stopped with nobody to tell.
    if ((*it)->request.expired()) {
      curl_->multi_remove_handle(multi, (*it)->easy);
      curl_->easy_cleanup((*it)->easy);
      it = transfers_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
