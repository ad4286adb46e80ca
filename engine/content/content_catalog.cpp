/*
 * Turns the catalog's JSON text into a list of locations and answers lookups by address, label and
 * dependency. Parse converts and checks each entry by itself, so a bad entry is logged and left
 * out while the others stay; a fault in the document's own structure gives no catalog. The lookups
 * scan the list in file order. Find returns a pointer into that list, which must not outlive the
 * catalog, while Locate returns copies.
 */
#include "engine/content/content_catalog.h"

#include <algorithm>
#include <cctype>
#include <unordered_set>

#include "engine/content/content_path.h"
#include "engine/core/log.h"
#include "engine/core/registration.h"
#include "engine/data/json_value.h"

namespace engine {

// These names are the keys an entry may have in the file: Parse converts strictly, so a key not
// registered here gets the location refused.
ENGINE_REGISTER_TYPE(ContentLocation) {
  t.Field("address", &ContentLocation::address);
  t.Field("labels", &ContentLocation::labels);
  t.Field("file", &ContentLocation::file);
  t.Field("size", &ContentLocation::size);
  t.Field("remote", &ContentLocation::remote);
  t.Field("hash", &ContentLocation::hash);
  t.Field("entry", &ContentLocation::entry);
  t.Field("dependencies", &ContentLocation::dependencies);
}

ENGINE_REGISTER_TYPE(ContentRemote) {
  t.Field("folder", &ContentRemote::folder);
  t.Field("url", &ContentRemote::url);
}

std::string ContentLocation::ToString() const { return address + " (" + file + ")"; }

bool ContentLocation::HasLabel(std::string_view label) const {
  return std::find(labels.begin(), labels.end(), label) != labels.end();
}

namespace {

// Why a location cannot be used, or empty.
std::string Check(ContentLocation& loc) {
  // The rules are tried in order and the first one broken is reported. A size the file leaves out
  // is still 0 here, which passes for a built-in location but not for a remote one.
  if (loc.address.empty()) return "no address";
  if (loc.file.empty()) return "no file";
  if (!IsPlainRelativePath(loc.file)) return "file \"" + Debug::Excerpt(loc.file) + "\" is not a plain relative path inside its folder";
  if (loc.size < 0) return "negative size";
  if (loc.remote && loc.size == 0) return "a remote location needs its size";
  // Downloaded over plain HTTP, a file of the right size could be anything: its hash says it is
  // the one the catalog means.
  if (loc.remote && loc.hash.empty()) return "a remote location needs its hash";
  if (!loc.hash.empty()) {
    // Lower-cases the hash in the location itself, which is why it is taken by non-const
    // reference: the stored form is the same whichever case the file uses. A SHA-256 digest has 32
    // bytes, hence 64 digits.
    std::transform(loc.hash.begin(), loc.hash.end(), loc.hash.begin(), [](char c) { return char(std::tolower(c)); });
    if (loc.hash.size() != 64 || !std::all_of(loc.hash.begin(), loc.hash.end(), [](char c) { return std::isxdigit(c); }))
      return "hash is not 64 hex digits";
  }
  return {};
}

}  // namespace

std::optional<ContentCatalog> ContentCatalog::Parse(std::string_view text, const std::string& fileName,
                                                    std::string* error) {
  auto fail = [&](const std::string& why) -> std::optional<ContentCatalog> {
    if (error) *error = fileName + ": " + why;
    return std::nullopt;
  };
  std::string parseError;
  std::optional<Value> doc = ParseJson(text, &parseError);
  if (!doc) return fail(parseError);
  if (doc->kind() != Value::Kind::Record) return fail("expected a catalog object");
  ConvertContext strict;
  strict.strictFields = true;
  ContentCatalog catalog;
  // Every top-level key is looked at before any location is read, so an unknown key or a bad
  // remote fails the whole catalog before a location can be logged.
  for (const auto& [key, v] : doc->AsRecord()) {
    if (key == "remote") {
      if (auto err = FromValue(v, catalog.remote_, strict)) return fail("/remote" + err->path + ": " + err->message);
      if (!catalog.remote_.folder.empty() && !catalog.remote_.url.empty()) return fail("/remote: give a folder or a url, not both");
    } else if (key != "locations") {
      return fail("/" + Debug::Excerpt(key, 40) + ": unknown key");
    }
  }
  const Value* locations = doc->Find("locations");
  // A catalog without locations is valid and empty.
  if (!locations) return catalog;
  if (locations->kind() != Value::Kind::Array) return fail("/locations: expected an array");
  std::unordered_set<std::string> seen;
  for (size_t i = 0; i < locations->AsArray().size(); ++i) {
    const std::string where = fileName + ": /locations/" + std::to_string(i);
    ContentLocation loc;
    std::string why;
    if (auto err = FromValue(locations->AsArray()[i], loc, strict))
      why = err->ToString();
    else
      why = Check(loc);
    // An address is noted only once its entry has passed the other checks. If the first "x" has a
    // bad file and the second is good, the second is kept; of two good ones the first stays.
    if (why.empty() && !seen.insert(loc.address).second) why = "address \"" + Debug::Excerpt(loc.address) + "\" is listed twice";
    if (!why.empty()) {
      Debug::LogError(where + ": " + why + "; location refused");
      continue;
    }
    catalog.locations_.push_back(std::move(loc));
  }
  return catalog;
}

const ContentLocation* ContentCatalog::Find(std::string_view address) const {
  for (const ContentLocation& l : locations_)
    if (l.address == address) return &l;
  return nullptr;
}

std::vector<ContentLocation> ContentCatalog::Locate(const std::vector<std::string>& labels, MergeMode mode) const {
  std::vector<ContentLocation> out;
  // Without this, all_of over no labels would be true and an intersection would return the whole
  // catalog.
  if (labels.empty()) return out;
  for (const ContentLocation& l : locations_) {
    const bool match =
        mode == MergeMode::Intersection
            ? std::all_of(labels.begin(), labels.end(), [&](const std::string& x) { return l.HasLabel(x); })
            : std::any_of(labels.begin(), labels.end(), [&](const std::string& x) { return l.HasLabel(x); });
    if (match) out.push_back(l);
  }
  return out;
}

std::vector<const ContentLocation*> ContentCatalog::WithDependencies(const ContentLocation& location,
                                                                      std::vector<std::string>* missing) const {
  std::vector<const ContentLocation*> out;
  std::unordered_set<std::string> visited;
  auto visit = [&](auto&& self, const ContentLocation& l) -> void {
    // Marked before its dependencies are walked, so a cycle ends: if a needs b and b needs a, the
    // walk from a finds a already marked and gives b, a.
    if (!visited.insert(l.address).second) return;
    for (const std::string& dep : l.dependencies) {
      if (const ContentLocation* d = Find(dep))
        self(self, *d);
      else if (missing)
        missing->push_back(dep);
    }
    // Added after its dependencies, which puts them first. The starting location is the caller's
    // own object, so its pointer lasts as long as that object.
    out.push_back(&l);
  };
  visit(visit, location);
  return out;
}

}  // namespace engine
