/*
 * Turns catalog addresses and labels into loaded assets, templates and instances. Public requests
 * become operations that the source starts later; their work looks up the catalog, fetches missing
 * remote files into the cache one after another, then builds the document and picks an entry from
 * it. Built documents are kept in documents_ and shared by later lookups, while LoadFile builds
 * afresh on each call. OnPoll drives everything that waits: folder copies, web requests, then
 * newly due operations. OnQuit must run while the assets and templates still exist.
 */
#include "engine/content/content_system.h"

#include "engine/content/web_content_fetcher.h"
#include "engine/platform/device.h"

#include <algorithm>
#include <cctype>

#include "engine/content/content_path.h"
#include "engine/content/sha256.h"
#include "engine/core/log.h"
#include "engine/core/paths.h"
#include "engine/core/time.h"
#include "engine/data/atomic_file.h"

namespace engine {

namespace {

std::string Join(const std::vector<std::string>& parts, const char* sep) {
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) out += (i ? sep : "") + parts[i];
  return out;
}

std::string Describe(const char* what, const std::vector<std::string>& labels, MergeMode mode) {
  return std::string(what) + " " + Join(labels, "+") + (mode == MergeMode::Union ? " (union)" : " (intersection)");
}

// Three locations starting with Office_01 give "download Office_01 and 2 more", which keeps the
// log line short however long the list is.
std::string Describe(const char* what, const std::vector<ContentLocation>& locations) {
  // The first by name: a failure's own error names the one that failed.
  constexpr size_t kNamed = 1;
  std::vector<std::string> names;
  for (size_t i = 0; i < locations.size() && i < kNamed; ++i) names.push_back(locations[i].address);
  std::string text = std::string(what) + " " + Join(names, ", ");
  if (locations.size() > kNamed) text += " and " + std::to_string(locations.size() - kNamed) + " more";
  return text;
}

// `base` + "/" + the file with every byte outside the unreserved set percent-encoded.
std::string UrlOf(const std::string& base, const std::string& file) {
  static const char* hex = "0123456789ABCDEF";
  std::string out = base;
  if (out.empty() || out.back() != '/') out += '/';
  // Unsigned, because a negative char would be invalid for isalnum and would index outside the hex
  // table. A space (0x20) becomes "%20": 0x20 >> 4 is 2 and 0x20 & 15 is 0. Slashes stay, so
  // folders in the file name remain path segments.
  for (unsigned char c : file) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~' || c == '/') {
      out += char(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

}  // namespace

ContentSystem::ContentSystem()
    : engine_(&Engine::get()), contentFolder_(Paths::contentFolder()), source_(std::make_unique<NextFrameContentSource>()) {
  // Without a data folder cacheFolder_ stays empty, and the code below takes that to mean there is
  // no cache: CachePath returns nothing and FetchOne fails.
  if (!Paths::dataFolder().empty()) cacheFolder_ = Paths::dataFolder() / kCacheFolder;
  // Remote locations come over the engine's web requests while the device has a network.
  fetcher_ = std::make_unique<WebContentFetcher>();
  networkAvailable = [] { return Device::reachability() != NetworkReachability::NotReachable; };
}

ContentSystem::~ContentSystem() = default;

const ContentCatalog& ContentSystem::catalog() {
  if (catalogRead_) return *catalog_;
  // Set before reading, so a missing or unreadable catalog is reported once and not tried again.
  // The two cases differ afterwards: a missing file leaves a valid empty catalog, in which a
  // search simply finds nothing, while an unreadable one sets catalogBroken_ and makes requests
  // fail.
  catalogRead_ = true;
  catalog_.emplace();
  const std::filesystem::path path = contentFolder_ / kCatalogFile;
  const std::string display = path.generic_string();
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    Debug::LogWarning("No content catalog at " + display + "; no content can be located");
    return *catalog_;
  }
  std::string error;
  std::optional<std::string> text = ReadWholeFile(path, &error);
  std::optional<ContentCatalog> parsed;
  if (text) parsed = ContentCatalog::Parse(*text, display, &error);
  if (!parsed) {
    Debug::LogError("Content catalog not read: " + error);
    catalogBroken_ = true;
    return *catalog_;
  }
  catalog_ = std::move(parsed);
  return *catalog_;
}

bool ContentSystem::CheckCatalog(const std::shared_ptr<ContentOperation>& op) {
  // Called for its side effect: the first call reads the file, and catalogBroken_ means nothing
  // before that.
  catalog();
  if (!catalogBroken_) return true;
  op->Fail("the content catalog could not be read");
  return false;
}

// ---- documents ----

ContentTargets ContentSystem::Targets(SceneObject* parent, bool scene) {
  // Made on first use, and not while quitting, since OnQuit has dropped or will drop the template
  // scene. After that both template fields of the targets are null.
  if (!templates_ && !engine_->isQuitting()) {
    templates_ = std::make_unique<Scene>(*engine_);
    templateHolder_ = templates_->CreateInactiveObject("Templates");
  }
  ContentTargets t;
  // Null for documents loaded by address: those get only the template scene and its inactive
  // holder to build into, not the running scene.
  t.scene = scene ? &engine_->scene() : nullptr;
  t.parent = parent;
  t.templateScene = templates_.get();
  t.templateHolder = templates_ ? templateHolder_ : nullptr;
  t.settings = &engine_->settings();
  // References inside a document come back to this object while the document is being built, so
  // loading can nest.
  t.resolver = this;
  return t;
}

// Takes ownership of the built assets before waking anything, so assets_ already lists them when
// their own code first runs. The raw pointers stay good because moving the owner does not move the
// asset.
void ContentSystem::Adopt(BuiltContent& built) {
  std::vector<Asset*> raw;
  for (auto& a : built.assets) {
    raw.push_back(a.get());
    assets_.push_back(std::move(a));
  }
  ContentDocument::Wake(raw, built.roots);
}

bool ContentSystem::LoadFile(std::string_view file, SceneObject* parent, bool scene, std::vector<SceneObject*>* roots) {
  const std::string display = (contentFolder_ / std::string(file)).generic_string();
  std::optional<std::filesystem::path> path = ResolveInside(contentFolder_, file, "content file");
  if (!path) return false;
  std::string error;
  std::optional<std::string> text = ReadWholeFile(*path, &error);
  if (!text) {
    Debug::LogError("Content file not loaded: " + error);
    return false;
  }
  // Both callers build into the running scene, hence the fixed true; the `scene` parameter only
  // decides whether the file may hold registries.
  ContentTargets t = Targets(parent, true);
  t.allowRegistries = scene;
  std::optional<BuiltContent> built = ContentDocument::BuildTaking(std::move(*text), display, t, error);
  if (!built) {
    Debug::LogError(error);
    return false;
  }
  // Appended, so whatever the caller's vector already held is kept. It is filled before Adopt
  // wakes the objects.
  if (roots)
    for (const auto& [o, active] : built->roots) roots->push_back(o);
  Adopt(*built);
  return true;
}

bool ContentSystem::LoadScene(std::string_view file) { return LoadFile(file, nullptr, true, nullptr); }

bool ContentSystem::LoadObjects(std::string_view file, SceneObject* parent, std::vector<SceneObject*>* roots) {
  return LoadFile(file, parent, false, roots);
}

const ContentLocation* ContentSystem::LocationOf(std::string_view address, std::string* entry, std::string& error) {
  // "office#desk" splits into key "office" and entry "desk". Without a '#' the whole address is
  // the key and the entry is empty, which leaves the choice to the location's own entry.
  const size_t hash = address.find('#');
  const std::string_view key = address.substr(0, hash);
  if (entry) *entry = hash == std::string_view::npos ? std::string() : std::string(address.substr(hash + 1));
  const ContentCatalog& c = catalog();
  if (catalogBroken_) {
    error = "the content catalog could not be read";
    return nullptr;
  }
  const ContentLocation* loc = c.Find(key);
  if (!loc) error = "no location \"" + Debug::Excerpt(key) + "\" in the catalog";
  return loc;
}

Object* ContentSystem::ResolveAddress(std::string_view address, std::string& error) {
  return Resolve(address, error, true);
}

// Finds an object using only what is on the device; it never starts a download, so callers that
// need one go through MakeAvailable first. `referenced` is true when another document asks, which
// changes how a failed build is reported.
Object* ContentSystem::Resolve(std::string_view address, std::string& error, bool referenced) {
  std::string entry;
  const ContentLocation* loc = LocationOf(address, &entry, error);
  if (!loc) return nullptr;
  if (!IsAvailable(*loc)) {
    error = "not downloaded";
    return nullptr;
  }
  Document* doc = LoadLocationDocument(*loc, error, referenced);
  if (!doc) return nullptr;
  // An entry named in the address wins over the one the catalog gives.
  return Entry(*doc, entry.empty() ? loc->entry : entry, loc->address, error);
}

bool ContentSystem::LoadLocation(const ContentLocation& location, Object** entry, std::string& error) {
  if (entry) *entry = nullptr;
  if (!IsAvailable(location)) {
    error = "not downloaded";
    return false;
  }
  Document* doc = LoadLocationDocument(location, error, false);
  if (!doc) return false;
  // A document with several entries and none named counts as loaded, with *entry left null. An
  // empty document does not pass here and fails in Entry.
  if (location.entry.empty() && doc->entries.size() > 1) return true;
  Object* found = Entry(*doc, location.entry, location.address, error);
  if (entry) *entry = found;
  return found != nullptr;
}

Object* ContentSystem::Find(std::string_view address) {
  std::string error;
  Object* o = Resolve(address, error, false);
  if (!o) Debug::LogError("No content at address \"" + Debug::Excerpt(address) + "\": " + error);
  return o;
}

ContentSystem::Document* ContentSystem::LoadLocationDocument(const ContentLocation& location, std::string& error,
                                                             bool referenced) {
  // The prefix keeps a remote and a local file of the same name apart.
  const std::string key = (location.remote ? "cache:" : "content:") + location.file;
  auto it = documents_.find(key);
  if (it != documents_.end()) {
    // An entry still marked as loading means this call came from inside its own build: a.json
    // refers to b.json, which refers to a.json again. Failing here ends what would be endless
    // recursion.
    if (!it->second.loading) return &it->second;
    error = "its document " + location.file + " refers back to itself through other documents";
    return nullptr;
  }
  std::optional<std::string> text = ReadLocationFile(location, error);
  if (!text) return nullptr;
  // Entered before the build starts, so that a reference leading back to this document finds it
  // and is refused above.
  documents_.emplace(key, Document{});
  const std::string display = ((location.remote ? cacheFolder_ : contentFolder_) / location.file).generic_string();
  std::optional<BuiltContent> built =
      ContentDocument::BuildTaking(std::move(*text), display, Targets(nullptr, false), error);
  if (!built) {
    // Without this the unfinished entry would stay, and each later attempt would be mistaken for a
    // circular reference.
    documents_.erase(key);
    if (referenced) {
      // Its own line: quoted inside the error of the document that refers to it, one line would
      // name two places at once and run long.
      Debug::LogError(error);
      error = "its document " + location.file + " did not load (the line before says why)";
    }
    return nullptr;
  }
  Document& doc = documents_.at(key);  // references stay valid while other documents load
  doc.entries = std::move(built->entries);
  // The address an asset gets is one that finds it again: "office" when it is the only entry,
  // "office#desk" when the document holds several.
  for (const auto& [name, o] : doc.entries)
    if (auto* asset = dynamic_cast<Asset*>(o))
      asset->SetAddress(doc.entries.size() == 1 ? location.address : location.address + "#" + name);
  // Cleared before Adopt, so a lookup of this document made while its objects wake gets the
  // finished entries and not the circular reference error.
  doc.loading = false;
  Adopt(*built);
  return &doc;
}

Object* ContentSystem::Entry(const Document& doc, const std::string& name, const std::string& address,
                             std::string& error) {
  // No name is needed only when there is exactly one entry to choose. Otherwise the error tells an
  // empty document from an ambiguous one.
  if (name.empty()) {
    if (doc.entries.size() == 1) return doc.entries.front().second;
    error = doc.entries.empty() ? "the document of " + address + " holds no assets or templates"
                                : "the document of " + address + " holds " + std::to_string(doc.entries.size()) +
                                      " entries; name one as \"" + address + "#name\"";
    return nullptr;
  }
  for (const auto& [n, o] : doc.entries)
    if (n == name) return o;
  error = "no entry \"" + name + "\" in the document of " + address;
  return nullptr;
}

std::optional<std::filesystem::path> ContentSystem::CachePath(const ContentLocation& location) const {
  if (cacheFolder_.empty()) return std::nullopt;
  return ResolveInside(cacheFolder_, location.file, "content cache");
}

// Returns what is wrong, or an empty string when the bytes match. The size goes first because it
// is cheap and saves hashing a truncated file; a location without a hash is checked by size alone.
std::string ContentSystem::CheckBytes(const ContentLocation& location, std::string_view bytes) const {
  if (int64_t(bytes.size()) != location.size)
    return "it has " + std::to_string(bytes.size()) + " bytes, the catalog says " + std::to_string(location.size);
  if (!location.hash.empty() && Sha256Hex(bytes) != location.hash) return "its hash does not match the catalog";
  return {};
}

// Local files are read as they are; cached ones are checked against the catalog on each read,
// since they may have changed on disk after the download.
std::optional<std::string> ContentSystem::ReadLocationFile(const ContentLocation& location, std::string& error) {
  if (!location.remote) {
    std::optional<std::filesystem::path> path = ResolveInside(contentFolder_, location.file, "content file");
    if (!path) {
      error = "its file name was refused";
      return std::nullopt;
    }
    return ReadWholeFile(*path, &error);
  }
  std::optional<std::filesystem::path> path = CachePath(location);
  if (!path) {
    error = cacheFolder_.empty() ? "no data folder for the content cache" : "its file name was refused";
    return std::nullopt;
  }
  std::optional<std::string> text = ReadWholeFile(*path, &error);
  if (!text) {
    error = "not downloaded";
    return std::nullopt;
  }
  const std::string bad = CheckBytes(location, *text);
  if (!bad.empty()) {
    std::error_code ec;
    // IsAvailable compares only sizes, so a damaged copy of the right length would count as
    // present and never be fetched again. Removing it lets the next request download it.
    std::filesystem::remove(*path, ec);
    error = "the cached copy was damaged (" + bad + ") and is removed; download it again";
    return std::nullopt;
  }
  return text;
}

// A cheap test that reads no content. Local files count as available even if they turn out to be
// missing, which then shows up when they are read; for remote ones the hash is left to
// ReadLocationFile.
bool ContentSystem::IsAvailable(const ContentLocation& location) const {
  if (!location.remote) return true;
  std::optional<std::filesystem::path> path = CachePath(location);
  if (!path) return false;
  std::error_code ec;
  const auto size = std::filesystem::file_size(*path, ec);
  return !ec && int64_t(size) == location.size;
}

std::optional<std::string> ContentSystem::LoadTextResource(std::string_view path) {
  const std::string name = "resources/" + std::string(path);
  // Checked before the loop so that a path such as "../x" never reaches the file system test.
  if (IsPlainRelativePath(name))
    for (const char* ext : {"", ".txt", ".xml", ".json"}) {
      std::error_code ec;
      // "intro" is tried as resources/intro, then intro.txt, intro.xml and intro.json. The first
      // that exists settles it: if that one cannot be read, the search stops instead of falling
      // through to another extension.
      if (!std::filesystem::is_regular_file(contentFolder_ / (name + ext), ec)) continue;
      std::optional<std::filesystem::path> full = ResolveInside(contentFolder_, name + ext, "text resource");
      std::string error;
      std::optional<std::string> text = full ? ReadWholeFile(*full, &error) : std::nullopt;
      if (text) return text;
      break;
    }
  Debug::LogWarning("No text resource \"" + Debug::Excerpt(path) + "\"");
  return std::nullopt;
}

std::vector<Asset*> ContentSystem::assets() const {
  std::vector<Asset*> out;
  for (const auto& a : assets_) out.push_back(a.get());
  return out;
}

// ---- requests ----

template <class Op>
std::shared_ptr<Op> ContentSystem::Submit(std::string description,
                                          std::function<void(ContentSystem&, const std::shared_ptr<Op>&)> work) {
  auto op = std::make_shared<Op>(std::move(description));
  // The operation is handed to its work as an argument and not captured, because an operation
  // whose own work held it would keep itself alive if it never ran. `this` is captured bare, so
  // the system must outlive the requests it submits.
  op->SetWork([this, work = std::move(work)](const std::shared_ptr<ContentOperation>& self) {
    work(*this, std::static_pointer_cast<Op>(self));
  });
  source_->Submit(op);
  return op;
}

std::shared_ptr<InitializeOperation> ContentSystem::Initialize() {
  return Submit<InitializeOperation>("initialize", [](ContentSystem& self, const std::shared_ptr<InitializeOperation>& op) {
    if (self.CheckCatalog(op)) op->Succeed();
  });
}

std::shared_ptr<LocateOperation> ContentSystem::Locate(std::vector<std::string> labels, MergeMode mode) {
  const std::string what = Describe("locate", labels, mode);
  return Submit<LocateOperation>(what, [labels = std::move(labels), mode](ContentSystem& self,
                                                                         const std::shared_ptr<LocateOperation>& op) {
    if (!self.CheckCatalog(op)) return;
    // Finding nothing is a success with an empty result; only an unreadable catalog fails the
    // request.
    op->SetResult(self.catalog().Locate(labels, mode));
    op->Succeed();
  });
}

std::shared_ptr<InstantiateOperation> ContentSystem::Instantiate(const ContentLocation& location, SceneObject* parent) {
  return Instantiate(location.address + (location.entry.empty() ? "" : "#" + location.entry), parent);
}

std::shared_ptr<InstantiateOperation> ContentSystem::Instantiate(std::string_view address, SceneObject* parent) {
  // The parent may be destroyed before the work runs. By then a null Ref could mean either "gone"
  // or "none was given", so hadParent records which; without it the copy would land at the top of
  // the scene.
  const Ref<SceneObject> parentRef(parent);
  const bool hadParent = parent != nullptr;
  return Submit<InstantiateOperation>(
      "instantiate " + std::string(address),
      [address = std::string(address), parentRef, hadParent](ContentSystem& self,
                                                             const std::shared_ptr<InstantiateOperation>& op) {
        std::string error;
        // Only the location is needed to download the file, so the entry part is ignored here;
        // Resolve splits the same address again to pick the entry.
        const ContentLocation* loc = self.LocationOf(address, nullptr, error);
        if (!loc) return op->Fail(error);
        self.MakeAvailable({*loc}, [&self, op, address, parentRef, hadParent](const std::string& err) {
          if (!err.empty()) return op->Fail(err);
          if (hadParent && !parentRef) return op->Fail("its parent was destroyed");
          std::string why;
          auto* tmpl = dynamic_cast<SceneObject*>(self.Resolve(address, why, false));
          // An empty `why` means that Resolve did find an object but it was not a scene object.
          if (!tmpl) return op->Fail(why.empty() ? address + " is a data asset, not a template" : why);
          SceneObject* copy = self.engine_->scene().Instantiate(*tmpl, parentRef.get());
          // Drops instances destroyed by other means, so the list does not grow with each
          // instantiation.
          std::erase_if(self.instances_, [](const Ref<SceneObject>& r) { return !r; });
          self.instances_.emplace_back(copy);
          op->SetResult(copy);
          op->Succeed();
        });
      });
}

std::shared_ptr<LoadAssetOperation> ContentSystem::LoadAsset(std::string_view address) {
  return Submit<LoadAssetOperation>(
      "load " + std::string(address),
      [address = std::string(address)](ContentSystem& self, const std::shared_ptr<LoadAssetOperation>& op) {
        std::string error;
        const ContentLocation* loc = self.LocationOf(address, nullptr, error);
        if (!loc) return op->Fail(error);
        self.MakeAvailable({*loc}, [&self, op, address](const std::string& err) {
          if (!err.empty()) return op->Fail(err);
          std::string why;
          Object* o = self.Resolve(address, why, false);
          auto* asset = dynamic_cast<Asset*>(o);
          // A non-null `o` was found but has the wrong type; otherwise `why` holds the reason from
          // Resolve.
          if (!asset) return op->Fail(o ? address + " is a template, not a data asset" : why);
          op->SetResult(asset);
          op->Succeed();
        });
      });
}

// Lists each remote file still to be fetched once, dependencies included: if two locations both
// need the same undownloaded one, it appears a single time, so sizes summed over the list are not
// counted twice. Only the first unknown dependency is reported, and the list is still returned, so
// callers must look at the error first.
std::vector<ContentLocation> ContentSystem::Missing(const std::vector<ContentLocation>& locations, std::string* error) {
  std::vector<ContentLocation> out;
  std::vector<std::string> seen;
  for (const ContentLocation& l : locations) {
    std::vector<std::string> unknown;
    for (const ContentLocation* d : catalog().WithDependencies(l, &unknown)) {
      if (!d->remote || IsAvailable(*d) || std::find(seen.begin(), seen.end(), d->address) != seen.end()) continue;
      seen.push_back(d->address);
      out.push_back(*d);
    }
    if (!unknown.empty() && error && error->empty())
      *error = "unknown dependency \"" + unknown.front() + "\" of " + l.address;
  }
  return out;
}

std::shared_ptr<DownloadSizeOperation> ContentSystem::GetDownloadSize(std::vector<ContentLocation> locations) {
  const std::string what = Describe("download size of", locations);
  return Submit<DownloadSizeOperation>(
      what, [locations = std::move(locations)](ContentSystem& self, const std::shared_ptr<DownloadSizeOperation>& op) {
        if (!self.CheckCatalog(op)) return;
        std::string error;
        int64_t bytes = 0;
        for (const ContentLocation& l : self.Missing(locations, &error)) bytes += l.size;
        // With an unknown dependency the sum would be too small, so the request fails instead of
        // reporting it.
        if (!error.empty()) return op->Fail(error);
        op->SetResult(bytes);
        op->Succeed();
      });
}

std::shared_ptr<DownloadSizeOperation> ContentSystem::GetDownloadSize(std::vector<std::string> labels, MergeMode mode) {
  // The labels are looked up right away, in the caller's frame. If the catalog is unreadable this
  // passes on an empty list, and the operation fails later in CheckCatalog.
  return GetDownloadSize(catalog().Locate(labels, mode));
}

std::shared_ptr<DownloadOperation> ContentSystem::Download(std::vector<ContentLocation> locations) {
  const std::string what = Describe("download", locations);
  return Submit<DownloadOperation>(
      what, [locations = std::move(locations)](ContentSystem& self, const std::shared_ptr<DownloadOperation>& op) {
        if (!self.CheckCatalog(op)) return;
        std::string error;
        // Shared, because the queue has to live on across frames, after this function has
        // returned.
        auto missing = std::make_shared<std::vector<ContentLocation>>(self.Missing(locations, &error));
        if (!error.empty()) return op->Fail(error);
        int64_t total = 0;
        for (const ContentLocation& l : *missing) total += l.size;
        op->SetBytes(0, total);
        // Raised before FetchNext, which calls its callback before returning when nothing is
        // missing. It blocks ClearCache for the whole download, including the moments between two
        // files when fetches_ may be empty.
        ++self.downloadsRunning_;
        auto done = std::make_shared<int64_t>(0);
        self.FetchNext(
            missing, 0,
            [&self, op](const std::string& err) {
              // Lowered before the operation ends, so its completion callbacks no longer see this
              // download as running.
              --self.downloadsRunning_;
              if (err.empty())
                op->Succeed();
              else
                op->Fail(err);
            },
            [op, done, total](const ContentLocation& l) {
              *done += l.size;
              // Progress moves by whole files: with sizes 100 and 300 it goes from 0 to 0.25 after
              // the first, then to 1.
              op->SetBytes(*done, total);
            });
      });
}

std::shared_ptr<DownloadOperation> ContentSystem::Download(std::vector<std::string> labels, MergeMode mode) {
  return Download(catalog().Locate(labels, mode));
}

bool ContentSystem::ReleaseInstance(SceneObject* instance) {
  if (!instance) return false;
  // Only objects made by Instantiate are in this list; any other object is left alone and gives
  // false.
  auto it = std::find_if(instances_.begin(), instances_.end(), [&](const Ref<SceneObject>& r) { return r.get() == instance; });
  if (it == instances_.end()) return false;
  instances_.erase(it);
  engine_->scene().Destroy(instance);
  return true;
}

bool ContentSystem::ClearCache() {
  // fetches_ also covers files being fetched for Instantiate and LoadAsset, which
  // downloadsRunning_ does not count.
  if (downloadsRunning_ > 0 || !fetches_.empty()) return false;
  if (cacheFolder_.empty()) return true;
  std::error_code ec;
  // Only files go. Documents already built stay in documents_, but Resolve refuses a remote one
  // until its file is back in the cache.
  std::filesystem::remove_all(cacheFolder_, ec);
  if (ec) {
    Debug::LogError("Content cache " + cacheFolder_.string() + " not cleared: " + ec.message());
    return false;
  }
  return true;
}

// ---- fetching remote files ----

void ContentSystem::MakeAvailable(std::vector<ContentLocation> locations, std::function<void(const std::string&)> done,
                                  std::function<void(const ContentLocation&)> each) {
  std::string error;
  auto missing = std::make_shared<std::vector<ContentLocation>>(Missing(locations, &error));
  if (!error.empty()) return done(error);
  // When nothing is missing, `done` runs before this call returns, so callers cannot count on a
  // later frame.
  FetchNext(std::move(missing), 0, std::move(done), std::move(each));
}

void ContentSystem::FetchNext(std::shared_ptr<std::vector<ContentLocation>> queue, size_t index,
                              std::function<void(const std::string&)> done,
                              std::function<void(const ContentLocation&)> each) {
  // The end of the queue, also reached at once when it is empty. An empty error text means
  // success.
  if (index >= queue->size()) return done({});
  const ContentLocation& loc = (*queue)[index];
  // The capture of `queue` keeps `loc` and the remaining entries alive until the answer comes. The
  // first error ends the chain, but files fetched before it stay in the cache.
  FetchOne(loc, [this, queue, index, done, each](const std::string& err) {
    if (!err.empty()) return done(err);
    if (each) each((*queue)[index]);
    FetchNext(queue, index + 1, done, each);
  });
}

void ContentSystem::FetchOne(const ContentLocation& location, std::function<void(const std::string&)> done) {
  // Asked again because another request may have fetched the file since the queue was made.
  if (IsAvailable(location)) return done({});
  if (cacheFolder_.empty()) return done("no data folder for the content cache");
  if (!networkAvailable()) return done("no network to download " + location.address);
  // Requests for a file already on its way join that fetch, so one transfer answers them all.
  if (auto it = fetches_.find(location.file); it != fetches_.end()) {
    it->second.waiters.push_back(std::move(done));
    return;
  }
  Fetch& f = fetches_[location.file];
  f.location = location;
  f.waiters.push_back(std::move(done));
  // OnPoll copies from a folder only in a later frame than this one.
  f.frame = Time::frameCount();
  const ContentRemote& remote = catalog().remote();
  if (!remote.url.empty()) {
    // Ended through FinishFetch so that the entry just added is removed and its waiters are told;
    // a plain return would leave them waiting.
    if (!fetcher_) return FinishFetch(location.file, {}, "no web fetcher for " + remote.url);
    // Keeps OnPoll from treating this entry as a folder copy. It is set before Get, whose callback
    // ends the fetch.
    f.inFlight = true;
    // A body longer than the catalog says is refused anyway: stop it once it passes that.
    fetcher_->Get(UrlOf(remote.url, location.file), size_t(location.size),
                  [this, file = location.file](std::string body, std::string error) {
                    FinishFetch(file, std::move(body), std::move(error));
                  });
  } else if (remote.folder.empty()) {
    FinishFetch(location.file, {}, "the catalog names no remote location");
  }
  // A folder copy happens in the next frame's poll.
}

void ContentSystem::FinishFetch(const std::string& file, std::string body, std::string error) {
  auto it = fetches_.find(file);
  if (it == fetches_.end()) return;
  // Removed before the waiters run, since one of them may ask for the same file again; it would
  // otherwise join a finished fetch and never be answered.
  Fetch f = std::move(it->second);
  fetches_.erase(it);
  // Checked before anything is written, so a body that does not match the catalog never enters the
  // cache.
  if (error.empty()) error = CheckBytes(f.location, body);
  if (error.empty()) {
    std::optional<std::filesystem::path> path = CachePath(f.location);
    if (!path)
      error = "its file name was refused";
    else
      WriteFileAtomically(*path, body, &error);
  }
  if (!error.empty()) error = "download of " + f.location.address + " failed: " + error;
  for (auto& w : f.waiters) w(error);
}

void ContentSystem::OnPoll() {
  const uint64_t now = Time::frameCount();
  // Collected first because FinishFetch erases from fetches_ and its waiters may add to it, which
  // would upset a loop over the map.
  std::vector<std::pair<uint64_t, std::string>> due;
  for (const auto& [file, f] : fetches_)
    if (!f.inFlight && f.frame < now) due.emplace_back(f.frame, file);
  // Oldest frame first, then by file name, so the order does not depend on how the map is
  // arranged.
  std::sort(due.begin(), due.end());
  // Made only when something is due: an idle frame allocates nothing.
  const std::filesystem::path folder = due.empty() ? std::filesystem::path() : contentFolder_ / catalog().remote().folder;
  for (const auto& [frame, file] : due) {
    std::string error;
    std::optional<std::string> body;
    if (std::optional<std::filesystem::path> src = ResolveInside(folder, file, "remote content"))
      body = ReadWholeFile(*src, &error);
    else
      error = "its file name was refused";
    FinishFetch(file, body.value_or(std::string()), body ? std::string() : error);
  }
  if (fetcher_) fetcher_->Poll();
  // Last, so a folder fetch begun here carries this frame's number and waits for the next poll:
  // requested in frame 10, started in 11, copied in 12. Each further file in a queue takes one
  // more frame.
  source_->Poll();
}

void ContentSystem::OnQuit() {
  // Assets are disabled while documents and templates still exist, so their OnDisable can still
  // use them.
  for (const auto& a : assets_) Guarded(a.get(), "OnDisable", [&] { a->OnDisable(); });
  // Entries are bare pointers that may lead into the template scene, so they are dropped before it
  // is destroyed.
  documents_.clear();
  instances_.clear();
  templates_.reset();
  templateHolder_ = nullptr;
}

}  // namespace engine
