/*
 * Holds content requests back and decides when ContentOperation::Start runs them. The next-frame
 * source stamps each request with its frame: one submitted in frame 10 starts at the first poll of
 * a later frame. The scripted source queues requests until they are picked by index, or passes
 * them to a next-frame source while autoComplete is set.
 */
#include "engine/content/content_source.h"

#include <stdexcept>

#include "engine/core/time.h"

namespace engine {

void NextFrameContentSource::Submit(std::shared_ptr<ContentOperation> op) {
  waiting_.push_back({std::move(op), Time::frameCount()});
}

void NextFrameContentSource::Poll() {
  const uint64_t now = Time::frameCount();
  std::vector<Waiting> due, later;
  for (Waiting& w : waiting_) (w.frame < now ? due : later).push_back(std::move(w));
  waiting_ = std::move(later);
  // Requests made while these run wait for the next frame.
  for (Waiting& w : due) ContentOperation::Start(w.op);
}

void ScriptedContentSource::Submit(std::shared_ptr<ContentOperation> op) {
  if (autoComplete)
    automatic_.Submit(std::move(op));
  else
    pending_.push_back(std::move(op));
}

void ScriptedContentSource::Poll() { automatic_.Poll(); }

void ScriptedContentSource::Complete(size_t index) {
  if (index >= pending_.size()) throw std::out_of_range("no waiting content request " + std::to_string(index));
  // Off the list before it runs, because its callbacks may submit new requests and so change
  // pending_.
  auto op = pending_[index];
  pending_.erase(pending_.begin() + long(index));
  ContentOperation::Start(op);
}

void ScriptedContentSource::Fail(size_t index, std::string error) {
  if (index >= pending_.size()) throw std::out_of_range("no waiting content request " + std::to_string(index));
  auto op = pending_[index];
  pending_.erase(pending_.begin() + long(index));
  op->Fail(std::move(error));
}

void ScriptedContentSource::CompleteAll() {
  while (!pending_.empty()) Complete(0);
}

}  // namespace engine
