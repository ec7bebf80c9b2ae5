/*
 * Runs WebSocket against local servers. The parameterised cases repeat over three kinds of Peer,
 * which obey text commands such as "burst:300", "drop" or "close:4001" and echo other texts.
 * Listeners write what they hear into a SocketRecorder. Events reach them only while frames run,
 * so the cases pump the loop with RunUntilReal or RunFrames before they check anything. The cases
 * after the suite set up their own server or address, for failures and handshakes the peers do not
 * offer.
 */
#include "engine/Net/WebSocket.h"

#include "engine/Core/Testing.h"
#include "engine/Net/NetTestPeers.h"

#include <gtest/gtest.h>

#include <optional>
#include <thread>

using namespace engine;
using engine::nettest::LoopbackWsServer;
using engine::nettest::LoopbackWssServer;
using engine::nettest::NodeWsPeer;
using engine::nettest::TestCertificate;
using engine::nettest::TrustedCertificate;

namespace {

// The same commands on independent peers: the node `ws` server, an in-process Beast one,
// and the in-process one over TLS (wss, its certificate trusted for the test).
class Peer {
 public:
  virtual ~Peer() = default;
  // False means the peer cannot run here, with the reason in `problem`; SetUp then skips the case
  // instead of failing it.
  virtual bool Start() = 0;
  virtual bool Restart() = 0;
  virtual void Stop() = 0;
  virtual std::string Url() const = 0;
  std::string problem;
};

class NodePeer : public Peer {
 public:
  bool Start() override {
    bool ok = node_.Start(port_);  // a restart keeps the port
    problem = node_.Problem();
    port_ = node_.Port();
    return ok;
  }
  bool Restart() override { return node_.Restart(); }
  void Stop() override { node_.Stop(); }
  std::string Url() const override { return node_.Url(); }

 private:
  NodeWsPeer node_;
  int port_ = 0;
};

class InProcessPeer : public Peer {
 public:
  bool Start() override {
    server_ = std::make_unique<LoopbackWsServer>(port_);
    // Remembering the port lets a later Start listen on the same one, so the URL a socket was
    // built with stays valid.
    port_ = server_->Port();
    return true;
  }
  bool Restart() override {
    // The old server has to go first. Start builds the new one before the assignment would destroy
    // the old, and both would want the same port.
    Stop();
    return Start();
  }
  void Stop() override { server_.reset(); }
  std::string Url() const override { return "ws://127.0.0.1:" + std::to_string(port_) + "/ws"; }

 private:
  std::unique_ptr<LoopbackWsServer> server_;
  int port_ = 0;
};

class InProcessTlsPeer : public Peer {
 public:
  bool Start() override {
    server_ = std::make_unique<LoopbackWssServer>(certificate_, port_);
    port_ = server_->Port();
    return true;
  }
  bool Restart() override {
    Stop();
    return Start();
  }
  void Stop() override { server_.reset(); }
  std::string Url() const override { return "wss://localhost:" + std::to_string(port_) + "/ws"; }

 private:
  TestCertificate certificate_;
  // Declared after certificate_ because it needs that file, and so also destroyed before it.
  TrustedCertificate trust_{certificate_.File()};
  std::unique_ptr<LoopbackWssServer> server_;
  int port_ = 0;
};

// Collects what a socket's listeners hear. The listeners hold `this`, so a recorder must outlive
// the socket's deliveries and must not be moved after Attach.
struct SocketRecorder {
  std::vector<std::string> messages;
  std::vector<std::string> errors;
  std::vector<int> closes;
  int opens = 0;
  bool offMainThread = false;

