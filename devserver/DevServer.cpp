/*
 * Runs an HTTP and WebSocket server on the loopback address, with one network thread that accepts
 * sockets and hands each to its own session. Sessions, command handlers and the public accessors
 * share one ServerContext. Start prepares the files and the listening socket, connects the command
 * groups to each other through callbacks and launches the network thread last. Stop takes this
 * down in an order that lets pending handlers be destroyed while what they refer to still exists.
 * The public calls about rooms are posted to the network thread and waited for.
 */
#include "devserver/DevServer.h"

#include "devserver/transport/HttpSession.h"
#include "devserver/ServerContext.h"
#include "engine/Core/Debug.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>

#include <chrono>
#include <fstream>
#include <random>
#include <future>
#include <stdexcept>
#include <thread>

namespace hv::devserver {

namespace net = boost::asio;
using tcp = net::ip::tcp;

namespace {

constexpr std::chrono::milliseconds kAcceptRetryDelay{100};
constexpr std::chrono::seconds kAcceptLogInterval{10};

// The operator endpoint's token: kept in the data directory so that a test or a script
// of this machine can read it, and nobody who merely reaches the port can.
std::string LoadOrCreateOperatorToken(const std::filesystem::path& path) {
  {
    std::ifstream in(path);
    std::string token;
    // A first line under 32 characters, as in an empty or cut-off file, counts as no token and is
    // replaced below; the tokens made here have 48.
    if (in && std::getline(in, token) && token.size() >= 32) return token;
  }
  std::random_device random;
  static constexpr char kHex[] = "0123456789abcdef";
  std::string token;
  // Each hex digit carries 4 bits, so 48 of them give 192; the remainder favours no digit, since
  // 16 divides the number of values the device can return.
  for (int i = 0; i < 48; ++i) token.push_back(kHex[random() % 16]);
  // Owner-only before the token goes in.
  std::ofstream(path, std::ios::trunc).close();
  std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                               std::filesystem::perm_options::replace);
  // Truncating an existing file keeps its permissions, so this second open does not undo the step
  // above.
  std::ofstream out(path, std::ios::trunc);
  out << token << "\n";
  if (!out) throw std::runtime_error("cannot write " + path.string());
  return token;
}

}  // namespace

// The state behind DevServer's pointer. Apart from the first Accept, which Start calls, the accept
// and retry handlers run on the network thread, so lastAcceptLog and unloggedAcceptFailures need
// no lock.
struct DevServer::Impl {
  explicit Impl(DevServerOptions options) : context(std::move(options)) {}

  // Keeps one accept pending at a time: each handler deals with its socket and then calls Accept
  // again, or leaves that to the retry timer. The stack does not grow, as async_accept never calls
  // its handler from within the call.
  void Accept() {
    acceptor->async_accept([this](boost::system::error_code ec, tcp::socket socket) {
      // A closed acceptor ends the chain; an aborted accept on an open one just asks for the next.
      if (!acceptor->is_open()) return;
      if (ec == net::error::operation_aborted) return Accept();
      if (ec) return RetryAccept(ec);
      // Answers, events and relays are small writes, often one behind another: with
      // Nagle's algorithm the second waits for the peer's delayed acknowledgement. The
      // room channel keeps the socket after the upgrade, and with it the option.
      boost::system::error_code ignored;
      // A peer that has already gone may have no remote endpoint. The overload with an error code
      // keeps that from throwing out of the handler, and such sockets are all counted under the
      // empty source.
      const auto peer = socket.remote_endpoint(ignored);
      ConnectionLimits::Ticket ticket = context.connections.Admit(ignored ? std::string() : peer.address().to_string());
      if (!ticket) {
        engine::Debug::LogDebug("devserver: connection closed at once: {} held, past a connection limit",
                                context.connections.Count());
        socket.close(ignored);
        return Accept();
      }
      socket.set_option(tcp::no_delay(true), ignored);
      // Nothing here keeps the session: the temporary pointer ends with this statement, so
      // whatever Run starts has to hold it. The ticket moves in as well, which ties the admitted
      // place to the session and not to this handler.
      std::make_shared<HttpSession>(std::move(socket), context, std::move(ticket))->Run();
      Accept();
    });
  }

