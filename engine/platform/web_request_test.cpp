#include "engine/platform/web_request.h"

#include <filesystem>
#include <fstream>

#include "engine/core/registration.h"
#include "engine/platform/curl_web_transport.h"
#include "engine/platform/scripted_web_transport.h"
#include "engine/testing/engine_fixture.h"

namespace engine {
namespace {

// Waits for a request inside a routine and keeps what it saw.
class Fetcher : public Component {
 public:
  std::string text;
  WebRequest::Result result = WebRequest::Result::InProgress;
  uint64_t doneFrame = 0;
  Routine Fetch(std::string url) {
    auto request = WebRequest::Get(url);
    co_await request;
    text = request->text();
    result = request->result;
    doneFrame = Time::frameCount();
  }
};

class WebTest : public testing::EngineFixture {};

TEST_F(WebTest, FileRequestThroughLibcurlCompletesOnALaterFrame) {
  const auto path = std::filesystem::temp_directory_path() / ("web_test_" + std::to_string(reinterpret_cast<uintptr_t>(this)) + ".json");
  {
    std::ofstream out(path);
    out << R"({"rates":{"USD":1.1}})";
  }
  auto transport = std::make_unique<CurlWebTransport>();
  transport->allowFileUrls = true;
  WebSystem::get().SetTransport(std::move(transport));

  auto* f = Create("Fetcher")->AddComponent<Fetcher>();
  const uint64_t startFrame = Time::frameCount();
  f->StartRoutine(f->Fetch("file://" + path.string()));
  EXPECT_EQ(f->result, WebRequest::Result::InProgress);
  for (int i = 0; i < 100 && f->result == WebRequest::Result::InProgress; ++i) Step();
  EXPECT_EQ(f->result, WebRequest::Result::Success);
  EXPECT_EQ(f->text, R"({"rates":{"USD":1.1}})");
  EXPECT_GT(f->doneFrame, startFrame);

  // A missing file is a connection error.
  auto missing = WebRequest::Get("file://" + path.string() + ".none");
  for (int i = 0; i < 100 && !missing->isDone(); ++i) Step();
  EXPECT_TRUE(missing->isNetworkError());
  std::filesystem::remove(path);
}

TEST_F(WebTest, LibcurlRefusesOtherSchemes) {
  WebSystem::get().SetTransport(std::make_unique<CurlWebTransport>());
  for (const char* url : {"file:///etc/hostname", "gopher://127.0.0.1/", "dict://127.0.0.1/"}) {
    auto r = WebRequest::Get(url);
    for (int i = 0; i < 100 && !r->isDone(); ++i) Step();
    EXPECT_TRUE(r->isNetworkError()) << url;
    EXPECT_TRUE(r->data.empty()) << url;
  }
}

TEST_F(WebTest, ScriptedTransportAnswersInOrderWithErrors) {
  auto scripted = std::make_unique<ScriptedWebTransport>();
  ScriptedWebTransport* web = scripted.get();
  WebSystem::get().SetTransport(std::move(scripted));
  web->Respond("https://example.test/latest.json", "{}", 200, 2);
  web->Respond("https://example.test/missing", "not found", 404);
  web->FailConnection("https://example.test/probe");

  auto slow = WebRequest::Get("https://example.test/latest.json");
  auto missing = WebRequest::Get("https://example.test/missing");
  auto probe = WebRequest::Get("https://example.test/probe");
  auto never = WebRequest::Get("https://example.test/never");
  EXPECT_FALSE(missing->isDone());
  Step();
  EXPECT_TRUE(missing->isHttpError());
  EXPECT_EQ(missing->responseCode, 404);
  EXPECT_TRUE(probe->isNetworkError());
  EXPECT_FALSE(slow->isDone());
  Step();
  EXPECT_EQ(slow->result, WebRequest::Result::Success);
  EXPECT_EQ(slow->text(), "{}");
  EXPECT_FALSE(never->isDone());
  never->Abort();
  EXPECT_EQ(never->result, WebRequest::Result::Aborted);
  EXPECT_EQ(web->requested().size(), 4u);
}

}  // namespace
}  // namespace engine
