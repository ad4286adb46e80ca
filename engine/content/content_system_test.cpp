/*
 * Runs the content system the way a game does: a test writes content files and a catalog, makes
 * requests, steps frames, then looks at the operations, the holder's children, the cache folder
 * and the log. Two writers set up a built-in and a remote catalog, and a second folder, a scripted
 * web transport or a hand-answered fetcher plays the remote side. The catalog is read on first use
 * and kept, so files must be in place before the first request, and a test that swaps the catalog
 * later restarts the engine. Requests end on a later frame, so results are read only after
 * stepping, unless the test itself completes the request.
 */
#include "engine/content/content_system.h"

#include <gtest/gtest.h>

#include "engine/content/content_test_types.h"
#include "engine/content/sha256.h"
#include "engine/platform/scripted_web_transport.h"
#include "engine/platform/web_request.h"

namespace engine::content_test {
namespace {

namespace fs = std::filesystem;

// The position is not zero on purpose: an instance whose local placement was reset would show up
// as (0, 0, 0) instead of (1, 0, 0).
constexpr const char* kRoom = R"({"templates": [
  {"name": "Room", "position": [1, 0, 0], "components": [{"type": "Probe", "fields": {"label": "room"}}]}
]})";
// It holds a single entry, so the bare address "items" is enough to name the Coin; a document of
// several entries needs "items#Coin".
constexpr const char* kSystemItems = R"({"assets": [{"type": "Item", "name": "Coin", "fields": {"price": 5}}]})";

// Waits for a locate and an instantiate in a routine, as level loading does.
class Loader : public Component {
 public:
  // Every line carries the frame it was written on, so a test can compare both the order and the
  // timing of the waits.
  std::vector<std::string> log;
  // The parameters are taken by value because the coroutine is still suspended after the caller's
  // statement ends; a reference to the temporary label list would dangle by then.
  Routine Fill(std::vector<std::string> labels, Ref<SceneObject> holder) {
    auto located = ContentSystem::Get().Locate(labels, MergeMode::Intersection);
    co_await located;
    log.push_back(std::string("located ") + OperationStatusName(located->status()) + " at frame " +
                  std::to_string(Time::frameCount()));
    // The instances are made one after another, each awaited before the next is asked for, so
    // every location costs at least one more frame.
    for (const ContentLocation& l : located->result()) {
      auto made = ContentSystem::Get().Instantiate(l, holder.get());
      co_await made;
      log.push_back(std::string("made ") + (made->result() ? made->result()->name() : "nothing") + " at frame " +
                    std::to_string(Time::frameCount()));
    }
  }
};

class ContentSystemTest : public ContentFixture {
 protected:
  // Both rooms carry the label "Room" and each has one of its own, so "Room" alone finds two
  // locations and "Room" with "Office_01" intersected finds one. Tests also index the locations in
  // this order: 0 and 1 are the rooms, 2 is the items.
  void WriteBuiltIn() {
    folder.Write("catalog.json", R"({"locations": [
      {"address": "Office_01/Room", "labels": ["Room", "Office_01"], "file": "rooms/office_01.json"},
      {"address": "Office_02/Room", "labels": ["Room", "Office_02"], "file": "rooms/office_02.json"},
      {"address": "items", "labels": ["Items"], "file": "items.json"}
    ]})");
    folder.Write("rooms/office_01.json", kRoom);
    folder.Write("rooms/office_02.json", kRoom);
    folder.Write("items.json", kSystemItems);
  }

  // Two remote levels in a remote folder, the second depending on a shared remote file.
  void WriteRemote(bool goodHash = true) {
    // Sizes and hashes in the catalog are computed from the very strings written to the remote
    // folder, so they agree unless goodHash is false. In that case only the hash of "shared" is
    // wrong while its size stays right. Office_03 names "shared" as a dependency, so using the
    // level needs both files.
    const std::string shared = kSystemItems;
    const std::string level = kRoom;
    remote.Write("levels/shared.json", shared);
    remote.Write("levels/office_03.json", level);
    folder.Write("catalog.json", R"({"remote": {"folder": ")" + remote.path().string() + R"("}, "locations": [
      {"address": "Office_03/Room", "labels": ["Room", "Office_03"], "file": "levels/office_03.json", "remote": true,
       "size": )" + std::to_string(level.size()) + R"(, "hash": ")" + Sha256Hex(level) + R"(", "dependencies": ["shared"]},
      {"address": "shared", "labels": ["Shared"], "file": "levels/shared.json", "remote": true,
       "size": )" + std::to_string(shared.size()) + R"(, "hash": ")" + (goodHash ? Sha256Hex(shared) : std::string(64, '0')) +
                                         R"("}
    ]})");
  }

  // Searches from the newest line back, so it gives the latest error even when others came
  // earlier, and an empty text when there is none.
  std::string LastError() const {
    for (auto it = log.lines().rbegin(); it != log.lines().rend(); ++it)
      if (it->level == LogLevel::Error) return it->text;
    return {};
  }

  // Only the catalog's "remote" entry points here. Files reach the content system by being copied
  // from this folder into the cache.
  testing::TempFolder remote;
};