  void Attach(WebSocket& ws) {
    // The thread that calls Attach counts as the main thread; open, message and close callbacks
    // compare themselves with it. The returned Disposables are dropped, which leaves the listeners
    // in place for the socket's whole life.
    auto main = std::this_thread::get_id();
    ws.AddOpenListener([this, main] {
      ++opens;
      offMainThread |= std::this_thread::get_id() != main;
    });
    ws.AddMessageListener([this, main](std::span<const uint8_t> m) {
      // The span is only a view, so the bytes are copied into a string.
      messages.emplace_back(reinterpret_cast<const char*>(m.data()), m.size());
      offMainThread |= std::this_thread::get_id() != main;
    });
    ws.AddErrorListener([this](const std::string& e) { errors.push_back(e); });
    ws.AddCloseListener([this, main](int code) {
      closes.push_back(code);
      offMainThread |= std::this_thread::get_id() != main;
    });
  }
};

// Pumps frames until the attempt has finished. The result is false for a failed or cancelled
// attempt and also when the wait itself gives up; reading Status() instead of Result() keeps a
// failure from throwing here.
bool Connect(WebSocket& ws) {
  auto t = ws.Connect(std::chrono::seconds(5));
  if (!engine::testing::RunUntilReal([&] { return t.IsCompleted(); })) return false;
  return t.Status() == TaskStatus::Succeeded;
}

class WebSocketPeers : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    if (GetParam() == "node") {
      peer_ = std::make_unique<NodePeer>();
    } else if (GetParam() == "tls") {
      peer_ = std::make_unique<InProcessTlsPeer>();
    } else {
      peer_ = std::make_unique<InProcessPeer>();
    }
    // Skipping returns from SetUp at once, so ws_ stays null and TearDown has nothing to destroy.
    if (!peer_->Start()) GTEST_SKIP() << peer_->problem;
    ws_ = std::make_unique<WebSocket>(peer_->Url());
    rec_.Attach(*ws_);
  }
  // Members are destroyed in reverse order, which would take rec_ before ws_. Resetting the socket
  // here ends it while the recorder, the peer and the loop still exist.
  void TearDown() override { ws_.reset(); }

  engine::testing::TestLoop loop_;
  std::unique_ptr<Peer> peer_;
  std::unique_ptr<WebSocket> ws_;
  SocketRecorder rec_;
};

TEST_P(WebSocketPeers, SendsInOrderAndReceivesInOrderOnTheMainThread) {
  ASSERT_TRUE(Connect(*ws_));
  EXPECT_EQ(ws_->State(), WebSocketState::Open);
  EXPECT_EQ(rec_.opens, 1);
  // Sends started together go out one at a time, in call order.
  std::vector<Task<void>> sends;
  std::vector<std::string> expected;
  for (int i = 0; i < 50; ++i) {
    // Message i carries i * 100 dots, so "m0" has none and "m49" has 4900. The growing sizes would
    // show a short message overtaking a long one.
    expected.push_back("m" + std::to_string(i) + std::string(static_cast<size_t>(i) * 100, '.'));
    sends.push_back(ws_->Send(expected.back()));
  }
  sends.push_back(ws_->Send("burst:300"));
  // The burst is answered with "0" to "299", which makes 350 expected messages with the 50 echoes.
  for (int i = 0; i < 300; ++i) expected.push_back(std::to_string(i));
  ASSERT_TRUE(engine::testing::RunUntilReal([&] { return rec_.messages.size() >= expected.size(); }));
  EXPECT_EQ(rec_.messages, expected);
  for (auto& s : sends) EXPECT_EQ(s.Status(), TaskStatus::Succeeded);
  EXPECT_FALSE(rec_.offMainThread);
  // An empty text has nothing to write, so its task is complete without a frame being run.
  EXPECT_TRUE(ws_->Send("").IsCompleted());
}

TEST_P(WebSocketPeers, ServerCloseRaisesCloseWithTheServersCode) {
  ASSERT_TRUE(Connect(*ws_));
  ws_->Send("close:4001").Forget();
  ASSERT_TRUE(engine::testing::RunUntilReal([&] { return !rec_.closes.empty(); }));
  EXPECT_EQ(rec_.closes, std::vector<int>{4001});
  EXPECT_EQ(ws_->State(), WebSocketState::Closed);
  // A close asked for by the server is a normal end and raises no error event.
  EXPECT_TRUE(rec_.errors.empty());
}

