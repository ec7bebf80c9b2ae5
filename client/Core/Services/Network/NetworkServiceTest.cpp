/*
 * Runs NetworkService over real HTTP against a loopback peer and checks both ends: what the task
 * yields and what the peer recorded. A test starts an operation, lets Finish run the loop until
 * the task completes, then reads Result(), which rethrows whatever the operation raised. For
 * streams, StartStream writes every callback into a StreamRecord as text, so that order and ids
 * can be compared afterwards. The last test drives StreamingDownloadHandler directly, without a
 * network.
 */
#include "Core/Services/Network/NetworkService.h"

#include "Base/ServiceLocatorTestScope.h"

#include "Core/Services/Network/NetworkTestPeer.h"

#include "engine/Core/Testing.h"

#include <gtest/gtest.h>

namespace {

using hv::NetworkService;
using hv::WebRequestError;

class NetworkServiceTest : public ::testing::Test {
 protected:

  template <class T>
  static void Finish(const engine::Task<T>& task) {
    // ASSERT_TRUE returns from this helper only; if the wait fails, the test is marked as failed
    // but its next lines still run.
    ASSERT_TRUE(engine::testing::RunUntilReal([&] { return task.IsCompleted(); }));
  }

  NetworkService& Net() { return *hv::ServiceLocator::Get<NetworkService>(); }

  // Members are built from the top and destroyed from the bottom, so the loop exists before the
  // services and the peer and outlasts both.
  engine::testing::TestLoop loop_;
  hv::testing::ServiceLocatorTestScope services_;
  hv::testing::NetworkTestPeer peer_;
};

TEST_F(NetworkServiceTest, PostSendsJsonAndReturnsTheAnswerText) {
  std::string japanese = "\xE3\x81\x82";  // one kana
  auto task = Net().Post(peer_.Url("/echo"), "{\"a\":\"" + japanese + "\"}");
  Finish(task);
  // The kana's three UTF-8 bytes come back as sent: the text is neither escaped nor re-encoded on
  // the way.
  EXPECT_EQ(task.Result(), "{\"a\":\"" + japanese + "\"}");
  auto requests = peer_.Requests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "POST");
  EXPECT_EQ(requests[0].contentType, "application/json");
}

TEST_F(NetworkServiceTest, PostOfAnEmptyAnswerIsTheEmptyText) {
  auto task = Net().Post(peer_.Url("/status/200"), "{}");
  Finish(task);
  EXPECT_EQ(task.Result(), "");
}

TEST_F(NetworkServiceTest, PostRaisesWebRequestErrorForFailedTransfers) {
  struct Case {
    std::string url;
    engine::WebRequestResult result;
    long code;
  };
  // The last address has no server behind it, so no status ever arrives and the expected code is
  // 0.
  const Case cases[] = {
      {peer_.Url("/status/404"), engine::WebRequestResult::ProtocolError, 404},
      {peer_.Url("/status/500"), engine::WebRequestResult::ProtocolError, 500},
      {"http://127.0.0.1:" + std::to_string(engine::nettest::FreeLoopbackPort()) + "/api",
       engine::WebRequestResult::ConnectionError, 0},
  };
  for (const auto& c : cases) {
    // The body carries the word that the error message is searched for below.
    auto task = Net().Post(c.url, "{\"atoken\":\"secret-token\"}");
    Finish(task);
    // Makes sure that Result() throws, so the checks in the handler cannot be skipped unnoticed;
    // an exception of another type would escape the handler and fail the test.
    ASSERT_TRUE(task.IsFaulted()) << c.url;
    try {
      task.Result();
    } catch (const WebRequestError& error) {
      EXPECT_EQ(error.Result(), c.result) << c.url;
      EXPECT_EQ(error.ResponseCode(), c.code) << c.url;
      // Neither the body nor the address reaches the message.
      EXPECT_EQ(std::string(error.what()).find("secret"), std::string::npos);
      EXPECT_EQ(std::string(error.what()).find("127.0.0.1"), std::string::npos);
    }
  }
}

TEST_F(NetworkServiceTest, PostOfFormFieldsSendsACompactObjectInOrder) {
  EXPECT_EQ(NetworkService::FormFieldsToJson({}), "{}");
  auto task = Net().Post(peer_.Url("/echo"), NetworkService::FormFields{{"message", "a \"b\""}, {"a", "1"}});
  Finish(task);
  // The inner quotes are escaped, and "message" stays ahead of "a", which sorting by key would
  // reverse.
  EXPECT_EQ(task.Result(), "{\"message\":\"a \\\"b\\\"\",\"a\":\"1\"}");
  EXPECT_EQ(peer_.Requests().at(0).contentType, "application/json");
}