TEST_F(ContentSystemTest, RequestsCompleteOnALaterFrameAndRoutinesWaitForThem) {
  WriteBuiltIn();
  SceneObject* holder = Create("Holder");
  auto* loader = CreateWith<Loader>("Loader");
  // Stepping once before the routine starts fixes the frame numbers that are compared below.
  Step();  // frame 1
  loader->StartRoutine(loader->Fill({"Room", "Office_01"}, holder));
  EXPECT_TRUE(loader->log.empty());
  RunFrames(3);
  // The locate is asked for in frame 1 and ends in frame 2. The routine then resumes and asks for
  // the instance in that same frame 2, which ends in frame 3.
  EXPECT_EQ(loader->log, (std::vector<std::string>{"located Succeeded at frame 2", "made Room(Clone) at frame 3"}));
  ASSERT_EQ(holder->transform().childCount(), 1);
  SceneObject* room = &holder->transform().GetChild(0)->gameObject();
  EXPECT_EQ(room->transform().localPosition(), Vector3(1, 0, 0));  // local placement kept
  EXPECT_EQ(room->GetComponent<Probe>()->label, "room");
  EXPECT_TRUE(room->activeInHierarchy());
}

TEST_F(ContentSystemTest, ReleasingAnInstanceDestroysItAtTheEndOfTheFrame) {
  WriteBuiltIn();
  SceneObject* holder = Create("Holder");
  auto op = content().Instantiate("Office_02/Room", holder);
  Step();
  ASSERT_TRUE(op->succeeded());
  Ref<SceneObject> made = op->result();
  SceneObject* stranger = Create("Stranger", holder);
  // The stranger sits under the same parent as the instance, so being tracked by Instantiate
  // decides the answer, not the place in the scene.
  EXPECT_FALSE(content().ReleaseInstance(stranger));
  EXPECT_TRUE(content().ReleaseInstance(made.get()));
  EXPECT_TRUE(made);  // still there until the frame ends
  Step();
  EXPECT_FALSE(made);
  EXPECT_FALSE(content().ReleaseInstance(made.get()));
  // The child that is left is the stranger; the refused release did not touch it.
  EXPECT_EQ(holder->transform().childCount(), 1);
}

TEST_F(ContentSystemTest, ABrokenLocationFileFailsItsRequestAndLoadsNothing) {
  WriteBuiltIn();
  folder.Write("rooms/office_02.json", R"({"templates": [{"name": "Room", "components": [{"type": "Probe",
    "fields": {"speed": "fast"}}]}]})");
  SceneObject* holder = Create("Holder");
  // Both requests are made in the same frame, so this also shows that one failing does not take
  // the other with it.
  auto broken = content().Instantiate("Office_02/Room", holder);
  auto fine = content().Instantiate("Office_01/Room", holder);
  Step();
  ASSERT_EQ(broken->status(), OperationStatus::Failed);
  // The text gives the file, then the path to the faulty value inside it, counted from zero: first
  // template, first component, its field "speed".
  EXPECT_EQ(broken->error(), Shown("rooms/office_02.json") + ": /templates/0/components/0/fields/speed: expected float, got string");
  EXPECT_TRUE(fine->succeeded());
  EXPECT_EQ(holder->transform().childCount(), 1);
}

