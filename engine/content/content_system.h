#pragma once

// The content system: the scene file, content documents, data assets, templates and the catalog's
// requests (locate by labels, instantiate, load an asset, download size, download).
//
// Files resolve inside the content folder (built-in locations) or the cache folder in the data
// folder (downloaded ones) only. Remote locations come from the folder or web address the catalog
// names; a download is checked against the catalog's size and hash before it enters the cache, and
// a cached copy is checked again before it is used.
//
// Data assets are loaded once per run and kept here: OnEnable when loaded, OnDisable at quit.
// Templates are kept out of the scene (so scene searches never meet them); instantiating one
// copies it under a parent with the name + "(Clone)".

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/content/content_catalog.h"
#include "engine/content/content_document.h"
#include "engine/content/content_operation.h"
#include "engine/content/content_source.h"
#include "engine/core/engine.h"

namespace engine {

class ContentSystem : public System, private ContentResolver {
 public:
  static constexpr const char* kCatalogFile = "catalog.json";
  static constexpr const char* kSceneFile = "scene.json";
  static constexpr const char* kCacheFolder = "content-cache";

  // The content folder and the data folder as Paths gives them now.
  ContentSystem();
  ~ContentSystem() override;
  ContentSystem(const ContentSystem&) = delete;
  ContentSystem& operator=(const ContentSystem&) = delete;

  static ContentSystem& Get() { return Engine::get().GetSystem<ContentSystem>(); }

  // ---- set-up ----
  const std::filesystem::path& contentFolder() const { return contentFolder_; }
  // Where downloads are kept; empty with no data folder (remote content is then unavailable).
  const std::filesystem::path& cacheFolder() const { return cacheFolder_; }
  // Read on first use; empty (and every request fails) when the file is broken.
  const ContentCatalog& catalog();
  // Answers whether a network is there; remote fetches fail at once without one.
  // Defaults to the device's network reachability.
  std::function<bool()> networkAvailable;
  void SetFetcher(std::unique_ptr<ContentFetcher> fetcher) { fetcher_ = std::move(fetcher); }
  // Replaces the source that decides when requests go ahead (tests install the scripted one).
  template <class S>
  S& InstallSource() {
    auto s = std::make_unique<S>();
    S& ref = *s;
    source_ = std::move(s);
    return ref;
  }

  // ---- built-in content, at once ----
  // The scene file, with its tags, layers and sorting layers, into the engine. False (logged)
  // when it is missing or broken; nothing of it is loaded then.
  bool LoadScene(std::string_view file = kSceneFile);
  // The objects of a document (no registries) under `parent`, woken; their roots in `roots`.
  bool LoadObjects(std::string_view file, SceneObject* parent = nullptr, std::vector<SceneObject*>* roots = nullptr);
  // The asset or template at an address ("address" or "address#entry"), loading its document
  // when needed; null (logged) when it cannot be had now.
  Object* Find(std::string_view address);
  template <class T>
  T* Find(std::string_view address) {
    return dynamic_cast<T*>(Find(address));
  }
  // A text file under the content folder's "resources/" by path without extension
  // ("Localization/English" finds resources/Localization/English.xml); nullopt (logged) when none.
  std::optional<std::string> LoadTextResource(std::string_view path);
  // Every data asset loaded so far, in load order.
  std::vector<Asset*> assets() const;

  // ---- requests (each ends on a later frame) ----
  std::shared_ptr<InitializeOperation> Initialize();
  std::shared_ptr<LocateOperation> Locate(std::vector<std::string> labels, MergeMode mode);
  // A copy of the location's template under `parent` (a root when null), local placement kept,
  // tracked for ReleaseInstance. Remote content is downloaded first when needed.
  std::shared_ptr<InstantiateOperation> Instantiate(const ContentLocation& location, SceneObject* parent = nullptr);
  std::shared_ptr<InstantiateOperation> Instantiate(std::string_view address, SceneObject* parent = nullptr);
  std::shared_ptr<LoadAssetOperation> LoadAsset(std::string_view address);
  // Bytes of the locations (and what they depend on) that are not on the device yet.
  std::shared_ptr<DownloadSizeOperation> GetDownloadSize(std::vector<ContentLocation> locations);
  std::shared_ptr<DownloadSizeOperation> GetDownloadSize(std::vector<std::string> labels, MergeMode mode);
  // Downloads what is not on the device yet, one file after another, with progress by bytes.
  std::shared_ptr<DownloadOperation> Download(std::vector<ContentLocation> locations);
  std::shared_ptr<DownloadOperation> Download(std::vector<std::string> labels, MergeMode mode);
  // Operation handles hold nothing the system must free; this is for symmetry with the requests.
  void Release(const std::shared_ptr<ContentOperation>&) {}
  // Destroys an instance made by Instantiate (at the end of the frame); false for anything else.
  bool ReleaseInstance(SceneObject* instance);
  // Empties the download cache; false when a download is running (the cache is in use).
  bool ClearCache();