  // A failed accept (out of descriptors, most likely) leaves the connection waiting and
  // the acceptor readable, so accepting again at once would spin: wait a little, and
  // log once per interval with the count of the failures in between.
  void RetryAccept(boost::system::error_code ec) {
    const auto now = std::chrono::steady_clock::now();
    // During a lasting failure, a retry every 100 ms and a warning every 10 s make about one line
    // per 100 attempts: the first warning reports 0 unlogged failures, the next one about 99.
    if (lastAcceptLog == std::chrono::steady_clock::time_point{} || now - lastAcceptLog >= kAcceptLogInterval) {
      engine::Debug::LogWarning("devserver: accept failed: {}; retrying every {} ms ({} failures unlogged before)",
                                ec.message(), kAcceptRetryDelay.count(), unloggedAcceptFailures);
      lastAcceptLog = now;
      unloggedAcceptFailures = 0;
    } else {
      ++unloggedAcceptFailures;
    }
    acceptTimer->expires_after(kAcceptRetryDelay);
    acceptTimer->async_wait([this](boost::system::error_code waitEc) {
      // A cancelled wait completes with an error and must not start another accept.
      if (!waitEc) Accept();
    });
  }

  // Runs `work` on the network thread and waits for its result.
  template <class F>
  auto OnNetworkThread(F work) -> decltype(work()) {
    using R = decltype(work());
    // Without the network thread a posted task would never run, so a stopped server answers with
    // an empty value, 0 for the counts.
    if (!running) return R{};
    // A packaged_task can only be moved; the shared pointer lets the posted lambda be copied and
    // keeps the task alive if the wait below gives up first.
    auto task = std::make_shared<std::packaged_task<R()>>(std::move(work));
    auto result = task->get_future();
    // Must not be reached from the network thread itself: it would block on work that only it can
    // run, and get the empty value after 10 seconds.
    net::post(*io, [task] { (*task)(); });
    // A timeout does not withdraw the work, which may still run later. A 0 from SendNotification
    // is therefore no proof that nothing was sent.
    if (result.wait_for(std::chrono::seconds(10)) != std::future_status::ready) return R{};
    // An exception thrown by the work comes out here, on the caller's thread.
    return result.get();
  }

  // Declared first so that it outlives the connections, which the io_context destroys.
  ServerContext context;
  // The acceptor and the timer are bound to this io_context, so they are declared after it and
  // destroyed before it.
  std::unique_ptr<net::io_context> io;
  std::unique_ptr<tcp::acceptor> acceptor;
  std::unique_ptr<net::steady_timer> acceptTimer;
  // The default value means that nothing has been logged yet, so the first failure is logged at
  // once.
  std::chrono::steady_clock::time_point lastAcceptLog;
  std::size_t unloggedAcceptFailures = 0;
  std::thread thread;
  std::uint16_t port = 0;
  bool running = false;
};

DevServer::DevServer(DevServerOptions options) : impl_(std::make_unique<Impl>(std::move(options))) {}

// Destroying a joinable std::thread ends the program, and the thread's handlers use the members,
// so it has to be joined first.
DevServer::~DevServer() { Stop(); }