// A location loaded at once, as a content check does: its entry, the whole of a document of several
// entries when it names none, and the reason when it cannot be had.
TEST_F(ContentSystemTest, ALocationLoadsAtOnceWithItsEntryOrSaysWhyNot) {
  WriteBuiltIn();
  // With two entries the bare address "items" no longer names one of them, which is the case where
  // loading succeeds and the entry is null.
  folder.Write("items.json", R"({"assets": [{"type": "Item", "name": "Coin", "fields": {"price": 5}},
    {"type": "Item", "name": "Gem", "fields": {"price": 50}}]})");
  folder.Write("rooms/office_02.json", R"({"templates": [{"name": "Room", "components": [{"type": "Probe",
    "fields": {"speed": "fast"}}]}]})");
  // This refers into the catalog of the current run. After the restart below the catalog is asked
  // for again rather than reached through this reference.
  const auto& locations = content().catalog().locations();
  ASSERT_EQ(locations.size(), 3u);
  Object* entry = nullptr;
  std::string error;
  ASSERT_TRUE(content().LoadLocation(locations[0], &entry, error)) << error;
  ASSERT_NE(dynamic_cast<SceneObject*>(entry), nullptr);
  EXPECT_EQ(entry->name(), "Room");
  EXPECT_TRUE(content().LoadLocation(locations[2], &entry, error)) << error;  // two entries, none named
  EXPECT_EQ(entry, nullptr);
  // The document was loaded whole, so its entries can be had by name even though the location
  // itself gave none.
  EXPECT_NE(content().Find("items#Gem"), nullptr);
  EXPECT_FALSE(content().LoadLocation(locations[1], &entry, error));
  EXPECT_EQ(error, Shown("rooms/office_02.json") + ": /templates/0/components/0/fields/speed: expected float, got string");

  // This overwrites catalog.json, but the catalog in use was already read; the restart is what
  // brings the remote one in.
  WriteRemote();
  RestartEngine();
  // LoadLocation answers at once and starts no download, so a remote file that is not in the cache
  // is a plain failure.
  EXPECT_FALSE(content().LoadLocation(content().catalog().locations()[0], &entry, error));
  EXPECT_EQ(error, "not downloaded");
}

TEST_F(ContentSystemTest, AReferencedDocumentThatDoesNotLoadGetsALineOfItsOwn) {
  WriteBuiltIn();
  folder.Write("items.json", R"({"assets": [{"type": "Item", "name": "Coin", "fields": {"price": "five"}}]})");
  folder.Write("shop.json", R"({"objects": [{"name": "Shop", "components": [{"type": "Probe",
    "fields": {"item": {"address": "items"}}}]}]})");
  EXPECT_FALSE(content().LoadObjects("shop.json"));
  std::vector<std::string> errors;
  for (const LogLine& line : log.lines())
    if (line.level == LogLevel::Error) errors.push_back(line.text);
  // The order matters: the referenced document logs first, and the text for the referring one
  // points back to "the line before".
  EXPECT_EQ(errors, (std::vector<std::string>{
                        Shown("items.json") + ": /assets/0/fields/price: expected int, got string",
                        Shown("shop.json") + ": /objects/0/components/0/fields/item: address \"items\": its document "
                                             "items.json did not load (the line before says why)",
                    }));
  // One field that cannot be resolved rejects the whole document, so not even the object holding
  // it enters the scene.
  EXPECT_EQ(scene().Find("Shop"), nullptr);
}

// Files are read whole and given up to the reader: a file that is not JSON, or not a content
// document, is reported as its text would be, by itself and when an address leads to it.
TEST_F(ContentSystemTest, BrokenFilesAreReportedWithTheReadersWords) {
  WriteBuiltIn();
  folder.Write("shop.json", R"({"objects": [{"name": "Shop", "components": [{"type": "Probe",
    "fields": {"item": {"address": "items"}}}]}]})");
  // The first text stops before its closing brackets, the second puts "price" directly on the
  // asset instead of inside "fields", and the third is an array where an object is expected.
  const std::string cases[] = {
      R"({"assets": [{"type": "Item", "name": "Coin"})",
      "{\"assets\": [\n  {\"type\": \"Item\", \"name\": \"Coin\", \"price\": 5}\n]}",
      "[1, 2]",
      "",
  };
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    folder.Write("items.json", text);
    std::string expected;
    ContentTargets targets;
    // The expected text is taken from the reader itself, given the same shown file name, so
    // rewording a reader's message does not break this test.
    ASSERT_FALSE(ContentDocument::Build(text, Shown("items.json"), targets, expected));
    log.Clear();
    EXPECT_FALSE(content().LoadObjects("items.json"));
    EXPECT_EQ(LastError(), expected);
    // The restart drops what the direct load left behind, so the second half meets the broken file
    // through the address alone.
    RestartEngine();
    log.Clear();
    EXPECT_FALSE(content().LoadObjects("shop.json"));
    std::vector<std::string> errors;
    for (const LogLine& line : log.lines())
      if (line.level == LogLevel::Error) errors.push_back(line.text);
    // This is an assertion that stops the test, because the next line indexes into the list.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], expected);
    RestartEngine();
  }
}

