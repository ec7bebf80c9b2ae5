/*
 * Drives WebRequest transfers against an nginx peer, a loopback HTTP server and local files, then
 * checks the result, the error text, the body and the frame in which a transfer ended. A transfer
 * advances while a frame loop runs, so a test that sends sets up a loop first and runs its frames
 * until the request is done. The first group covers outcomes, settings, bodies and download
 * handlers, with one test of the line splitter alone. The second group notes the frame and phase
 * in which a request completes, for different start phases and input waits.
 */
#include "engine/Net/WebRequest.h"

#include "engine/Core/Testing.h"
#include "engine/Net/LocalFileRoots.h"
#include "engine/Net/NetTestPeers.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <optional>

using namespace engine;
using engine::nettest::LoopbackHttpServer;
using engine::nettest::NginxPeer;
using engine::nettest::TempDir;

namespace {

bool Finish(WebRequest& req) {
  return engine::testing::RunUntilReal([&] { return req.IsDone(); });
}

// Forgets the task and reads the outcome from the request, which is enough because a failed
// transfer sets Result() and does not throw.
WebRequestResult Transfer(WebRequest& req) {
  req.SendWebRequest().Forget();
  EXPECT_TRUE(Finish(req)) << req.Url();
  return req.Result();
}

// Each character takes three bytes, 15 in all, so a cut in the byte stream can fall inside one of
// them.
std::string Utf8Sample() { return "\xE3\x81\x93\xE3\x82\x93\xE3\x81\xAB\xE3\x81\xA1\xE3\x81\xAF"; }  // five kana

// Members go in reverse order of declaration: the nginx peer first, then the folder it serves,
// then the loop. A request is local to a test body, so it is gone before all three.
class WebRequestNginx : public ::testing::Test {
 protected:
  // The files are written before the peer starts on their folder. Where it cannot start, the skip
  // in SetUp also keeps the test body from running.
  void SetUp() override {
    std::string bin;
    for (int i = 0; i < 256; ++i) bin += static_cast<char>(i);
    content_.Write("bin.dat", bin);
    content_.Write("ja.txt", Utf8Sample());
    if (!nginx_.Start(content_.Path())) GTEST_SKIP() << nginx_.Problem();
  }
  engine::testing::TestLoop loop_;
  TempDir content_;
  NginxPeer nginx_;
};

TEST_F(WebRequestNginx, GetsBytesAndText) {
  WebRequest bin = WebRequest::Get(nginx_.Url("/bin.dat"));
  ASSERT_EQ(Transfer(bin), WebRequestResult::Success) << bin.Error();
  EXPECT_EQ(bin.ResponseCode(), 200);
  ASSERT_EQ(bin.Data().size(), 256u);
  for (int i = 0; i < 256; ++i) EXPECT_EQ(bin.Data()[i], i);
  EXPECT_EQ(bin.GetResponseHeader("content-length"), "256");
  EXPECT_FLOAT_EQ(bin.DownloadProgress(), 1.0f);

  WebRequest text = WebRequest::Get(nginx_.Url("/ja.txt"));
  ASSERT_EQ(Transfer(text), WebRequestResult::Success);
  EXPECT_EQ(text.Text(), Utf8Sample());
}

TEST_F(WebRequestNginx, HeadAnswersHeadersWithoutBody) {
  WebRequest head = WebRequest::Head(nginx_.Url("/bin.dat"));
  ASSERT_EQ(Transfer(head), WebRequestResult::Success);
  EXPECT_EQ(head.ResponseCode(), 200);
  EXPECT_EQ(head.GetResponseHeader("Content-Length"), "256");
  EXPECT_TRUE(head.Data().empty());
}

TEST_F(WebRequestNginx, RangeHeaderGetsTheFirstBytes) {
  WebRequest req = WebRequest::Get(nginx_.Url("/bin.dat"));
  // Both ends of a byte range count, so 0-3 asks for four bytes. The status becomes 206, which is
  // below 400 and therefore Success.
  req.SetRequestHeader("Range", "bytes=0-3");
  ASSERT_EQ(Transfer(req), WebRequestResult::Success);
  EXPECT_EQ(req.ResponseCode(), 206);
  EXPECT_EQ(req.Data(), (std::vector<uint8_t>{0, 1, 2, 3}));
}

TEST_F(WebRequestNginx, MissingFileIsAProtocolErrorWithItsStatus) {
  WebRequest req = WebRequest::Get(nginx_.Url("/missing.txt"));
  EXPECT_EQ(Transfer(req), WebRequestResult::ProtocolError);
  EXPECT_EQ(req.ResponseCode(), 404);
  EXPECT_FALSE(req.Error().empty());
}

TEST(WebRequest, ReadsFileAddressesLikeRemoteOnes) {
  engine::testing::TestLoop loop;
  TempDir dir;
  dir.Write("local.json", "{\"a\":1}");
  WebRequest req = WebRequest::Get("file://" + dir.Path() + "/local.json");
  ASSERT_EQ(Transfer(req), WebRequestResult::Success) << req.Error();
  EXPECT_EQ(req.Text(), "{\"a\":1}");
}

TEST(WebRequest, OnceRootsAreSetOnlyFilesUnderThemAreRead) {
  engine::testing::TestLoop loop;
  TempDir inside;
  TempDir outside;
  inside.Write("ok.json", "1");
  outside.Write("secret.txt", "2");
  // The link's own path lies under the root but its target does not, so a check on the path text
  // alone would let link/secret.txt through.
  std::filesystem::create_directory_symlink(outside.Path(), inside.Path() + "/link");
  // The roots are static state that outlives this test, so they are emptied again at its end. The
  // loop below uses EXPECT, which does not leave the function on a failure, and so the reset is
  // reached.
  LocalFileRoots::Set({inside.Path()});
  struct Case {
    std::string url;
    bool read;
  };
  // The refused addresses climb out with "..", plain and percent-encoded, follow the link, or name
  // a folder that merely begins like the root: for a root /tmp/a, /tmp/ax/ok.json shares the text
  // but not the folder. The climbing ones rely on both temporary folders having the same parent.
  const Case cases[] = {
      {"file://" + inside.Path() + "/ok.json", true},
      {"file://localhost" + inside.Path() + "/ok.json", true},
      {"file://" + outside.Path() + "/secret.txt", false},
      {"file://" + inside.Path() + "/../" + std::filesystem::path(outside.Path()).filename().string() + "/secret.txt",
       false},
      {"file://" + inside.Path() + "/%2e%2e/" + std::filesystem::path(outside.Path()).filename().string() +
           "/secret.txt",
       false},
      {"file://" + inside.Path() + "/link/secret.txt", false},
      {"file://" + inside.Path() + "x/ok.json", false},
      {"file:///etc/passwd", false},
  };
  for (const auto& c : cases) {
    WebRequest req = WebRequest::Get(c.url);
    const WebRequestResult result = Transfer(req);
    if (c.read) {
      EXPECT_EQ(result, WebRequestResult::Success) << c.url << ": " << req.Error();
    } else {
      EXPECT_EQ(result, WebRequestResult::ConnectionError) << c.url;
      // The text is checked too, because a missing file is also a connection error. The folder
      // ending in "x" is not created here, so the result alone could not tell a refusal from a
      // failed read.
      EXPECT_NE(req.Error().find("outside the app's folders"), std::string::npos) << c.url << ": " << req.Error();
    }
  }
  LocalFileRoots::Set({});
}

TEST(WebRequest, FailuresBeforeAnAnswerAreConnectionErrors) {
  engine::testing::TestLoop loop;
  TempDir dir;
  int closedPort = engine::nettest::FreeLoopbackPort();
  struct Case {
    std::string url;
    std::string errorPart;
  };
  // An empty errorPart is found at position 0 of any text, so for the closed port only the
  // non-empty check counts.
  const Case cases[] = {
      {"http://127.0.0.1:" + std::to_string(closedPort) + "/", ""},
      {"file://" + dir.Path() + "/missing.json", "Cannot read local file"},
      {"ftp://127.0.0.1/x", "Unsupported URL scheme \"ftp\""},
      {"gopher://127.0.0.1/x", "Unsupported URL scheme"},
      {"dict://127.0.0.1/x", "Unsupported URL scheme"},
  };
  for (const auto& c : cases) {
    WebRequest req = WebRequest::Get(c.url);
    EXPECT_EQ(Transfer(req), WebRequestResult::ConnectionError) << c.url;
    EXPECT_FALSE(req.Error().empty()) << c.url;
    EXPECT_NE(req.Error().find(c.errorPart), std::string::npos) << c.url << ": " << req.Error();
    EXPECT_FALSE(req.TimedOut()) << c.url;
  }
}

TEST(WebRequest, TimeOutEndsASlowTransferAsConnectionError) {
  engine::testing::TestLoop loop;
  LoopbackHttpServer server;
  WebRequest req = WebRequest::Get(server.Url("/slow"));
  // A fifth of a second for the whole transfer, shorter than the server takes to answer /slow.
  // TimedOut() tells this case from the other connection errors, for which the previous test
  // expects false.
  req.SetTimeout(0.2);
  EXPECT_EQ(Transfer(req), WebRequestResult::ConnectionError);
  EXPECT_NE(req.Error().find("timeout"), std::string::npos) << req.Error();
  EXPECT_TRUE(req.TimedOut());
}

TEST(WebRequest, AbortAndCancellationEndTheTransfer) {
  engine::testing::TestLoop loop;
  LoopbackHttpServer server;
  WebRequest aborted = WebRequest::Get(server.Url("/slow"));
  auto t1 = aborted.SendWebRequest();
  engine::testing::RunFrames(3);
  aborted.Abort();
  ASSERT_TRUE(t1.IsCompleted());
  EXPECT_EQ(t1.Result(), WebRequestResult::ConnectionError);
  EXPECT_EQ(aborted.Error(), "Request aborted");

  CancellationTokenSource cts;
  WebRequest canceled = WebRequest::Get(server.Url("/slow"));
  auto t2 = canceled.SendWebRequest(cts.Token());
  engine::testing::RunFrames(3);
  cts.Cancel();
  // A cancelled token ends the task as cancelled, where Abort() gives a normal ConnectionError
  // result. Both take effect within the call, as no frame is run before the checks.
  EXPECT_TRUE(t2.IsCanceled());
  EXPECT_TRUE(canceled.IsDone());
}

// A burst to one host goes over a few kept-alive connections, in line, and one taken
// out of the line while it waits ends like any other cancelled request.
TEST(WebRequest, ABurstToOneHostSharesAFewConnections) {
  engine::testing::TestLoop loop;
  LoopbackHttpServer server;
  std::vector<WebRequest> requests;
  for (int i = 0; i < 30; ++i) requests.push_back(WebRequest::Get(server.Url("/ok")));
  CancellationTokenSource cts;
  std::vector<Task<WebRequestResult>> sending;
  for (size_t i = 0; i < requests.size(); ++i) {
    sending.push_back(requests[i].SendWebRequest(i == 29 ? cts.Token() : CancellationToken::None()));
  }
  cts.Cancel();  // the last is still in line
  EXPECT_TRUE(sending.back().IsCanceled());
  ASSERT_TRUE(engine::testing::RunUntilReal([&] {
    return std::all_of(requests.begin(), requests.end(), [](const WebRequest& r) { return r.IsDone(); });
  }));
  // i + 1 < 30 stops at index 28 and leaves out the cancelled request, which counts as done above
  // but has no success to check.
  for (size_t i = 0; i + 1 < requests.size(); ++i) {
    EXPECT_EQ(requests[i].Result(), WebRequestResult::Success) << i << " " << requests[i].Error();
    EXPECT_EQ(requests[i].Text(), "ok");
  }
  EXPECT_LE(server.Connections(), 6);
}

// Answers that never end (streams, a stalled download) hold their places only a while:
// a host's next request is not kept waiting behind them.
TEST(WebRequest, LongTransfersDoNotKeepAHostsNextRequestWaiting) {
  engine::testing::TestLoop loop;
  LoopbackHttpServer server;
  std::vector<WebRequest> slow;
  // Eight is more than the six connections the previous test allows for one host, so the quick
  // request has to get past transfers that hold places.
  for (int i = 0; i < 8; ++i) slow.push_back(WebRequest::Get(server.Url("/slow")));
  std::vector<Task<WebRequestResult>> stalled;
  for (auto& r : slow) stalled.push_back(r.SendWebRequest());
  WebRequest quick = WebRequest::Get(server.Url("/ok"));
  ASSERT_EQ(Transfer(quick), WebRequestResult::Success) << quick.Error();
  // Shows that the quick answer came while all eight were still running, not because some of them
  // had ended.
  for (auto& r : slow) EXPECT_FALSE(r.IsDone());
  for (auto& r : slow) r.Abort();
}

// A shutdown's close ends what is under way as cancelled, while the caller is still
// whole, and every later request at once.
TEST(WebRequest, CloseAllCancelsTheTransfersUnderWayAndEveryLaterOne) {
  engine::testing::TestLoop loop;
  LoopbackHttpServer server;
  WebRequest slow = WebRequest::Get(server.Url("/slow"));
  auto running = slow.SendWebRequest();
  engine::testing::RunFrames(3);
  ASSERT_FALSE(running.IsCompleted());
  WebRequest::CloseAll();
  EXPECT_TRUE(running.IsCanceled());
  EXPECT_TRUE(slow.IsDone());
  WebRequest later = WebRequest::Get(server.Url("/slow"));
  EXPECT_TRUE(later.SendWebRequest().IsCanceled());
}

TEST(WebRequest, AnswerCutOffMidTransferIsAConnectionError) {
  engine::testing::TestLoop loop;
  LoopbackHttpServer server;
  WebRequest req = WebRequest::Get(server.Url("/cut"));
  EXPECT_EQ(Transfer(req), WebRequestResult::ConnectionError);
}

TEST(WebRequest, SendsEachBodyKind) {
  engine::testing::TestLoop loop;
  LoopbackHttpServer server;
  // expectStart must match the beginning of the echo: method, blank, content type, line feed, then
  // the body. expectPart may stand anywhere, and an empty one matches any text.
  struct Case {
    std::string name;
    std::function<WebRequest(std::string)> make;
    std::string expectStart;
    std::string expectPart;
  };
  const Case cases[] = {
      {"raw POST", [](std::string u) { return WebRequest::Post(u, "{\"x\":1}", "application/json"); },
       "POST application/json\n{\"x\":1}", ""},
      {"raw POST, default type", [](std::string u) { return WebRequest::Post(u, "abc"); },
       "POST application/octet-stream\nabc", ""},
      {"empty PUT", [](std::string u) { return WebRequest::Put(u, {}); }, "PUT application/octet-stream\n", ""},
      {"DELETE", [](std::string u) { return WebRequest::Delete(u); }, "DELETE \n", ""},
      {"form",
       [](std::string u) {
         WebRequest r(u, "POST");
         // The blank in the name becomes %20 and the & in the value %26, so that the value is not
         // read as the start of another field: "a b" with "1&2" goes out as a%20b=1%262. The
         // expected text covers just the first kana, E3 81 93.
         r.SetFormBody({{"a b", "1&2"}, {"c", Utf8Sample()}});
         return r;
       },
       "POST application/x-www-form-urlencoded\na%20b=1%262&c=%E3%81%93", ""},
      {"multipart",
       [](std::string u) {
         WebRequest r(u, "POST");
         r.AddMultipartField("note", "hi");
         r.AddMultipartFile("icon", {'P', 'N', 'G'}, "icon.png", "image/png");
         return r;
       },
       "POST multipart/form-data; boundary=", "filename=\"icon.png\"\r\nContent-Type: image/png\r\n\r\nPNG"},
      {"streamed, chunked",
       [](std::string u) {
         WebRequest r(u, "POST");
         // The counter is shared by pointer because the source lambda outlives this function and
         // std::function may copy it. It runs 3, 2, 1, 0: three calls write one byte each and the
         // fourth returns 0, which ends the body as "zzz".
         auto left = std::make_shared<int>(3);
         r.SetBodySource([left](std::span<uint8_t> buf) -> size_t {
           if (*left == 0) return 0;
           --*left;
           buf[0] = 'z';
           return 1;
         });
         return r;
       },
       "POST application/octet-stream\nzzz", ""},
  };
  for (const auto& c : cases) {
    WebRequest req = c.make(server.Url("/echo"));
    ASSERT_EQ(Transfer(req), WebRequestResult::Success) << c.name << ": " << req.Error();
    EXPECT_EQ(req.Text().substr(0, c.expectStart.size()), c.expectStart) << c.name;
    EXPECT_NE(req.Text().find(c.expectPart), std::string::npos) << c.name << ": " << req.Text();
  }
}

TEST(WebRequest, StreamedAnswerArrivesInOrderAsWholeLines) {
  engine::testing::TestLoop loop;
  LoopbackHttpServer server;
  const std::string body = "data: " + Utf8Sample() + "\r\n\r\ndata: second line\n\ndata: " + Utf8Sample() + "!\n\n";
  // Cut mid-field, mid-line, between CR and LF, and inside a three-byte sequence.
  std::vector<size_t> cuts = {3, 8, 21, 22, 30, body.size() - 4};
  std::vector<std::string> pieces;
  size_t at = 0;
  // The cuts must rise, since cut - at is unsigned. "data: " takes bytes 0 to 5 and the kana 6 to
  // 20, so 8 falls inside the first character, 21 before the CR and 22 between CR and LF. 30 falls
  // between the second field's colon and its blank, and size - 4 before the last byte of the final
  // kana, as "!\n\n" takes three.
  for (size_t cut : cuts) {
    pieces.push_back(body.substr(at, cut - at));
    at = cut;
  }
  pieces.push_back(body.substr(at));
  server.SetStreamPieces(pieces);

  std::thread::id mainThread = std::this_thread::get_id();
  std::string received;
  std::vector<std::string> data;
  int blocks = 0;
  EventStreamLineSplitter lines([&](std::string_view line) {
    if (auto d = EventStreamLineSplitter::DataOf(line)) data.emplace_back(*d);
  });
  // Declared after the splitter and the buffers its handler refers to, so it is destroyed, and its
  // transfer aborted, before they go.
  WebRequest req(server.Url("/stream"), "POST");
  req.SetBody(std::string_view("{}"), "application/json");
  req.SetRequestHeader("Accept", "text/event-stream");
  req.SetDownloadHandler(std::make_shared<BlockDownloadHandler>([&](std::span<const uint8_t> b) {
    EXPECT_EQ(std::this_thread::get_id(), mainThread);
    ++blocks;
    received.append(reinterpret_cast<const char*>(b.data()), b.size());
    lines.Feed(b);
    return true;
  }));
  ASSERT_EQ(Transfer(req), WebRequestResult::Success) << req.Error();
  EXPECT_EQ(received, body);
  // Seven pieces are sent, but the network may join some, so the exact number of blocks is left
  // open.
  EXPECT_GT(blocks, 1);
  EXPECT_EQ(data, (std::vector<std::string>{Utf8Sample(), "second line", Utf8Sample() + "!"}));
}

TEST(WebRequest, HandlerThatStopsEndsAsDataProcessingError) {
  engine::testing::TestLoop loop;
  LoopbackHttpServer server;
  WebRequest req = WebRequest::Get(server.Url("/ok"));
  req.SetDownloadHandler(std::make_shared<BlockDownloadHandler>([](std::span<const uint8_t>) { return false; }));
  EXPECT_EQ(Transfer(req), WebRequestResult::DataProcessingError);

  // Takes the whole body as its base does and fails only at the end. The text of the exception
  // becomes the request's Error().
  struct Undecodable : BufferDownloadHandler {
    void CompleteContent() override { throw FormatException("not an image"); }
  };
  WebRequest decode = WebRequest::Get(server.Url("/ok"));
  decode.SetDownloadHandler(std::make_shared<Undecodable>());
  EXPECT_EQ(Transfer(decode), WebRequestResult::DataProcessingError);
  EXPECT_EQ(decode.Error(), "not an image");
}

TEST(EventStreamLineSplitter, GivesTheSameLinesForEverySplitPoint) {
  const std::string text = "data: a\r\n\r\ndata:" + Utf8Sample() + "\nevent: x\ndata: last";
  std::vector<std::string> whole;
  EventStreamLineSplitter ref([&](std::string_view l) { whole.emplace_back(l); });
  ref.Feed(std::string_view(text));
  ref.Finish();
  ASSERT_EQ(whole, (std::vector<std::string>{"data: a", "", "data:" + Utf8Sample(), "event: x", "data: last"}));
  // Three blocks for each pair i <= j, with empty blocks where the two meet or touch an end. The
  // text is 51 bytes long, so 52 positions give 52 * 53 / 2 = 1378 splits. Finish() brings out
  // "data: last", which has no line break.
  for (size_t i = 0; i <= text.size(); ++i) {
    for (size_t j = i; j <= text.size(); ++j) {
      std::vector<std::string> got;
      EventStreamLineSplitter s([&](std::string_view l) { got.emplace_back(l); });
      s.Feed(std::string_view(text).substr(0, i));
      s.Feed(std::string_view(text).substr(i, j - i));
      s.Feed(std::string_view(text).substr(j));
      s.Finish();
      ASSERT_EQ(got, whole) << "split at " << i << ", " << j;
    }
  }
  EXPECT_EQ(EventStreamLineSplitter::DataOf("data: x"), "x");
  EXPECT_EQ(EventStreamLineSplitter::DataOf("data:x"), "x");
  EXPECT_FALSE(EventStreamLineSplitter::DataOf("event: x").has_value());
}

}  // namespace