TEST_P(WebSocketPeers, LostConnectionRaisesAbnormalClose) {
  ASSERT_TRUE(Connect(*ws_));
  // The peer ends the connection without a close frame, so ReadEnded sees an error other than
  // `closed` and reports 1006.
  ws_->Send("drop").Forget();
  ASSERT_TRUE(engine::testing::RunUntilReal([&] { return !rec_.closes.empty(); }));
  EXPECT_EQ(rec_.closes, std::vector<int>{1006});
  EXPECT_EQ(ws_->State(), WebSocketState::Closed);
  // A send on the closed socket fails at once.
  EXPECT_TRUE(ws_->Send("late").IsFaulted());
}

TEST_P(WebSocketPeers, ReconnectsAfterTheServerRestarts) {
  ASSERT_TRUE(Connect(*ws_));
  peer_->Stop();
  // The close must have been delivered before the next Connect, which throws unless the socket is
  // closed.
  ASSERT_TRUE(engine::testing::RunUntilReal([&] { return !rec_.closes.empty(); }));
  EXPECT_EQ(ws_->State(), WebSocketState::Closed);
  ASSERT_TRUE(peer_->Start());
  ASSERT_TRUE(Connect(*ws_));
  // The same WebSocket and its listeners serve both connections, so the recorder counts both
  // opens.
  EXPECT_EQ(rec_.opens, 2);
  ws_->Send("again").Forget();
  ASSERT_TRUE(engine::testing::RunUntilReal([&] { return !rec_.messages.empty(); }));
  EXPECT_EQ(rec_.messages, std::vector<std::string>{"again"});
}

TEST_P(WebSocketPeers, OversizedMessageEndsTheConnectionWithAnError) {
  // Has to come before Connect, since a connection keeps the limit it was made with.
  ws_->SetMaxMessageSize(1024);
  ASSERT_TRUE(Connect(*ws_));
  // 1024 bytes is exactly the limit and still gets through; the 5000 that follow exceed it.
  ws_->Send("big:1024").Forget();
  ws_->Send("big:5000").Forget();
  ASSERT_TRUE(engine::testing::RunUntilReal([&] { return !rec_.closes.empty(); }));
  ASSERT_EQ(rec_.messages.size(), 1u);
  EXPECT_EQ(rec_.messages[0].size(), 1024u);
  ASSERT_EQ(rec_.errors.size(), 1u);
  EXPECT_NE(rec_.errors[0].find("larger than 1024"), std::string::npos);
  // 1009 is the standard code for a message that is too big, which ReadEnded reports instead of
  // 1006.
  EXPECT_EQ(rec_.closes, std::vector<int>{1009});
}

TEST_P(WebSocketPeers, CloseWithACodeEndsWithTheCloseEvent) {
  ASSERT_TRUE(Connect(*ws_));
  auto closing = ws_->Close(4000);
  // The state changes within the call to Close, before any frame has run.
  EXPECT_EQ(ws_->State(), WebSocketState::Closing);
  ASSERT_TRUE(engine::testing::RunUntilReal([&] { return closing.IsCompleted(); }));
  EXPECT_EQ(closing.Status(), TaskStatus::Succeeded);
  // The close event carries the code from the peer's reply, or the one that was sent if the reply
  // has none; both give 4000 here.
  EXPECT_EQ(rec_.closes, std::vector<int>{4000});
  EXPECT_TRUE(ws_->Close().IsCompleted());  // nothing to do once closed
}

TEST_P(WebSocketPeers, DestroyedWhileClosingItEndsWithoutWaitingForTheCloseTimeout) {
  // Quitting closes the socket and drops it at once: the drop ends the connection's
  // thread, whatever the close handshake still waits for.
  for (int round = 0; round < 5; ++round) {
    // Round 0 uses the socket from SetUp; later rounds need a new one because each round destroys
    // its own.
    if (round > 0) {
      ws_ = std::make_unique<WebSocket>(peer_->Url());
      rec_.Attach(*ws_);
    }
    ASSERT_TRUE(Connect(*ws_));
    // The close limit of 30 seconds is far above the 5 seconds allowed below, so a destructor that
    // waited for the close timer would fail the check.
    ws_->Close(1000, std::chrono::seconds(30)).Forget();
    const auto start = std::chrono::steady_clock::now();
    ws_.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << "round " << round;
  }
}