TEST_F(ContentSystemTest, AssetsLoadOncePerRunAndHearDisableAtQuit) {
  WriteBuiltIn();
  auto a = content().LoadAsset("items");
  auto b = content().LoadAsset("items#Coin");
  auto wrong = content().LoadAsset("Office_01/Room");
  auto missing = content().LoadAsset("nothing");
  Step();
  ASSERT_TRUE(a->succeeded());
  // Both addresses lead to the same entry of a document that is loaded once, so the two operations
  // hand out the same pointer rather than two copies.
  EXPECT_EQ(a->result(), b->result());
  EXPECT_EQ(a->ResultAs<Item>()->price, 5);
  EXPECT_EQ(a->result()->address(), "items");
  EXPECT_EQ(wrong->error(), "Office_01/Room is a template, not a data asset");
  EXPECT_EQ(missing->status(), OperationStatus::Failed);
  EXPECT_EQ(content().Find<Item>("items"), a->result());
  // Two requests and a Find reached the asset, yet it was enabled once. The list is static, so it
  // outlives the restart and can show the disable as well.
  EXPECT_EQ(Item::events, std::vector<std::string>{"enable Coin"});
  RestartEngine();
  EXPECT_EQ(Item::events, (std::vector<std::string>{"enable Coin", "disable Coin"}));
}

TEST_F(ContentSystemTest, TheScriptedSourceCompletesDelaysOrFailsRequestsOneByOne) {
  WriteBuiltIn();
  // The source must be in place before the first request, since it decides when the requests go
  // ahead.
  auto& source = content().InstallSource<ScriptedContentSource>();
  SceneObject* holder = Create("Holder");
  auto first = content().Locate({"Room"}, MergeMode::Union);
  auto second = content().Instantiate("Office_01/Room", holder);
  auto third = content().GetDownloadSize({"Room"}, MergeMode::Union);
  ASSERT_EQ(source.pendingCount(), 3u);
  EXPECT_EQ(source.pending(1).description(), "instantiate Office_01/Room");
  RunFrames(5);  // held
  EXPECT_FALSE(first->isDone());
  // Failing a request also takes it off the pending list. The size query moves from index 2 to
  // index 1, which is why the next call completes index 1 again.
  source.Fail(1, "offline");
  EXPECT_EQ(second->status(), OperationStatus::Failed);
  EXPECT_EQ(second->error(), "offline");
  EXPECT_EQ(LastError(), "Content request failed: instantiate Office_01/Room: offline");
  source.Complete(1);  // the size query
  EXPECT_TRUE(third->succeeded());
  // Both rooms are built in, so there is nothing left to download.
  EXPECT_EQ(third->result(), 0);
  EXPECT_FALSE(first->isDone());
  source.CompleteAll();
  EXPECT_EQ(first->result().size(), 2u);
  EXPECT_EQ(holder->transform().childCount(), 0);
  EXPECT_STREQ(OperationStatusName(third->status()), "Succeeded");
}

TEST_F(ContentSystemTest, ARemoteLocationFailsWithoutNetworkAndLoadsWhenItReturns) {
  WriteRemote();
  bool online = false;
  // The flag is captured by reference, so flipping it later changes the answer without setting the
  // function again.
  content().networkAvailable = [&] { return online; };
  SceneObject* holder = Create("Holder");
  auto size = content().GetDownloadSize({"Office_03"}, MergeMode::Union);
  auto offline = content().Instantiate("Office_03/Room", holder);
  Step();
  // The size needs no network: it is the sum of the catalog's sizes for the level and for the
  // "shared" file it depends on.
  EXPECT_EQ(size->result(), int64_t(std::string(kRoom).size() + std::string(kSystemItems).size()));
  ASSERT_EQ(offline->status(), OperationStatus::Failed);
  // The error names "shared" although the level was asked for, because the dependency is fetched
  // first.
  EXPECT_EQ(offline->error(), "no network to download shared");
  EXPECT_EQ(holder->transform().childCount(), 0);

  online = true;
  auto again = content().Instantiate("Office_03/Room", holder);
  RunFrames(4);
  ASSERT_TRUE(again->succeeded()) << again->error();
  EXPECT_EQ(holder->transform().childCount(), 1);
  EXPECT_TRUE(fs::exists(content().cacheFolder() / "levels/office_03.json"));
  EXPECT_TRUE(fs::exists(content().cacheFolder() / "levels/shared.json"));
  auto after = content().GetDownloadSize({"Office_03"}, MergeMode::Union);
  Step();
  EXPECT_EQ(after->result(), 0);
}

