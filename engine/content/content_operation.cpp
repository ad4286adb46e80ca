/*
 * Carries a content request from creation to its end. Start runs the stored work once, and that
 * work calls Succeed or Fail, at once or on a later frame. Both lead to Finish, which ignores a
 * second ending and runs the waiting callbacks.
 */
#include "engine/content/content_operation.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

const char* OperationStatusName(OperationStatus status) {
  switch (status) {
    case OperationStatus::None: return "None";
    case OperationStatus::Succeeded: return "Succeeded";
    case OperationStatus::Failed: return "Failed";
  }
  return "None";
}

void ContentOperation::OnCompleted(std::function<void(ContentOperation&)> f) {
  if (isDone()) {
    Guarded(nullptr, "content request completion", [&] { f(*this); });
    return;
  }
  completed_.push_back(std::move(f));
}

void ContentOperation::Start(const std::shared_ptr<ContentOperation>& op) {
  if (op->isDone() || !op->work_) return;
  // Taken out before it runs: Finish clears work_, which would otherwise destroy the function
  // while it is still executing.
  auto work = std::move(op->work_);
  op->work_ = nullptr;
  try {
    work(op);
  } catch (const std::exception& e) {
    if (!op->isDone()) op->Fail(e.what());
  }
}

void ContentOperation::Succeed() { Finish(OperationStatus::Succeeded); }

void ContentOperation::Fail(std::string error) {
  if (isDone()) return;
  error_ = std::move(error);
  Debug::LogError("Content request failed: " + Debug::Excerpt(description_, 80) + ": " + error_);
  Finish(OperationStatus::Failed);
}

void ContentOperation::Finish(OperationStatus status) {
  if (isDone()) return;
  status_ = status;
  progress_ = 1;
  work_ = nullptr;
  // status_ is already set, so a callback that calls OnCompleted gets its function run at once and
  // never grows this list.
  auto callbacks = std::move(completed_);
  completed_.clear();
  for (auto& f : callbacks) Guarded(nullptr, "content request completion", [&] { f(*this); });
}

void DownloadOperation::SetBytes(int64_t done, int64_t total) {
  done_ = done;
  total_ = total;
  SetProgress(total > 0 ? float(double(done) / double(total)) : 0.0f);
}

}  // namespace engine