// Setup runs on the caller's thread. Clients can connect from listen() on, but they wait in the
// backlog until the network thread runs, so no request meets half-finished wiring.
void DevServer::Start() {
  if (impl_->running) return;
  std::filesystem::create_directories(impl_->context.options.dataDirectory);
  impl_->context.operatorToken = LoadOrCreateOperatorToken(impl_->context.options.dataDirectory / "operator-token");
  // The concurrency hint of 1 matches the single thread that runs this io_context.
  impl_->io = std::make_unique<net::io_context>(1);
  // Loopback only: anybody may make an account here, so its tokens guard nothing
  // against the network.
  tcp::endpoint endpoint(net::ip::make_address_v4("127.0.0.1"), impl_->context.options.port);
  impl_->acceptor = std::make_unique<tcp::acceptor>(*impl_->io);
  impl_->acceptTimer = std::make_unique<net::steady_timer>(*impl_->io);
  impl_->acceptor->open(endpoint.protocol());
  // Takes effect only if set before bind; it lets a restart reuse a fixed port while old
  // connections linger in TIME_WAIT.
  impl_->acceptor->set_option(net::socket_base::reuse_address(true));
  impl_->acceptor->bind(endpoint);
  impl_->acceptor->listen(net::socket_base::max_listen_connections);
  // With port 0 the system picks the number at bind, so it is read back here. BaseUrl needs it,
  // and so does the Twitter configuration written next.
  impl_->port = impl_->acceptor->local_endpoint().port();
  {
    // The client's Twitter configuration for this server (scripts/run hands it over):
    // the made-up registration and the addresses of the Twitter endpoints.
    const std::filesystem::path conf = impl_->context.options.dataDirectory / "twitter-client.conf";
    std::ofstream(conf, std::ios::trunc) << impl_->context.twitter.ClientConfig(BaseUrl());
    std::error_code ec;
    std::filesystem::permissions(conf, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::replace, ec);
  }
  if (impl_->context.options.gameAccounts) {
    // The addresses are passed as functions, not strings, because a restart with port 0 may bind
    // another port.
    impl_->context.accounts.Register(impl_->context.api,
                                     {.baseUrl = [this] { return BaseUrl(); },
                                      .webSocketUrl = [this] { return WebSocketUrl(); },
                                      .createUploadAddress =
                                          [this] { return impl_->context.uploads.CreateAddress(UploadStore::kMaxIconSide); },
                                      .sealUpload = [this](std::string_view address) {
                                        return impl_->context.uploads.Seal(address);
                                      },
                                      .revokeUpload = [this](std::string_view address) {
                                        impl_->context.uploads.Revoke(address);
                                      }});
    impl_->context.presents.SetContentBaseUrl([this] { return BaseUrl(); });
    impl_->context.presents.Register(impl_->context.api);
    impl_->context.pushDevices.Register(impl_->context.api);
    impl_->context.tutorial.Register(impl_->context.api,
                                     [this](std::int32_t userId, const std::string& tutorialId) {
                                       impl_->context.accounts.MarkTutorialCompleted(userId, tutorialId);
                                     });
    impl_->context.battles.Register(impl_->context.api);
    impl_->context.economy.SetContentBaseUrl([this] { return BaseUrl(); });
    impl_->context.economy.SetReceiptRedeemer(
        [this](const std::string& receipt) { return impl_->context.store.Redeem(receipt); });
    impl_->context.economy.Register(impl_->context.api);
    impl_->context.twitter.Register(impl_->context.api);
    impl_->context.screenshots.Register(impl_->context.api,
                                        {.baseUrl = [this] { return BaseUrl(); },
                                         .createUploadAddress = [this] { return CreateUploadAddress(); },
                                         .sealUpload = [this](std::string_view address) {
                                           return impl_->context.uploads.Seal(address);
                                         },
                                         .revokeUpload = [this](std::string_view address) {
                                           impl_->context.uploads.Revoke(address);
                                         },
                                         .storedBytes = [this](std::string_view address) -> std::uint64_t {
                                           std::error_code ec;
                                           const auto file = impl_->context.uploads.StoredFile(address);
                                           const auto size = file ? std::filesystem::file_size(*file, ec) : 0;
                                           // An address without a stored file gives 0 with ec
                                           // clear. When file_size fails it returns the largest
                                           // uintmax_t, which must not pass for a size, so that
                                           // case becomes 0 too.
                                           return ec ? 0 : size;
                                         }});
    impl_->context.novim.Register(impl_->context.api,
                                  [this](std::int32_t userId, const std::string& worldId) {
                                    return impl_->context.rooms.IsAccountInRoom(userId, worldId);
                                  });
    impl_->context.economy.SetBaseExp([this](std::int32_t userId) { return impl_->context.accounts.ExpOf(userId); });
    impl_->context.units.Register(impl_->context.api,
                                  [this](std::int32_t userId, const std::string& assetType, const std::string& assetId) {
                                    return impl_->context.economy.Owns(userId, assetType, assetId);
                                  });
    // The economy writes the wallet, the held assets and the upgrade queue; the units their decks.
    impl_->context.accounts.AddUserDetailPart([this](std::int32_t userId, Json& detail) {
      impl_->context.economy.FillUserDetail(userId, detail);
    });
    impl_->context.accounts.AddUserDetailPart([this](std::int32_t userId, Json& detail) {
      impl_->context.units.AddToUserDetail(userId, detail);
    });
    // The owner's island in the world information; claimed currency prizes in the wallet.
    impl_->context.accounts.AddWorldInfoPart([this](std::int32_t ownerId, Json& answer) {
      answer["facilities"] = impl_->context.economy.FacilitiesOf(ownerId);
    });
    impl_->context.presents.SetPrizeGrant([this](std::int32_t userId, const std::string& type,
                                                 const std::string& id, std::int32_t quantity) {
      return impl_->context.economy.GrantPrize(userId, type, id, quantity);
    });
  }
  // One thread runs the io_context, so its plain executor already runs handlers one at a time and
  // can serve as the strand. It must be set before the room threads receive it.
  impl_->context.roomStrand = impl_->io->get_executor();
  impl_->context.roomThreads.Start(impl_->context.options.roomThreads, impl_->context.roomStrand);
  // Has to come before run(), which returns at once when an io_context has no work; the pending
  // accept, or the retry timer in its place, is what keeps the thread alive.
  impl_->Accept();
  impl_->running = true;
  // The raw pointer stays valid because Stop joins this thread before it resets io.
  impl_->thread = std::thread([io = impl_->io.get()] { io->run(); });
  engine::Debug::Log("devserver: serving {} on 127.0.0.1:{}", impl_->context.content.Root().string(), impl_->port);
}