/* TIMING: where and when a transfer completes */
namespace {

// Where a continuation ran. The default phase is not Input, so a landing that was not filled in
// fails the phase checks.
struct Landing {
  int64_t frame = -1;
  Phase phase = Phase::EndOfFrame;
};

// Two GETs one after the other, each noting the frame and phase it resumed in.
Task<void> TwoInARow(std::string url, Landing* first, Landing* second) {
  // The url is a by-value parameter, so it lives in the coroutine's own frame, while the two
  // landings are the caller's and must outlast the coroutine.
  WebRequest a = WebRequest::Get(url);
  auto ta = a.SendWebRequest();
  co_await ta;
  *first = {Time::frameCount(), FrameLoop::Current().CurrentPhase()};
  // Runs in the continuation of the first request, so this one is started inside the Input pass
  // that completed the first.
  WebRequest b = WebRequest::Get(url);
  auto tb = b.SendWebRequest();
  co_await tb;
  *second = {Time::frameCount(), FrameLoop::Current().CurrentPhase()};
}

}  // namespace

TEST(WebRequest, AnswersArrivingDuringTheInputPassCompleteInThatPass) {
  engine::testing::TestLoop loop;
  LoopbackHttpServer server;
  // Generous, so that a slow (sanitised) build still sees its answers inside the pass.
  WebRequest::SetInputWait(5.0);
  Landing first, second;
  std::optional<Task<void>> chain;
  int64_t startFrame = -1;
  const auto starter = loop.Loop().AddHandler(Phase::Input, [&] {
    if (chain) return;
    startFrame = Time::frameCount();
    chain = TwoInARow(server.Url("/ok"), &first, &second);
  }, -1000);  // before the pump
  engine::testing::RunFrames(1);
  loop.Loop().RemoveHandler(starter);
  // Checked before the frames are compared: if the handler had not run, first.frame and startFrame
  // would both still be -1 and count as equal.
  ASSERT_TRUE(chain && chain->IsCompleted());
  EXPECT_EQ(first.frame, startFrame);
  EXPECT_EQ(second.frame, startFrame);  // started by the first one's continuation, inside the pass
  EXPECT_EQ(first.phase, Phase::Input);
  EXPECT_EQ(second.phase, Phase::Input);
  // Both went over one kept-alive connection.
  EXPECT_EQ(server.Connections(), 1);
}