// A flood is handed over a share per dispatch, in order; once the connection has ended,
// what still waits beyond the share is dropped so that the close is seen at once.
TEST_P(WebSocketPeers, DeliveryLimitsShareAFloodOverFramesAndLetAClosePassIt) {
  ws_->SetDeliveryLimits({.messagesPerDispatch = 10, .backlogBytes = 0});
  ASSERT_TRUE(Connect(*ws_));
  ws_->Send("burst:300").Forget();
  // No frame runs during the sleep, so the messages pile up undelivered and the next dispatch
  // finds them all.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // all of it arrives meanwhile
  engine::testing::RunFrames(1);
  ASSERT_EQ(rec_.messages.size(), 10u);
  engine::testing::RunFrames(1);
  ASSERT_EQ(rec_.messages.size(), 20u);
  for (size_t i = 0; i < rec_.messages.size(); ++i) EXPECT_EQ(rec_.messages[i], std::to_string(i));
  // At 10 a frame the 300 messages need 30 frames. None is dropped, because backlogBytes is 0 and
  // the connection is still up.
  ASSERT_TRUE(engine::testing::RunUntilReal([&] { return rec_.messages.size() == 300; }));
  EXPECT_EQ(ws_->DroppedMessages(), 0u);

  rec_.messages.clear();
  ws_->Send("burst:300").Forget();
  // The connection ends right behind the second burst, so the messages and the close are waiting
  // together.
  ws_->Send("drop").Forget();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  engine::testing::RunFrames(1);
  EXPECT_EQ(rec_.closes, std::vector<int>{1006});
  ASSERT_EQ(rec_.messages.size(), 10u);
  EXPECT_EQ(rec_.messages.back(), "9");
  // One dispatch hands over "0" to "9", drops the other 300 - 10 = 290 and raises the close in the
  // same frame.
  EXPECT_EQ(ws_->DroppedMessages(), 290u);
  EXPECT_EQ(ws_->State(), WebSocketState::Closed);
}

// Beyond the backlog's bound the oldest waiting messages go, never the newest.
TEST_P(WebSocketPeers, ABacklogBeyondItsBoundLosesItsOldestMessages) {
  ws_->SetDeliveryLimits({.messagesPerDispatch = 0, .backlogBytes = 100});
  ASSERT_TRUE(Connect(*ws_));
  ws_->Send("burst:300").Forget();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  engine::testing::RunFrames(1);
  ASSERT_FALSE(rec_.messages.empty());
  EXPECT_EQ(rec_.messages.back(), "299");
  size_t bytes = 0;
  for (const auto& m : rec_.messages) bytes += m.size();
  // The newest messages, "200" to "299", have 3 bytes each, so at most 33 of them (99 bytes) fit
  // within the bound.
  EXPECT_LE(bytes, 100u);
  EXPECT_EQ(ws_->DroppedMessages(), 300 - rec_.messages.size());
}

// Each value becomes the last part of a test's name, where GoogleTest accepts only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Peers, WebSocketPeers, ::testing::Values("node", "inprocess", "tls"),
                         [](const auto& info) { return info.param; });

TEST(WebSocket, RefusedConnectReportsErrorThenCloseAndThrows) {
  engine::testing::TestLoop loop;
  // Nothing listens on a free port, so the TCP connect is refused.
  WebSocket ws("ws://127.0.0.1:" + std::to_string(engine::nettest::FreeLoopbackPort()) + "/ws");
  SocketRecorder rec;
  std::vector<std::string> order;
  // One shared list for both listeners shows the order of the two kinds of event, which the
  // recorder's separate lists cannot.
  ws.AddErrorListener([&](const std::string&) { order.push_back("error"); });
  ws.AddCloseListener([&](int) { order.push_back("close"); });
  rec.Attach(ws);
  auto t = ws.Connect(std::chrono::seconds(5));
  ASSERT_TRUE(engine::testing::RunUntilReal([&] { return t.IsCompleted(); }));
  EXPECT_TRUE(t.IsFaulted());
  // Result() rethrows the exception that the task ended with.
  EXPECT_THROW(t.Result(), IOException);
  EXPECT_EQ(order, (std::vector<std::string>{"error", "close"}));
  EXPECT_EQ(rec.closes, std::vector<int>{1006});
  EXPECT_EQ(ws.State(), WebSocketState::Closed);
}

