/*
 * Tests the catalog's parsing and lookups, the resolving of content paths inside a folder, and the
 * SHA-256 digests. Catalogs are written inline; the path tests build real files and symbolic links
 * in a temporary folder. Refusals are checked through the returned value and, in several tests,
 * through exact counts of log lines, so adding a refused case there means changing the expected
 * count too.
 */
#include "engine/content/content_catalog.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/content/content_path.h"
#include "engine/content/sha256.h"
#include "engine/testing/engine_fixture.h"
#include "engine/testing/temp_folder.h"

namespace engine {
namespace {

using ContentCatalogTest = testing::EngineFixture;

// "Office_02" and "Office02" are two different labels here, which the union case relies on. The
// remote entry carries a size and a hash because it would be refused without them.
constexpr const char* kCatalog = R"({"locations": [
  {"address": "Office_01/InteractableAssets", "labels": ["InteractableAssets", "Office_01"], "file": "a.json"},
  {"address": "Office_01/ZoomZoneAssets", "labels": ["ZoomZoneAssets", "Office_01"], "file": "b.json"},
  {"address": "Office_02/InteractableAssets", "labels": ["InteractableAssets", "Office_02"], "file": "c.json"},
  {"address": "Office02/Environment", "labels": ["Environment", "Office02"], "file": "d.json", "remote": true, "size": 10,
   "hash": "3a7bd3e2360a3d29eea436fcfb7e44c735d117c42d1c1835420b6b9942dd4f1b"}
]})";

// Keeps the order found, so comparing the result also checks the order of the locations.
std::vector<std::string> Addresses(const std::vector<ContentLocation>& found) {
  std::vector<std::string> out;
  for (const ContentLocation& l : found) out.push_back(l.address);
  return out;
}