  // True when the location's file is on the device (built in, or cached with the right size).
  bool IsAvailable(const ContentLocation& location) const;
  // Loads a location's document with everything it refers to, as Find does, and gives the entry
  // the location names (null for a location naming no entry of a document of several). False
  // when it cannot be had now, with the reason (a broken document's names its file and place).
  bool LoadLocation(const ContentLocation& location, Object** entry, std::string& error);

  void OnPoll() override;
  void OnQuit() override;

 private:
  struct Document {
    bool loading = true;
    std::vector<std::pair<std::string, Object*>> entries;
  };
  struct Fetch {
    ContentLocation location;
    std::vector<std::function<void(const std::string& error)>> waiters;
    uint64_t frame = 0;
    bool inFlight = false;
  };

  // An address a document refers to: a broken document it names logs its own error line.
  Object* ResolveAddress(std::string_view address, std::string& error) override;
  // `referenced`: asked by another document being built (else by a request or a caller).
  Object* Resolve(std::string_view address, std::string& error, bool referenced);
  ContentTargets Targets(SceneObject* parent, bool scene);
  void Adopt(BuiltContent& built);
  bool LoadFile(std::string_view file, SceneObject* parent, bool scene, std::vector<SceneObject*>* roots);
  // The document of a location, loaded once; null with `error` set.
  Document* LoadLocationDocument(const ContentLocation& location, std::string& error, bool referenced);
  // An entry of a document by name (the only one when the name is empty).
  static Object* Entry(const Document& doc, const std::string& name, const std::string& address, std::string& error);
  std::optional<std::string> ReadLocationFile(const ContentLocation& location, std::string& error);
  std::string CheckBytes(const ContentLocation& location, std::string_view bytes) const;
  std::optional<std::filesystem::path> CachePath(const ContentLocation& location) const;
  const ContentLocation* LocationOf(std::string_view address, std::string* entry, std::string& error);

  template <class Op>
  std::shared_ptr<Op> Submit(std::string description,
                             std::function<void(ContentSystem&, const std::shared_ptr<Op>&)> work);
  // Makes every location (and its dependencies) available, one after another; `done` gets an
  // error text, empty on success. `each` hears each file that arrives.
  void MakeAvailable(std::vector<ContentLocation> locations, std::function<void(const std::string&)> done,
                     std::function<void(const ContentLocation&)> each = {});
  void FetchNext(std::shared_ptr<std::vector<ContentLocation>> queue, size_t index,
                 std::function<void(const std::string&)> done, std::function<void(const ContentLocation&)> each);
  void FetchOne(const ContentLocation& location, std::function<void(const std::string&)> done);
  void FinishFetch(const std::string& file, std::string body, std::string error);
  // Remote locations among these and their dependencies that are not on the device, each once.
  std::vector<ContentLocation> Missing(const std::vector<ContentLocation>& locations, std::string* error);
  bool CheckCatalog(const std::shared_ptr<ContentOperation>& op);

  Engine* engine_;
  std::filesystem::path contentFolder_, cacheFolder_;
  std::optional<ContentCatalog> catalog_;
  bool catalogRead_ = false, catalogBroken_ = false;
  std::unique_ptr<ContentSource> source_;
  std::unique_ptr<ContentFetcher> fetcher_;
  std::vector<std::unique_ptr<Asset>> assets_;
  std::unordered_map<std::string, Document> documents_;
  std::unique_ptr<Scene> templates_;
  SceneObject* templateHolder_ = nullptr;
  std::vector<Ref<SceneObject>> instances_;
  std::unordered_map<std::string, Fetch> fetches_;
  int downloadsRunning_ = 0;
};

}  // namespace engine