TEST(WebSocket, ConnectTimesOutWhenTheHandshakeNeverComes) {
  engine::testing::TestLoop loop;
  // The server takes the TCP connection but never answers the upgrade, so resolving and connecting
  // succeed and only the WebSocket handshake is left hanging.
  engine::nettest::LoopbackServer silent([](auto&, const std::atomic<bool>& stop) {
    while (!stop) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  });
  WebSocket ws("ws://127.0.0.1:" + std::to_string(silent.Port()) + "/ws");
  auto t = ws.Connect(std::chrono::milliseconds(200));
  ASSERT_TRUE(engine::testing::RunUntilReal([&] { return t.IsCompleted(); }));
  EXPECT_THROW(t.Result(), TimeoutException);
  EXPECT_EQ(ws.State(), WebSocketState::Closed);
}

TEST(WebSocket, CancelledConnectThrowsCancellation) {
  engine::testing::TestLoop loop;
  engine::nettest::LoopbackServer silent([](auto&, const std::atomic<bool>& stop) {
    while (!stop) std::this_thread::sleep_for(std::chrono::milliseconds(5));
  });
  WebSocket ws("ws://127.0.0.1:" + std::to_string(silent.Port()) + "/ws");
  CancellationTokenSource cts;
  auto t = ws.Connect(std::chrono::seconds(5), cts.Token());
  // Two frames pass first, so the cancellation meets an attempt that is already under way.
  engine::testing::RunFrames(2);
  cts.Cancel();
  // The task is cancelled inside Cancel() itself, with no frame in between. The socket may reach
  // Closed later, so that is waited for.
  EXPECT_TRUE(t.IsCanceled());
  ASSERT_TRUE(engine::testing::RunUntilReal([&] { return ws.State() == WebSocketState::Closed; }));
}

TEST(WebSocket, ListenerMayDestroyTheSocketOnClose) {
  engine::testing::TestLoop loop;
  LoopbackWsServer server;
  auto ws = std::make_unique<WebSocket>(server.Url());
  bool closed = false;
  bool heardAfterDestroy = false;
  ws->AddCloseListener([&](int) {
    closed = true;
    // Destroys the socket, and with it the list of listeners being called, from inside one of
    // those listeners.
    ws.reset();
  });
  // Added second, so it would be called after the listener that destroys the socket; the flag
  // shows whether the delivery went on.
  Disposable later = ws->AddCloseListener([&](int) { heardAfterDestroy = true; });
  ASSERT_TRUE(Connect(*ws));
  ws->Send("drop").Forget();
  ASSERT_TRUE(engine::testing::RunUntilReal([&] { return closed; }));
  EXPECT_EQ(ws, nullptr);
  EXPECT_FALSE(heardAfterDestroy);  // nothing of the socket runs after it went
  later.Dispose();                  // safe: the socket is gone
}

