#pragma once
// DevServer: the development server on 127.0.0.1, serving
//   POST /api           the game API (ApiDispatcher), application/json bodies only,
//   /ws                 the room channel (RoomChannel, WebSocket text frames), for
//                       upgrades carrying an account's token ("Authorization: Bearer"),
//   GET|HEAD /content/  static files of the content directory,
//   PUT /upload/<token> uploads (PNG pictures, UploadStore::CheckImage) to addresses
//                       from CreateUploadAddress(),
//   GET|POST /sse/<name> server-sent-event streams (EventStreams),
//   POST /operator/room  frames into a room on an operator's behalf, marked
//                       "operator": true, for callers of this machine that show the
//                       token of <data>/operator-token (OperatorToken()),
//   /twitter/           the Twitter endpoints (TwitterPeer); the client's configuration
//                       for them is written to <data>/twitter-client.conf at Start,
//   POST /operator/notify a notification of any payload kind to one account, over the
//                       room channel or as a push message (OperatorNotifications.h),
//                       for the same callers,
//   GET|HEAD /web/...   the game's web pages the client's web view opens (WebPages.h),
//                       "/web/qk2/bridge-test" among them, which sends every bridge command.
// Every HTTP request is recorded with its raw body, large ones cut short (Requests()).
//
//   hv::devserver::DevServer server({.port = 0, .contentDirectory = dir, .dataDirectory = data});
//   server.Start();                       // bound and accepting when it returns
//   server.Api().RegisterCommand("GetUserRequest", handler);
//   auto url = server.BaseUrl() + "/api";
//   server.Stop();                        // also done by the destructor
//
// The network runs on one thread of its own, the room channel with it; room connections
// after their upgrade run on threads of their own, one a core (RoomThreads.h). The
// accessors here are thread-safe.

#include "devserver/api/ApiDispatcher.h"
#include "devserver/transport/EventStreams.h"
#include "devserver/api/presents/PresentBox.h"
#include "devserver/transport/RequestLog.h"
#include "devserver/api/outside/TwitterPeer.h"
#include "devserver/storage/UploadStore.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string_view>
#include <string>
#include <vector>

namespace hv::devserver {

struct DevServerOptions {
  std::uint16_t port = 0;  // 0 picks a free port
  std::filesystem::path contentDirectory;
  std::filesystem::path dataDirectory;
  std::chrono::milliseconds eventDelay{20};          // between two server-sent events
  std::size_t maxFrameBytes = 1024 * 1024;           // larger room frames close the connection
  // What may wait to be sent to one room connection; a member whose own frames (the
  // server's answers and news to it) pass either is dropped.
  std::size_t maxQueuedBytes = 8 * 1024 * 1024;
  std::size_t maxQueuedFrames = 4096;
  // Relays are another's doing: past these (what one sender holds of a member's queue,
  // the queue's own bounds above, all queues together) a relayed frame is dropped for
  // that member, which stays; a member whose queue has not moved for roomWriteStall
  // is dropped, as it does not read.
  std::size_t maxQueuedBytesPerSender = 2 * 1024 * 1024;
  std::size_t maxTotalQueuedBytes = 256 * 1024 * 1024;
  std::chrono::milliseconds roomWriteStall{30000};
  // The room sockets' kernel send buffer (0: the system's, which grows to megabytes). What
  // the kernel holds is past the queue's order, where a member's own answers go before
  // others' relays: an echo would wait behind megabytes of a few large senders.
  int roomSendBufferBytes = 256 * 1024;
  std::size_t roomThreads = 0;  // the room connections' threads; 0: one a core
  // What one account may relay into one room (RelayAllowance), and what those relays may
  // cost their receivers together.
  double relayBytesPerSecond = 256 * 1024;
  double relayBurstBytes = 2 * 1024 * 1024;
  double relayFanOutBytesPerSecond = 8 * 1024 * 1024;
  double relayFanOutBurstBytes = 16 * 1024 * 1024;
  // Room connections one account may hold at once; an upgrade past it answers 429.
  std::size_t maxRoomConnectionsPerAccount = 8;
  // Frames one room connection may send: a steady rate with a burst on top; a
  // connection past it is closed (1008), the others are not affected.
  double maxRoomFramesPerSecond = 100;
  double roomFrameBurst = 200;
  // Request bodies per route; a larger one answers 413 before it is read.
  // Connections held at once, and from one source address (loopback is one): past
  // either a new connection is closed at once. The per-source bound leaves room for a
  // crowd of 5,000 room members on this machine.
  std::size_t maxConnections = 16384;
  std::size_t maxConnectionsPerSource = 8192;
  std::size_t maxApiBodyBytes = 1024 * 1024;
  std::size_t maxUploadBodyBytes = 32 * 1024 * 1024;
  std::size_t maxEventBodyBytes = 64 * 1024;
  std::size_t maxOtherBodyBytes = 64 * 1024;  // content, the room channel, unknown paths
  // What one event stream may hold; a request for more answers 413.
  std::size_t maxEventCount = 256;
  std::size_t maxEventStreamBytes = 1024 * 1024;
  std::chrono::seconds requestTimeout{30};           // to read one HTTP request
  // The stateful account, profile, world (GameAccounts) and present (PresentBox)
  // commands; off leaves every command to the generic answers.
  bool gameAccounts = true;
  bool maintenance = false;   // every SystemInfo reports maintenance
  bool forceUpdate = false;   // every SystemInfo asks for an update
};

class DevServer {
 public:
  // Throws std::filesystem::filesystem_error when the content directory does not exist.
  explicit DevServer(DevServerOptions options);
  ~DevServer();
  DevServer(const DevServer&) = delete;
  DevServer& operator=(const DevServer&) = delete;

  // Creates the data directory, binds and starts serving. Throws on failure (port in
  // use, data directory not creatable).
  void Start();
  // Closes every connection and joins the network thread. Idempotent.
  void Stop();

  std::uint16_t Port() const;
  std::string BaseUrl() const;       // "http://127.0.0.1:PORT"
  std::string WebSocketUrl() const;  // "ws://127.0.0.1:PORT/ws"

  ApiDispatcher& Api();
  TwitterPeer& Twitter();
  EventStreams& Streams();
  RequestLog& Requests();
  PresentBox& Presents();
  // Path part of a new upload address ("/upload/<token>") and, after the PUT, its file.
  std::string CreateUploadAddress();
  std::optional<std::filesystem::path> UploadedFile(std::string_view address) const;

  // Sends a notification frame to the room connections of `uid`; waits until it went
  // to the connections' queues and returns how many got it.
  int SendNotification(std::uint32_t uid, const Json& envelope);
  // The operator endpoint's token: read from <data>/operator-token, or made there
  // (owner-only) at the first Start.
  std::string OperatorToken() const;
  // Number of open room connections (for tests waiting on a disconnect).
  std::size_t RoomConnectionCount();
  // Number of connections present in `room` (for tests waiting until a status is taken).
  std::size_t RoomMemberCount(const std::string& room);
  // The account of an access token, if any.
  std::optional<std::int32_t> AccountOfToken(std::string_view accessToken);
  // The push tokens registered for an account's devices.
  std::vector<std::string> PushTokensOf(std::int32_t userId) const;

  // Switches of what SystemInfo reports, for tests of maintenance and forced updates.
  void SetMaintenance(bool on);
  void SetForceUpdate(bool on);
  // The login code last sent to `email` (the server logs it in place of a mail).
  std::optional<std::string> LatestLoginCode(const std::string& email) const;

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

}  // namespace hv::devserver
