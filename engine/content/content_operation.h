#pragma once

// Requests to the content system. Each completes on a later frame than the one that made it,
// succeeds or fails, and can be waited for by a routine:
//
//   auto op = ContentSystem::Get().Locate({"InteractableAssets", "Office_01"}, MergeMode::Intersection);
//   co_await op;
//   if (op->status() != OperationStatus::Succeeded) Debug::Log("loading.. locations failed");

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/content_catalog.h"
#include "engine/core/asset.h"
#include "engine/core/routine.h"
#include "engine/core/scene_object.h"

namespace engine {

enum class OperationStatus { None, Succeeded, Failed };
// "None", "Succeeded", "Failed".
const char* OperationStatusName(OperationStatus status);

class ContentOperation : public AsyncOperation {
 public:
  explicit ContentOperation(std::string description) : description_(std::move(description)) {}

  bool isDone() const override { return status_ != OperationStatus::None; }
  float progress() const override { return isDone() ? 1.0f : progress_; }
  OperationStatus status() const { return status_; }
  bool succeeded() const { return status_ == OperationStatus::Succeeded; }
  // Why it failed; empty otherwise.
  const std::string& error() const { return error_; }
  // What was asked ("locate Office_01+InteractableAssets (intersection)"), for logs and tests.
  const std::string& description() const { return description_; }

  // Runs `f` when the operation ends (at once when it has ended).
  void OnCompleted(std::function<void(ContentOperation&)> f);

  // ---- for the content system and its sources ----
  // Does the request's work; it ends the operation now or, for downloads, on a later frame.
  static void Start(const std::shared_ptr<ContentOperation>& op);
  void Succeed();
  // Logged as an error naming the request.
  void Fail(std::string error);
  void SetProgress(float p) { progress_ = p; }
  void SetWork(std::function<void(const std::shared_ptr<ContentOperation>&)> work) { work_ = std::move(work); }

 private:
  void Finish(OperationStatus status);

  std::string description_;
  std::string error_;
  OperationStatus status_ = OperationStatus::None;
  float progress_ = 0;
  std::function<void(const std::shared_ptr<ContentOperation>&)> work_;
  std::vector<std::function<void(ContentOperation&)>> completed_;
};

class InitializeOperation : public ContentOperation {
 public:
  using ContentOperation::ContentOperation;
};

class LocateOperation : public ContentOperation {
 public:
  using ContentOperation::ContentOperation;
  // The locations found, in catalog order (empty when none carry the labels).
  const std::vector<ContentLocation>& result() const { return result_; }
  void SetResult(std::vector<ContentLocation> r) { result_ = std::move(r); }

 private:
  std::vector<ContentLocation> result_;
};

class InstantiateOperation : public ContentOperation {
 public:
  using ContentOperation::ContentOperation;
  // The new instance (null until it succeeds, and once the instance is destroyed).
  SceneObject* result() const { return result_.get(); }
  void SetResult(SceneObject* o) { result_ = o; }

 private:
  Ref<SceneObject> result_;
};

class LoadAssetOperation : public ContentOperation {
 public:
  using ContentOperation::ContentOperation;
  Asset* result() const { return result_.get(); }
  template <class T>
  T* ResultAs() const {
    return dynamic_cast<T*>(result_.get());
  }
  void SetResult(Asset* a) { result_ = a; }

 private:
  Ref<Asset> result_;
};

class DownloadSizeOperation : public ContentOperation {
 public:
  using ContentOperation::ContentOperation;
  // Bytes still to download; 0 when everything is on the device.
  int64_t result() const { return result_; }
  void SetResult(int64_t bytes) { result_ = bytes; }

 private:
  int64_t result_ = 0;
};

class DownloadOperation : public ContentOperation {
 public:
  using ContentOperation::ContentOperation;
  int64_t totalBytes() const { return total_; }
  int64_t downloadedBytes() const { return done_; }
  void SetBytes(int64_t done, int64_t total);

 private:
  int64_t total_ = 0, done_ = 0;
};

}  // namespace engine