TEST(WebRequest, TransferStartedOutsideInputCompletesInALaterInputPass) {
  engine::testing::TestLoop loop;
  LoopbackHttpServer server;
  WebRequest::SetInputWait(5.0);
  for (Phase phase : {Phase::Update, Phase::LateUpdate, Phase::EndOfFrame}) {
    SCOPED_TRACE(PhaseName(phase));
    Landing first, second;
    std::optional<Task<void>> chain;
    int64_t startFrame = -1;
    const auto starter = loop.Loop().AddHandler(phase, [&] {
      if (chain) return;
      startFrame = Time::frameCount();
      chain = TwoInARow(server.Url("/ok"), &first, &second);
    });
    ASSERT_TRUE(engine::testing::RunUntilReal([&] { return chain && chain->IsCompleted(); }));
    loop.Loop().RemoveHandler(starter);
    // Sent at the end of its frame, new connection or not, and awaited in the next pass.
    EXPECT_EQ(first.frame, startFrame + 1);
    EXPECT_EQ(first.phase, Phase::Input);
    // The second was started in the first one's Input pass, so it lands there too.
    EXPECT_EQ(second.frame, first.frame);
    EXPECT_EQ(second.phase, Phase::Input);
  }
}

TEST(WebRequest, WithoutInputWaitAnAnswerWaitsForTheNextPass) {
  engine::testing::TestLoop loop;
  LoopbackHttpServer server;
  WebRequest::SetInputWait(0);
  EXPECT_EQ(WebRequest::InputWait(), 0);
  Landing first, second;
  std::optional<Task<void>> chain;
  int64_t startFrame = -1;
  const auto starter = loop.Loop().AddHandler(Phase::Update, [&] {
    if (chain) return;
    startFrame = Time::frameCount();
    chain = TwoInARow(server.Url("/ok"), &first, &second);
  });
  ASSERT_TRUE(engine::testing::RunUntilReal([&] { return chain && chain->IsCompleted(); }));
  loop.Loop().RemoveHandler(starter);
  // Without waiting, the number of frames depends on how fast the answers come, so the test asks
  // just for later frames and not for exact ones.
  EXPECT_GT(first.frame, startFrame);
  EXPECT_GT(second.frame, first.frame);
}