TEST_F(ContentSystemTest, DownloadsReportProgressAndLandInTheCache) {
  WriteRemote();
  auto op = content().Download({"Office_03"}, MergeMode::Union);
  const int64_t total = int64_t(std::string(kRoom).size() + std::string(kSystemItems).size());
  Step();  // started: the shared file is being copied
  EXPECT_EQ(op->totalBytes(), total);
  EXPECT_EQ(op->downloadedBytes(), 0);
  EXPECT_FALSE(content().ClearCache());  // in use
  Step();
  // One file arrives per step here, dependency first. The shared file now counts in full and the
  // level not at all, so progress lies strictly between 0 and 1.
  EXPECT_EQ(op->downloadedBytes(), int64_t(std::string(kSystemItems).size()));
  EXPECT_GT(op->progress(), 0.0f);
  EXPECT_LT(op->progress(), 1.0f);
  Step();
  ASSERT_TRUE(op->succeeded());
  EXPECT_EQ(op->downloadedBytes(), total);
  EXPECT_TRUE(content().IsAvailable(*content().catalog().Find("shared")));
  EXPECT_TRUE(content().ClearCache());
  EXPECT_FALSE(content().IsAvailable(*content().catalog().Find("shared")));
}

TEST_F(ContentSystemTest, DownloadsThatDoNotMatchTheCatalogAreRefused) {
  WriteRemote(false);  // the shared file's hash is wrong
  auto op = content().Download({"Shared"}, MergeMode::Union);
  RunFrames(3);
  ASSERT_EQ(op->status(), OperationStatus::Failed);
  EXPECT_EQ(op->error(), "download of shared failed: its hash does not match the catalog");
  // The bytes are compared with the catalog before they enter the cache, so a refused download
  // leaves no file there.
  EXPECT_FALSE(fs::exists(content().cacheFolder() / "levels/shared.json"));

  remote.Write("levels/office_03.json", "{}");  // not the size the catalog gives
  auto level = content().Download({content().catalog().locations()[0]});
  RunFrames(3);
  EXPECT_EQ(level->status(), OperationStatus::Failed);
}

TEST_F(ContentSystemTest, ADamagedCachedCopyIsDroppedBeforeUse) {
  WriteRemote();
  auto op = content().Download({"Shared"}, MergeMode::Union);
  RunFrames(3);
  ASSERT_TRUE(op->succeeded());
  const fs::path cached = content().cacheFolder() / "levels/shared.json";
  std::string bytes = kSystemItems;
  // This turns "assets" into "assXts". With the length unchanged the size still matches, so only
  // the hash can tell the copy is damaged.
  bytes[5] = 'X';  // same size, other bytes
  // The cached path is made relative because the folder helper takes paths below its own root.
  data.Write(fs::relative(cached, data.path()), bytes);
  EXPECT_EQ(content().Find("shared"), nullptr);
  EXPECT_NE(LastError().find("the cached copy was damaged (its hash does not match the catalog)"), std::string::npos);
  // Dropping the file makes the location count as not on the device, so a later request can
  // download it again.
  EXPECT_FALSE(fs::exists(cached));
}

TEST_F(ContentSystemTest, PathsFromTheCatalogNeverLeaveTheirFolders) {
  folder.Write("catalog.json", R"({"locations": [
    {"address": "evil", "labels": ["Room"], "file": "../../etc/passwd"},
    {"address": "absolute", "labels": ["Room"], "file": "/etc/passwd"}
  ]})");
  auto located = content().Locate({"Room"}, MergeMode::Union);
  auto made = content().Instantiate("evil");
  Step();
  EXPECT_TRUE(located->succeeded());
  // A refused location is left out of the catalog rather than breaking it, so the locate succeeds
  // with an empty list and asking for the address finds nothing.
  EXPECT_TRUE(located->result().empty());
  EXPECT_EQ(made->error(), "no location \"evil\" in the catalog");
  EXPECT_EQ(log.CountContaining("location refused", LogLevel::Error), 2);
  // This path climbs out of "resources/" to where catalog.json lies, so the refusal holds even
  // inside the content folder.
  EXPECT_FALSE(content().LoadTextResource("../catalog"));
}