TEST_F(NetworkServiceTest, UploadPutsTheBytesUnchanged) {
  // The zero and 0xFF bytes would show up any handling of the body as text, such as cutting it at
  // the first zero.
  std::vector<uint8_t> bytes{0, 1, 0xFF, 'x'};
  auto upload = Net().UploadByteArrayAsync(peer_.Url("/status/200"), bytes);
  auto empty = Net().UploadByteArrayAsync(peer_.Url("/status/201"), {});
  // All three uploads are started before the first is waited for, so they overlap and may reach
  // the peer in any order.
  auto failing = Net().UploadByteArrayAsync(peer_.Url("/status/403"), bytes);
  Finish(upload);
  Finish(empty);
  Finish(failing);
  EXPECT_NO_THROW(upload.Result());
  // A 201 counts as a success for an upload, whereas the existence check accepts 200 alone.
  EXPECT_NO_THROW(empty.Result());
  EXPECT_THROW(failing.Result(), WebRequestError);
  auto requests = peer_.Requests();
  ASSERT_EQ(requests.size(), 3u);
  for (const auto& r : requests) {
    EXPECT_EQ(r.method, "PUT");
    // The expected body is chosen by target, not by index, because the order of arrival is not
    // fixed.
    std::string expected = r.target == "/status/201" ? "" : std::string(bytes.begin(), bytes.end());
    EXPECT_EQ(r.body, expected) << r.target;
  }
}

TEST_F(NetworkServiceTest, CheckFileExistenceIsTrueOnlyFor200) {
  struct Case {
    std::string url;
    bool exists;
  };
  // 204 and 206 are success statuses that must still give false, which shows that a 2xx answer
  // alone is not enough.
  const Case cases[] = {
      {peer_.Url("/status/200"), true},
      {peer_.Url("/status/204"), false},
      {peer_.Url("/status/206"), false},
      {peer_.Url("/status/404"), false},
      {"http://127.0.0.1:" + std::to_string(engine::nettest::FreeLoopbackPort()) + "/a", false},
  };
  for (const auto& c : cases) {
    auto task = Net().CheckFileExistence(c.url);
    Finish(task);
    EXPECT_EQ(task.Result(), c.exists) << c.url;
  }
  EXPECT_EQ(peer_.Requests().at(0).method, "HEAD");
}

TEST_F(NetworkServiceTest, CheckFileExistenceRaisesACancellation) {
  engine::CancellationTokenSource cts;
  auto task = Net().CheckFileExistence(peer_.Url("/slow"), cts.Token());
  // Waits until the peer has recorded the request, so that the cancellation hits a transfer in
  // flight and not one still to be sent.
  ASSERT_TRUE(engine::testing::RunUntilReal([&] { return !peer_.Requests().empty(); }));
  EXPECT_FALSE(task.IsCompleted());
  cts.Cancel();
  Finish(task);
  // The task must end as cancelled, not with the false that a failed transfer would give.
  EXPECT_TRUE(task.IsCanceled());
}

struct StreamRecord {
  std::vector<std::string> events;  // "start:ID", "data:ID:text", "complete:ID"
  // Takes the 36 characters of a textual UUID after the first colon: in "start:ID" the colon is at
  // 5 and the id begins at 6. For a data event this leaves the received text out.
  std::string Id(size_t i) const { return events.at(i).substr(events.at(i).find(':') + 1, 36); }
};

// The callbacks hold a reference to `record`, so it must outlive the returned task; the tests
// declare it first and wait for the task.
engine::Task<std::string> StartStream(NetworkService& net, const std::string& url, StreamRecord& record,
                                      engine::CancellationToken ct = {}) {
  auto onData = [&record](std::span<const uint8_t> data, int length, const std::string& id) {
    // Only the first `length` bytes of the span are taken as the block.
    record.events.push_back("data:" + id + ":" + std::string(data.begin(), data.begin() + length));
  };
  auto onStart = [&record](const std::string& id) { record.events.push_back("start:" + id); };
  auto onComplete = [&record](const std::string& id) { record.events.push_back("complete:" + id); };
  return net.PostWithStreamAsync(url, "{\"prompt\":\"cube\"}", onData, onStart, onComplete, ct);
}