// At one frame a second, an answer that comes between frames starts the next frame
// early instead of waiting for its time, and completes there.
TEST(WebRequest, AnAnswerBetweenFramesStartsTheNextFrameEarly) {
  using Steady = std::chrono::steady_clock;
  FrameLoop loop;
  FrameLoop::Installation current(&loop);
  loop.MutableTime().targetFrameRate = 1;
  LoopbackHttpServer server;
  std::optional<WebRequest> request;
  std::optional<Task<WebRequestResult>> sending;
  Steady::time_point sent, landed;
  int64_t landedIn = 0;
  loop.AddHandler(Phase::Update, [&] {
    if (loop.Time().frameCount != 1) return;
    sent = Steady::now();
    request = WebRequest::Get(server.Url("/ok"));
    sending = request->SendWebRequest();
  });
  loop.AddHandler(Phase::Input, [&] {
    if (request && request->IsDone() && landedIn == 0) {
      landedIn = loop.Time().frameCount;
      landed = Steady::now();
    }
  }, 10);  // after the pump
  loop.Run(2);
  EXPECT_EQ(landedIn, 2);
  // At one frame a second, frame 2 would otherwise start about 1000 ms after frame 1, so less than
  // 800 ms shows that the answer woke the loop.
  EXPECT_LT(landed - sent, std::chrono::milliseconds(800));
}
