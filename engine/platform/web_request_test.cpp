/*
 * Runs web requests through two transports: libcurl, against local files, a local HTTP server and
 * a port that never accepts, and a scripted one that needs no network. A test first hands its
 * transport to WebSystem, then creates requests, then steps frames, since requests finish while
 * frames pass and not inside the call that starts them. The checks read the result, error text and
 * data left on the request. The time-out and size tests run in real time, so their waits also
 * sleep between frames.
 */
#include "engine/platform/web_request.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/registration.h"
#include "engine/platform/curl_web_transport.h"
#include "engine/platform/scripted_web_transport.h"
#include "engine/testing/engine_fixture.h"
#include "engine/testing/local_http_server.h"

namespace engine {
namespace {

// Waits for a request inside a routine and keeps what it saw.
class Fetcher : public Component {
 public:
  std::string text;
  WebRequest::Result result = WebRequest::Result::InProgress;
  uint64_t doneFrame = 0;
  // The url is taken by value so that the coroutine frame holds its own copy while suspended, and
  // the local request handle lives there too. The fields are filled only after the wait ends, so
  // InProgress in result means that the routine has not resumed yet.
  Routine Fetch(std::string url) {
    auto request = WebRequest::Get(url);
    co_await request;
    text = request->text();
    result = request->result;
    doneFrame = Time::frameCount();
  }
};

class WebTest : public testing::EngineFixture {
 protected:
  // Steps frames, letting real time pass for the transfer, until the request is done or 20 s.
  void WaitFor(const WebRequest& request) {
    // The deadline keeps a request that never finishes from hanging the test; the caller's own
    // checks then fail on the unfinished request.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!request.isDone() && std::chrono::steady_clock::now() < deadline) {
      Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  // libcurl with time-outs short enough for a test.
  void QuickTimeOuts() {
    auto transport = std::make_unique<CurlWebTransport>();
    // These limits must run out well before WaitFor gives up, or the tests would look at requests
    // still in progress.
    transport->timeOuts = {1, 1, 1};
    WebSystem::get().SetTransport(std::move(transport));
  }
};

// A port on 127.0.0.1 that takes no connection: its queue of pending connections is full, so a
// new one waits in its handshake.
class UnansweredPort {
 public:
  UnansweredPort() {
    listen_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    // The port in the address is still 0, so the system picks a free one. getsockname then writes
    // the chosen port back into the address, which the fillers below connect to.
    bind(listen_, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    listen(listen_, 0);
    getsockname(listen_, reinterpret_cast<sockaddr*>(&address), &length);
    port = ntohs(address.sin_port);
    // Linux still queues a connection for a backlog of 0, so it takes more than one filler to fill
    // the queue. Nothing accepts them, and they stay open until the destructor, which keeps the
    // queue full.
    for (int i = 0; i < 3; ++i) {
      // A filler that finds the queue full would hang in a blocking connect, so the sockets are
      // non-blocking and the result of connect is not looked at.
      const int filler = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
      connect(filler, reinterpret_cast<sockaddr*>(&address), sizeof(address));
      fillers_.push_back(filler);
    }
    // The non-blocking connects go on after they return; the pause lets them take up the queue
    // before a test uses the port.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  ~UnansweredPort() {
    for (int fd : fillers_) close(fd);
    close(listen_);
  }
  int port = 0;

 private:
  int listen_ = -1;
  std::vector<int> fillers_;
};

TEST_F(WebTest, FileRequestThroughLibcurlCompletesOnALaterFrame) {
  const auto path = std::filesystem::temp_directory_path() / ("web_test_" + std::to_string(reinterpret_cast<uintptr_t>(this)) + ".json");
  {
    // The inner block closes the stream, which flushes the text to disk before libcurl reads the
    // file.
    std::ofstream out(path);
    out << R"({"rates":{"USD":1.1}})";
  }
  auto transport = std::make_unique<CurlWebTransport>();
  // File URLs have to be switched on; LibcurlRefusesOtherSchemes uses the transport without this
  // line and gets an error for one.
  transport->allowFileUrls = true;
  WebSystem::get().SetTransport(std::move(transport));

  auto* f = Create("Fetcher")->AddComponent<Fetcher>();
  const uint64_t startFrame = Time::frameCount();
  f->StartRoutine(f->Fetch("file://" + path.string()));
  // The routine has run up to its wait by now, and even a local file must not complete within that
  // same call.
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
  // The transport keeps its default settings here, so the file URL has to be refused just like the
  // other two schemes.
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
  // The raw pointer is taken before the move because WebSystem owns the transport afterwards,
  // while the test still has to script it and read its log.
  ScriptedWebTransport* web = scripted.get();
  WebSystem::get().SetTransport(std::move(scripted));
  // The last argument holds the answer back: with 2 it is there after the second Step, while the
  // answers without it arrive after the first.
  web->Respond("https://example.test/latest.json", "{}", 200, 2);
  web->Respond("https://example.test/missing", "not found", 404);
  web->FailConnection("https://example.test/probe");

  auto slow = WebRequest::Get("https://example.test/latest.json");
  auto missing = WebRequest::Get("https://example.test/missing");
  auto probe = WebRequest::Get("https://example.test/probe");
  // No answer is scripted for this URL, so the request stays open until it is aborted. It still
  // counts among the four in requested().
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

TEST_F(WebTest, AStalledServerOrConnectionFailsTheRequestAfterItsTimeOut) {
  testing::LocalHttpServer server;
  server.Serve("/stalled", {200, "the body never comes", 0, true});        // the header, then silence
  server.Serve("/slow", {200, std::string(100, 'x'), 10, true});           // a little, then silence
  QuickTimeOuts();
  UnansweredPort unanswered;
  struct Case {
    std::string url;
    std::vector<std::string> errors;  // any of them
  };
  const Case cases[] = {
      {server.Url("/stalled"), {"Operation too slow"}},
      {server.Url("/slow"), {"Operation too slow"}},
      // libcurl words a connection's time-out by which of its checks notices it first, and on a
      // busy machine either can.
      {"http://127.0.0.1:" + std::to_string(unanswered.port) + "/", {"Timeout was reached", "Connection timeout after"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    auto request = WebRequest::Get(c.url);
    WaitFor(*request);
    EXPECT_TRUE(request->isNetworkError());
    // The expected words are searched for inside the message, because libcurl adds its own figures
    // to them.
    EXPECT_TRUE(std::any_of(c.errors.begin(), c.errors.end(),
                            [&](const std::string& e) { return request->error.find(e) != std::string::npos; }))
        << request->error;
  }
  // A server that answers within the limits still does.
  server.Serve("/fine", {200, "fine"});
  auto fine = WebRequest::Get(server.Url("/fine"));
  WaitFor(*fine);
  EXPECT_EQ(fine->text(), "fine");
}

TEST_F(WebTest, AnAnswerLongerThanTheRequestAllowsIsAbortedOncePastIt) {
  testing::LocalHttpServer server;
  // 64 << 20 is 67,108,864 bytes, far beyond both the 3000-byte cap and what the sockets would
  // buffer.
  const std::string huge(64 << 20, 'x');
  server.Serve("/announced", {200, huge});
  testing::LocalHttpServer::Response unannounced{200, huge};
  // Without an announced length the transport can't tell from the header that the answer is too
  // long; it has to count the bytes as they arrive.
  unannounced.announceLength = false;
  server.Serve("/endless", unannounced);
  server.Serve("/exact", {200, std::string(3000, 'y')});
  QuickTimeOuts();
  for (const char* path : {"/announced", "/endless"}) {
    SCOPED_TRACE(path);
    auto request = WebRequest::Get(server.Url(path), 3000);
    WaitFor(*request);
    EXPECT_TRUE(request->isNetworkError());
    EXPECT_EQ(request->error, "the answer is longer than 3000 bytes");
    // The part that came in before the abort is dropped, so a caller never sees a cut-off answer
    // as data.
    EXPECT_TRUE(request->data.empty());
  }
  // Far less than the 128 MB offered crossed: what the sockets buffer before the abort.
  EXPECT_LT(server.bodyBytesSent(), size_t(16) << 20);
  // The cap is inclusive: 3000 bytes pass under a cap of 3000.
  auto exact = WebRequest::Get(server.Url("/exact"), 3000);
  WaitFor(*exact);
  EXPECT_EQ(exact->result, WebRequest::Result::Success);
  EXPECT_EQ(exact->data.size(), 3000u);

  // The scripted transport keeps to the cap as well.
  auto scripted = std::make_unique<ScriptedWebTransport>();
  scripted->Respond("https://example.test/big", std::string(10, 'z'));
  WebSystem::get().SetTransport(std::move(scripted));
  // Ten bytes against a cap of 9: a single byte too many is enough to fail the request.
  auto big = WebRequest::Get("https://example.test/big", 9);
  Step();
  EXPECT_EQ(big->error, "the answer is longer than 9 bytes");
}

}  // namespace
}  // namespace engine