TEST_F(ContentCatalogTest, LocatesByIntersectionAndUnionOfLabels) {
  auto catalog = ContentCatalog::Parse(kCatalog, "catalog.json");
  ASSERT_TRUE(catalog);
  struct Case {
    std::vector<std::string> labels;
    MergeMode mode;
    std::vector<std::string> found;
  };
  // The union with three labels comes back in catalog order: Office_02/InteractableAssets is first
  // although its label is asked for last, and the label no location has changes nothing. A label
  // given twice does not list a location twice, and an empty set finds nothing in either mode.
  const Case cases[] = {
      {{"InteractableAssets", "Office_01"}, MergeMode::Intersection, {"Office_01/InteractableAssets"}},
      {{"Office_01"}, MergeMode::Intersection, {"Office_01/InteractableAssets", "Office_01/ZoomZoneAssets"}},
      {{"ZoomZoneAssets", "Office_02"}, MergeMode::Intersection, {}},
      {{"Office02", "Office02_Office_02", "Office_02"}, MergeMode::Union,
       {"Office_02/InteractableAssets", "Office02/Environment"}},
      {{"Office_01", "Office_01"}, MergeMode::Union, {"Office_01/InteractableAssets", "Office_01/ZoomZoneAssets"}},
      {{}, MergeMode::Union, {}},
      {{}, MergeMode::Intersection, {}},
      {{"Unknown"}, MergeMode::Union, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Addresses(catalog->Locate(c.labels, c.mode)), c.found);
  const ContentLocation* env = catalog->Find("Office02/Environment");
  // Stops the test here on a null pointer, before the lines below follow it.
  ASSERT_NE(env, nullptr);
  EXPECT_TRUE(env->remote);
  EXPECT_EQ(env->size, 10);
  EXPECT_EQ(env->ToString(), "Office02/Environment (d.json)");
}

TEST_F(ContentCatalogTest, EntriesThatBreakTheRulesAreRefusedOneByOne) {
  // Each entry after the first breaks one rule. Places in the log count from 0, so remoteNoHash is
  // /locations/5 and the misspelt "lables" is in /locations/8.
  const char* text = R"({"locations": [
    {"address": "good", "file": "levels/good.json"},
    {"address": "escape", "file": "../../etc/passwd"},
    {"address": "absolute", "file": "/etc/passwd"},
    {"address": "inner", "file": "levels/../../x.json"},
    {"address": "remoteNoSize", "file": "r.json", "remote": true},
    {"address": "remoteNoHash", "file": "r.json", "remote": true, "size": 10},
    {"address": "badHash", "file": "h.json", "hash": "xyz"},
    {"address": "good", "file": "twice.json"},
    {"address": "typo", "file": "t.json", "lables": ["x"]},
    {"file": "noaddress.json"}
  ]})";
  auto catalog = ContentCatalog::Parse(text, "catalog.json");
  ASSERT_TRUE(catalog);
  // Of ten entries nine are refused, the second "good" among them because its address is taken;
  // the catalog itself is still returned.
  EXPECT_EQ(Addresses(catalog->locations()), std::vector<std::string>{"good"});
  EXPECT_EQ(log.CountContaining("location refused", LogLevel::Error), 9);
  EXPECT_EQ(log.Count("catalog.json: /locations/1: file \"../../etc/passwd\" is not a plain relative path inside its "
                      "folder; location refused"),
            1);
  EXPECT_EQ(log.Count("catalog.json: /locations/5: a remote location needs its hash; location refused"), 1);
  EXPECT_EQ(log.Count("catalog.json: /locations/8: /lables: unknown field of ContentLocation; location refused"), 1);

  std::string error;
  // From here on the text fails as a whole: no object at the top, both a folder and a url, JSON
  // cut short, and an unknown key.
  EXPECT_FALSE(ContentCatalog::Parse("[1]", "catalog.json", &error));
  EXPECT_EQ(error, "catalog.json: expected a catalog object");
  EXPECT_FALSE(ContentCatalog::Parse(R"({"remote": {"folder": "a", "url": "b"}})", "catalog.json", &error));
  EXPECT_FALSE(ContentCatalog::Parse(R"({"locations": [)", "catalog.json", &error));
  // An unknown key is quoted short, however long the file's key is.
  EXPECT_FALSE(ContentCatalog::Parse("{\"" + std::string(300, 'k') + "\": 1}", "catalog.json", &error));
  EXPECT_EQ(error, "catalog.json: /" + std::string(40, 'k') + "... (300 bytes): unknown key");
}

TEST_F(ContentCatalogTest, DependenciesComeFirstAndOnce) {
  // The walk from a goes to b, then to c, whose own need for a is already marked: c is added
  // first. Back in b, ghost is unknown and goes to missing, then b is added, and a comes last,
  // giving c, b, a.
  auto catalog = ContentCatalog::Parse(R"({"locations": [
    {"address": "a", "file": "a.json", "dependencies": ["b", "c"]},
    {"address": "b", "file": "b.json", "dependencies": ["c", "ghost"]},
    {"address": "c", "file": "c.json", "dependencies": ["a"]}
  ]})",
                                       "catalog.json");
  ASSERT_TRUE(catalog);
  std::vector<std::string> missing;
  std::vector<std::string> order;
  for (const ContentLocation* l : catalog->WithDependencies(*catalog->Find("a"), &missing)) order.push_back(l->address);
  EXPECT_EQ(order, (std::vector<std::string>{"c", "b", "a"}));
  EXPECT_EQ(missing, std::vector<std::string>{"ghost"});
}