TEST_F(ContentSystemTest, ABrokenCatalogFailsEveryRequest) {
  folder.Write("catalog.json", R"({"locations": [)");
  auto init = content().Initialize();
  auto located = content().Locate({"Room"}, MergeMode::Union);
  Step();
  EXPECT_EQ(init->status(), OperationStatus::Failed);
  EXPECT_EQ(located->error(), "the content catalog could not be read");
  // Two requests failed but the line appears once: the catalog is read a single time and its
  // broken state is remembered.
  EXPECT_EQ(log.CountContaining("Content catalog not read: " + Shown("catalog.json") + ": parse error"), 1);
}

// A web fetcher that answers when the test says.
class FakeFetcher : public ContentFetcher {
 public:
  std::vector<std::string> urls;
  std::vector<size_t> caps;
  // The callbacks are kept in the order of the requests and take the body first, then the error
  // text.
  std::vector<std::function<void(std::string, std::string)>> waiting;
  // Returns without calling `done`, so the operation that asked stays open until the test calls
  // the stored callback.
  void Get(const std::string& url, size_t maxBytes, std::function<void(std::string, std::string)> done) override {
    urls.push_back(url);
    caps.push_back(maxBytes);
    waiting.push_back(std::move(done));
  }
};

TEST_F(ContentSystemTest, AWebRemoteGoesThroughTheFetcher) {
  const std::string body = kSystemItems;
  // The file name contains a space, which must be escaped as %20 in the address that is requested.
  folder.Write("catalog.json", R"({"remote": {"url": "https://cdn.example/er"}, "locations": [
    {"address": "shared", "file": "levels/shared items.json", "remote": true, "size": )" +
                                   std::to_string(body.size()) + R"(, "hash": ")" + Sha256Hex(body) + "\"}]}");
  // By default remote files come over the engine's web requests (a scripted transport here).
  auto& web = static_cast<ScriptedWebTransport&>(WebSystem::get().transport());
  web.Respond("https://cdn.example/er/levels/shared%20items.json", body);
  auto viaWeb = content().LoadAsset("shared");
  RunFrames(3);
  ASSERT_TRUE(viaWeb->succeeded()) << viaWeb->error();
  EXPECT_EQ(web.requested(), std::vector<std::string>{"https://cdn.example/er/levels/shared%20items.json"});
  // With the cached copy gone, the next load of the same address has to go through the newly set
  // fetcher.
  content().ClearCache();

  auto fetcher = std::make_unique<FakeFetcher>();
  // Ownership moves to the content system on the next line; this pointer stays usable only while
  // that fetcher is installed.
  FakeFetcher* f = fetcher.get();
  content().SetFetcher(std::move(fetcher));
  auto op = content().LoadAsset("shared");
  Step();
  ASSERT_EQ(f->urls, std::vector<std::string>{"https://cdn.example/er/levels/shared%20items.json"});
  EXPECT_EQ(f->caps, std::vector<size_t>{body.size()});  // the catalog's size caps the transfer
  EXPECT_FALSE(op->isDone());
  // Answering finishes the whole chain inside this call, from size and hash check to loading, so
  // the operation is done without another step.
  f->waiting[0](body, "");
  ASSERT_TRUE(op->succeeded()) << op->error();
  EXPECT_EQ(op->ResultAs<Item>()->name(), "Coin");
}

TEST_F(ContentSystemTest, TextResourcesResolveWithoutTheirExtension) {
  folder.Write("resources/Localization/English.xml", "<root/>");
  // The text comes back unchanged and at once, with no frame to wait for; a path that matches no
  // file gives an empty optional and one log line.
  EXPECT_EQ(content().LoadTextResource("Localization/English"), "<root/>");
  EXPECT_FALSE(content().LoadTextResource("Localization/Klingon"));
  EXPECT_EQ(log.Count("No text resource \"Localization/Klingon\""), 1);
}

}  // namespace
}  // namespace engine::content_test
