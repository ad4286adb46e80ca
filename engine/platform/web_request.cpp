/*
 * A request is created and started by WebSystem, then finished by its transport through Succeed or
 * Fail during polling. The result leaves InProgress once, and later attempts to finish the request
 * are ignored.
 */
#include "engine/platform/web_request.h"

#include "engine/platform/curl_web_transport.h"

namespace engine {

std::shared_ptr<WebRequest> WebRequest::Get(std::string url, size_t maxBytes) {
  return WebSystem::get().Send(std::move(url), maxBytes);
}

std::string WebRequest::TooLongError(size_t maxBytes) {
  return "the answer is longer than " + std::to_string(maxBytes) + " bytes";
}

void WebRequest::Abort() {
  if (isDone()) return;
  if (transport_) transport_->Abort(*this);
  // Checked again because the transport may have finished the request itself; the scripted one
  // merely forgets it.
  if (!isDone()) Fail(Result::Aborted, "aborted");
}

void WebRequest::Succeed(long code, std::vector<uint8_t> body) {
  if (isDone()) return;
  responseCode = code;
  // The body is kept for error statuses too, so a 404 page remains readable.
  data = std::move(body);
  if (code >= 400) {
    result = Result::ProtocolError;
    error = "HTTP/1.1 " + std::to_string(code);
  } else {
    result = Result::Success;
  }
}

void WebRequest::Fail(Result kind, std::string message, long code) {
  if (isDone()) return;
  result = kind;
  error = std::move(message);
  responseCode = code;
}

WebSystem& WebSystem::get() { return Engine::get().GetSystem<WebSystem>(); }

WebTransport& WebSystem::transport() {
  if (!transport_) transport_ = std::make_unique<CurlWebTransport>();
  return *transport_;
}

std::shared_ptr<WebRequest> WebSystem::Send(std::string url, size_t maxBytes) {
  auto r = std::make_shared<WebRequest>(std::move(url), maxBytes);
  // Set before Start, so the request can already reach its transport when Abort is called.
  r->transport_ = &transport();
  transport().Start(r);
  return r;
}

void WebSystem::OnPoll() {
  // Polling does not create a transport, so an engine that sends no requests never builds the
  // default one.
  if (transport_) transport_->Poll();
}

void WebSystem::OnQuit() { transport_.reset(); }

}  // namespace engine