TEST_F(ContentCatalogTest, PathsResolveInsideTheirFolderOnly) {
  testing::TempFolder root;
  root.Write("content/levels/a.json", "{}");
  root.Write("secret.txt", "no");
  // This link sits inside the content folder but leads to its parent, so a name through it can
  // reach secret.txt.
  std::filesystem::create_directory_symlink(root.path(), root.path() / "content/link");
  const auto content = root.path() / "content";
  EXPECT_EQ(ResolveInside(content, "levels/a.json", "content file"), content / "levels/a.json");
  EXPECT_TRUE(ResolveInside(content, "levels/new.json", "content file"));  // need not exist yet
  // Some of these would lead to a real file inside the folder, such as levels//a.json and
  // ./levels/a.json, and are refused all the same: the name itself has to be plain.
  const char* refused[] = {"../secret.txt", "/etc/passwd", "levels/../../secret.txt", "levels//a.json",
                           "./levels/a.json", "", "levels\\a.json", "link/secret.txt", "a\nb"};
  for (const char* name : refused) EXPECT_FALSE(ResolveInside(content, name, "content file")) << name;
  // One log line for each refused name. The count is taken before the refused call further down.
  EXPECT_EQ(log.CountContaining("Refused content file path", LogLevel::Error), int(std::size(refused)));
  // The name content2 begins with content, and the link leads to the folder above both. Comparing
  // the paths as plain text would take content2/x.json for a file inside content; whole segments
  // have to be compared.
  root.Write("content2/x.json", "{}");
  EXPECT_FALSE(ResolveInside(content, "link/content2/x.json", "content file"));
}

// Symbolic links under the folder decide by where they lead, at any segment of the name (a link
// to nothing counts as a name that does not exist yet); names that only pass through plain
// entries are taken as given, whether or not they exist, and the folder itself may be reached
// through a link or given relative to the working folder.
TEST_F(ContentCatalogTest, PathsThroughSymbolicLinksResolveByWhereTheyLead) {
  testing::TempFolder root;
  root.Write("content/levels/a.json", "{}");
  root.Write("secret.txt", "no");
  const auto content = root.path() / "content";
  namespace fs = std::filesystem;
  // A relative link target is read from the folder that holds the link: "levels" means
  // content/levels, and "../secret.txt" below leads out of content.
  fs::create_directory_symlink("levels", content / "inner");
  fs::create_symlink("levels/a.json", content / "alias.json");
  fs::create_symlink("../secret.txt", content / "out.txt");
  fs::create_symlink("../nowhere.json", content / "dangling.json");
  // Points at itself, so following it never arrives anywhere.
  fs::create_symlink("loop", content / "loop");
  // Leads from content/levels up to the root. What decides is where the whole name ends:
  // levels/up/secret.txt ends outside content, while levels/up/content/levels/a.json comes back in
  // and is taken.
  fs::create_directory_symlink(root.path(), content / "levels/up");
  fs::create_directory_symlink(content, root.path() / "content-link");
  struct Case {
    const char* name;
    bool taken;
  };
  const Case cases[] = {
      {"inner/a.json", true},      {"alias.json", true},          {"inner/new.json", true},
      {"levels/a.json/x", true},   {"levels/new/deeper.json", true}, {"out.txt", false},
      {"dangling.json", true},     {"loop", false},               {"levels/up/secret.txt", false},
      {"levels/up/content/levels/a.json", true},
  };
  for (const fs::path& folder : {content, root.path() / "content-link", fs::proximate(content)})
    for (const Case& c : cases) {
      const std::optional<fs::path> got = ResolveInside(folder, c.name, "content file");
      EXPECT_EQ(got.has_value(), c.taken) << folder << " " << c.name;
      // The path returned is the folder as given plus the name as given, with links left in:
      // inner/a.json stays inner/a.json and does not become levels/a.json.
      if (got) EXPECT_EQ(*got, folder / c.name);
    }
}

// The lengths exercise the padding, which adds at least 9 bytes to a message cut into 64-byte
// blocks. "abc" fits in one block; the 56-byte text needs 65 bytes and so takes two; a million
// bytes fill exactly 15625 blocks, and the padding gets a block of its own.
TEST_F(ContentCatalogTest, Sha256MatchesKnownDigests) {
  EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_EQ(Sha256Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
            "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1");
  EXPECT_EQ(Sha256Hex(std::string(1000000, 'a')), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

}  // namespace
}  // namespace engine