// Not to be called from the network thread, which cannot join itself.
void DevServer::Stop() {
  if (!impl_->running) return;
  impl_->running = false;
  // Makes run() return without working off the queue; handlers still waiting stay in the
  // io_context until it is destroyed below.
  impl_->io->stop();
  impl_->thread.join();
  // Only after the join, since the network thread may hand connections to the room threads until
  // it ends.
  impl_->context.roomThreads.Stop();
  // This cancels the pending accept, but its handler is only queued and never runs, as no thread
  // runs the io_context any more. If it did run, it would dereference the pointer emptied here.
  impl_->acceptor.reset();
  impl_->acceptTimer.reset();
  // Destroys the pending handlers and with them every open connection: the network
  // thread's first, whose room connections still need their own threads' contexts.
  impl_->io.reset();
  impl_->context.roomThreads.Reset();
  // A stopped server's accounts and presents are on disk, as a restart would find them.
  impl_->context.accounts.Flush();
  impl_->context.presents.Flush();
}

// 0 until Start has bound the socket, and the same holds for the port in both URLs; after Stop the
// last port remains.
std::uint16_t DevServer::Port() const { return impl_->port; }

std::string DevServer::OperatorToken() const { return impl_->context.operatorToken; }

TwitterPeer& DevServer::Twitter() { return impl_->context.twitter; }

std::string DevServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(impl_->port); }

std::string DevServer::WebSocketUrl() const { return "ws://127.0.0.1:" + std::to_string(impl_->port) + "/ws"; }

ApiDispatcher& DevServer::Api() { return impl_->context.api; }
EventStreams& DevServer::Streams() { return impl_->context.streams; }
RequestLog& DevServer::Requests() { return impl_->context.requests; }
PresentBox& DevServer::Presents() { return impl_->context.presents; }

// Uses CreateAddress without the kMaxIconSide argument that the account commands pass for their
// uploads.
std::string DevServer::CreateUploadAddress() { return impl_->context.uploads.CreateAddress(); }

std::optional<std::filesystem::path> DevServer::UploadedFile(std::string_view address) const {
  return impl_->context.uploads.StoredFile(address);
}

int DevServer::SendNotification(std::uint32_t uid, const Json& envelope) {
  return impl_->OnNetworkThread([this, uid, envelope] { return impl_->context.rooms.Notify(uid, envelope); });
}

// Asks the accounts on the calling thread, without the detour the room calls take, so it also
// answers while the server is stopped.
std::optional<std::int32_t> DevServer::AccountOfToken(std::string_view accessToken) {
  return impl_->context.accounts.UserIdForToken(accessToken);
}

std::vector<std::string> DevServer::PushTokensOf(std::int32_t userId) const {
  return impl_->context.pushDevices.TokensOf(userId);
}

// Counted on the network thread between two handlers, never in the middle of one.
std::size_t DevServer::RoomConnectionCount() {
  return impl_->OnNetworkThread([this] { return impl_->context.rooms.ConnectionCount(); });
}

std::size_t DevServer::RoomMemberCount(const std::string& room) {
  return impl_->OnNetworkThread([this, &room] { return impl_->context.rooms.MemberCount(room); });
}

void DevServer::SetMaintenance(bool on) { impl_->context.accounts.SetMaintenance(on); }
void DevServer::SetForceUpdate(bool on) { impl_->context.accounts.SetForceUpdate(on); }

std::optional<std::string> DevServer::LatestLoginCode(const std::string& email) const {
  return impl_->context.accounts.LatestLoginCode(email);
}

}  // namespace hv::devserver