// wss verifies the server: a certificate that no trusted authority signed, or one for
// another name, fails the connect at the TLS handshake, and nothing opens.
TEST(WebSocket, WssRefusesAServerItCannotVerify) {
  engine::testing::TestLoop loop;
  TestCertificate certificate;
  LoopbackWssServer server(certificate);
  struct Case {
    const char* name;
    bool trusted;
    std::string url;
  };
  // The first case has the right name but no trust. The second trusts the certificate but connects
  // by an address it was not issued for, so only the name check can refuse it.
  for (const Case& c : {Case{"untrusted", false, server.Url()}, Case{"other name", true, server.Url("127.0.0.1")}}) {
    SCOPED_TRACE(c.name);
    // Lives for one round of the loop, so the trust ends with its case.
    std::optional<TrustedCertificate> trust;
    if (c.trusted) trust.emplace(certificate.File());
    WebSocket ws(c.url);
    SocketRecorder rec;
    rec.Attach(ws);
    EXPECT_FALSE(Connect(ws));
    EXPECT_EQ(rec.opens, 0);
    ASSERT_EQ(rec.errors.size(), 1u);
    // The step name given to FailConnect appears in the text, which shows that the failure came
    // from TLS and not from the later upgrade.
    EXPECT_NE(rec.errors[0].find("TLS handshake failed"), std::string::npos) << rec.errors[0];
    EXPECT_EQ(ws.State(), WebSocketState::Closed);
  }
}

// The room channel takes its access token in the opening handshake.
TEST(WebSocket, SendsHandshakeHeadersFromTheNextConnect) {
  engine::testing::TestLoop loop;
  std::mutex mutex;
  std::vector<std::string> seen;  // the Authorization of each upgrade, "-" when none
  engine::nettest::LoopbackServer server([&](engine::nettest::PeerSocket& socket, const std::atomic<bool>&) {
    engine::nettest::WsServerSide ws(socket);
    auto authorization = ws.Accept();
    {
      // The handler runs on the server's side while the test goes on, so `seen` is shared between
      // threads.
      std::lock_guard lock(mutex);
      seen.push_back(authorization.value_or("-"));
    }
    // Keeps the server's end alive until the client has closed, so that the closing handshake gets
    // its answer.
    ws.ReadUntilClosed();
  });
  WebSocket ws("ws://127.0.0.1:" + std::to_string(server.Port()) + "/ws");
  // Header changes apply from the next Connect, and Connect needs a closed socket, so each round
  // opens a connection and closes it again.
  auto connectAndClose = [&] {
    ASSERT_TRUE(Connect(ws));
    auto closed = ws.Close();
    ASSERT_TRUE(engine::testing::RunUntilReal([&] { return closed.IsCompleted(); }));
  };
  connectAndClose();
  ws.SetHandshakeHeader("Authorization", "Bearer first");
  ws.SetHandshakeHeader("authorization", "Bearer second");  // replaces, whatever the case
  connectAndClose();
  std::lock_guard lock(mutex);
  // The first upgrade carried no such field. The second carried one value, because the two
  // spellings of the name count as the same header.
  EXPECT_EQ(seen, (std::vector<std::string>{"-", "Bearer second"}));
}

TEST(WebSocket, RefusesHandshakeHeadersThatWouldBreakTheRequest) {
  engine::testing::TestLoop loop;
  // No connection is made here; the header check happens inside SetHandshakeHeader.
  WebSocket ws("ws://127.0.0.1:1/ws");
  // The first two names are not HTTP tokens, the next two values hold a line break and a NUL, and
  // the last three names belong to the handshake. "connection" in lower case shows that case does
  // not matter. The NUL value needs its length of 3, or the string would end after "a".
  const std::pair<std::string, std::string> refused[] = {
      {"", "x"},
      {"Bad Name", "x"},
      {"X-Split", "a\r\nInjected: yes"},
      {"X-Nul", std::string("a\0b", 3)},
      {"Host", "elsewhere"},
      {"Sec-WebSocket-Key", "x"},
      {"connection", "close"},
  };
  for (const auto& [name, value] : refused) {
    SCOPED_TRACE(name);
    EXPECT_THROW(ws.SetHandshakeHeader(name, value), ArgumentException);
  }
  EXPECT_NO_THROW(ws.SetHandshakeHeader("X-Client", "hv/1.0"));
}

TEST(WebSocket, RefusesAddressesThatAreNotWebSockets) {
  engine::testing::TestLoop loop;
  // The constructor itself checks the scheme, so a wrong address fails before any Connect.
  EXPECT_THROW(WebSocket("http://127.0.0.1/ws"), ArgumentException);
}

}  // namespace
