#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/content_operation.h"

namespace engine {

// Decides when the content system's requests go ahead.
class ContentSource {
 public:
  virtual ~ContentSource() = default;
  // A new request: start it (ContentOperation::Start) on a later frame, or fail it.
  virtual void Submit(std::shared_ptr<ContentOperation> op) = 0;
  // Once a frame, before the updates.
  virtual void Poll() = 0;
};

// The real source: each request starts in the first frame after the one that made it.
class NextFrameContentSource : public ContentSource {
 public:
  void Submit(std::shared_ptr<ContentOperation> op) override;
  void Poll() override;

 private:
  struct Waiting {
    std::shared_ptr<ContentOperation> op;
    uint64_t frame;
  };
  std::vector<Waiting> waiting_;
};

// A test double: requests wait until the test lets them go, one by one, in any order.
//
//   auto& source = ContentSystem::Get().InstallSource<ScriptedContentSource>();
//   auto op = ContentSystem::Get().Locate({"Office_01"}, MergeMode::Union);
//   source.Fail(0, "offline");        // or source.Complete(0), or leave it waiting
class ScriptedContentSource : public ContentSource {
 public:
  void Submit(std::shared_ptr<ContentOperation> op) override;
  void Poll() override;

  size_t pendingCount() const { return pending_.size(); }
  const ContentOperation& pending(size_t index) const { return *pending_.at(index); }
  // Lets the request at `index` do its work (it then succeeds or fails on its own).
  void Complete(size_t index = 0);
  // Fails the request at `index` without doing its work.
  void Fail(size_t index, std::string error);
  void CompleteAll();
  // Requests made from now on start in the next frame, as with the real source.
  bool autoComplete = false;

 private:
  std::vector<std::shared_ptr<ContentOperation>> pending_;
  NextFrameContentSource automatic_;
};

// Fetches remote content from a web address; the platform's web requests stand behind it.
class ContentFetcher {
 public:
  virtual ~ContentFetcher() = default;
  // Starts a GET of `url`, aborted once its body passes `maxBytes` (0: any length). `done` runs
  // later, on the main thread (from Poll), with the body or an error text (empty on success).
  virtual void Get(const std::string& url, size_t maxBytes,
                   std::function<void(std::string body, std::string error)> done) = 0;
  virtual void Poll() {}
};

}  // namespace engine