TEST_F(NetworkServiceTest, StreamedPostHandsOverEachBlockBetweenStartAndComplete) {
  peer_.SetStreamPieces({"data: one\n", "data: two\n\n", "data: three\n\n"});
  StreamRecord record;
  auto task = StartStream(Net(), peer_.Url("/stream"), record);
  Finish(task);
  EXPECT_EQ(task.Result(), "");
  // The transport may join or split the three pieces, so the test asks for at least a start, one
  // block and a completion, and compares the joined text instead of counting blocks.
  ASSERT_GE(record.events.size(), 3u);
  const std::string id = record.Id(0);
  EXPECT_EQ(record.events.front(), "start:" + id);
  EXPECT_EQ(record.events.back(), "complete:" + id);
  std::string body;
  // Skips the first and last events, which were checked above as the start and the completion.
  for (size_t i = 1; i + 1 < record.events.size(); ++i) {
    ASSERT_EQ(record.events[i].rfind("data:" + id + ":", 0), 0u) << record.events[i];
    // Cuts off "data:" (5), the id and the second colon (1); with a 36-character id the text
    // begins at 42.
    body += record.events[i].substr(5 + id.size() + 1);
  }
  EXPECT_EQ(body, "data: one\ndata: two\n\ndata: three\n\n");
  auto request = peer_.Requests().at(0);
  EXPECT_EQ(request.method, "POST");
  EXPECT_EQ(request.contentType, "application/json");
  EXPECT_EQ(request.accept, "text/event-stream");
  EXPECT_EQ(request.body, "{\"prompt\":\"cube\"}");
}

TEST_F(NetworkServiceTest, StreamedPostOutcomes) {
  // An empty answer completes without a start; two calls get two ids.
  StreamRecord empty;
  StreamRecord other;
  // This target answers with an empty body, so no block arrives to trigger a start.
  auto emptyTask = StartStream(Net(), peer_.Url("/status/200"), empty);
  auto otherTask = StartStream(Net(), peer_.Url("/status/200"), other);
  Finish(emptyTask);
  Finish(otherTask);
  ASSERT_EQ(empty.events.size(), 1u);
  EXPECT_EQ(empty.events[0].rfind("complete:", 0), 0u);
  ASSERT_EQ(other.events.size(), 1u);
  EXPECT_NE(empty.Id(0), other.Id(0));

  // Failures give the empty text and no callback at all.
  for (std::string url : {peer_.Url("/status/500"),
                          "http://127.0.0.1:" + std::to_string(engine::nettest::FreeLoopbackPort()) + "/sse"}) {
    StreamRecord failed;
    auto task = StartStream(Net(), url, failed);
    Finish(task);
    EXPECT_EQ(task.Result(), "") << url;
    EXPECT_TRUE(failed.events.empty()) << url;
  }

  // A cancellation aborts, completes and raises nothing.
  engine::CancellationTokenSource cts;
  StreamRecord cancelled;
  auto cancelledTask = StartStream(Net(), peer_.Url("/slow"), cancelled, cts.Token());
  // The fourth request is the slow one: the two empty streams and the 500 were recorded before it,
  // while the address without a server never reached the peer.
  ASSERT_TRUE(engine::testing::RunUntilReal([&] { return peer_.Requests().size() >= 4; }));
  cts.Cancel();
  Finish(cancelledTask);
  EXPECT_EQ(cancelledTask.Result(), "");
  ASSERT_EQ(cancelled.events.size(), 1u);
  EXPECT_EQ(cancelled.events[0].rfind("complete:", 0), 0u);
}

TEST(StreamingDownloadHandler, EmptyBlockStopsWithoutCallbacksAndStartComesOnce) {
  int starts = 0;
  int blocks = 0;
  hv::StreamingDownloadHandler handler([&](std::span<const uint8_t>, int, const std::string&) { ++blocks; },
                                       [&](const std::string&) { ++starts; }, "id");
  // The start is tied to the first block that holds bytes, so an empty one must not use it up.
  EXPECT_FALSE(handler.ReceiveData({}));
  EXPECT_EQ(starts + blocks, 0);
  const uint8_t bytes[] = {1, 2};
  EXPECT_TRUE(handler.ReceiveData(bytes));
  EXPECT_TRUE(handler.ReceiveData(bytes));
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(blocks, 2);
  // Both callbacks may be null; a block is then still accepted.
  hv::StreamingDownloadHandler withoutCallbacks(nullptr, nullptr, "id");
  EXPECT_TRUE(withoutCallbacks.ReceiveData(bytes));
}

}  // namespace
