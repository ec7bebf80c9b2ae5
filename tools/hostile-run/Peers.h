#pragma once
// The peers of the hostile run: accounts signed up through the server's API, the
// records a client sends, a crowd of fake players on asynchronous sockets, and
// bystanders that time their echoes.
//
//   Accounts accounts(port);
//   std::vector<std::string> tokens = accounts.SignUp(40, "fake");
//   Crowd crowd(port, room, victimUid);
//   crowd.Join(tokens, 300, 8);          // 8 room connections per account
//   crowd.Flood(std::chrono::seconds(5));
//
// Crowd runs its sockets on threads of its own; Bystander on one thread of its own.

#include "devserver/testing/DevServerFixture.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

namespace hv::hostile {

using Json = nlohmann::json;
using devserver::testing::TestWebSocket;

std::int64_t NowMs();

// The lite sample skin the peers wear: small to send, as a crowd's are.
inline constexpr const char* kLiteSkin = "common::skin::Skin::avatar-sample_lite";

// Record texts as the client writes them.
std::string Record(int ua, std::uint32_t uid, const Json& data);
// Info of a player standing at (x, z) metres wearing the skin `skin`.
std::string InfoRecord(std::uint32_t uid, std::string_view name, std::string_view skin, double x, double z);
std::string MoveRecord(std::uint32_t uid, double x, double z);
std::string ChatRecord(std::uint32_t uid, std::string_view name, std::string_view text);
// A room frame ("msg", "chat", "bmsg", "dm"); for "dm" the room is the target's uid.
std::string Frame(std::string_view action, std::string_view room, std::uint32_t uid, std::string_view data);
std::string Status(std::uint32_t uid, std::string_view room, std::string_view name = "peer");
std::string MainRoomOf(const std::string& room);

// One API call as the client makes it; the parsed answer, or null.
Json CallApi(std::uint16_t port, const std::string& command, Json data, const std::string& token);

class Accounts {
 public:
  explicit Accounts(std::uint16_t port) : port_(port) {}
  // Signs up `count` new accounts (on a few threads) and returns their tokens; empty
  // entries for those that failed.
  std::vector<std::string> SignUp(std::size_t count, const std::string& prefix);
  std::string SignUpOne(const std::string& device, const std::string& name);

 private:
  std::uint16_t port_;
};

// A room connection on its own account, present in `room` as `uid`; none when the
// upgrade or the status failed.
std::unique_ptr<TestWebSocket> JoinRoom(std::uint16_t port, const std::string& token, std::uint32_t uid,
                                        const std::string& room, int receiveBufferBytes = 0);
// Sends an echo of `probe` and reads until it comes back: the frames that came before
// it, or none when the connection closed or it did not come within `timeout`. (A
// TestWebSocket's read that times out closes it: an echo is how to wait for "nothing
// more".)
std::optional<std::vector<std::string>> ReadUntilEcho(TestWebSocket& ws, const std::string& probe,
                                                      std::chrono::milliseconds timeout = std::chrono::seconds(5));
bool EchoRoundTrip(TestWebSocket& ws, const std::string& probe,
                   std::chrono::milliseconds timeout = std::chrono::seconds(5));

// An honest member of the room, reading (and dropping) whatever the room relays up to
// an echo of its own every 100 ms, with a second connection of its account outside any room that sends an echo every 100 ms
// and times it: the server's own delay, without the room's traffic queued before it.
class Bystander {
 public:
  Bystander(std::uint16_t port, std::string token, std::uint32_t uid, std::string room);
  ~Bystander();
  Bystander(const Bystander&) = delete;
  Bystander& operator=(const Bystander&) = delete;

  bool Joined() const { return joined_; }
  // Whether the server closed its room connection (it was dropped) since the start.
  bool Dropped() const { return dropped_; }
  // Echo latencies (ms) since the last call; a lost echo counts as its time-out.
  std::vector<double> TakeLatencies();

 private:
  std::unique_ptr<TestWebSocket> member_;
  std::unique_ptr<TestWebSocket> pinger_;
  bool joined_ = false;
  std::atomic<bool> dropped_{false};
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::vector<double> latencies_;
  std::thread reader_;
  std::thread timer_;
};

// Fake players on one socket each; each account holds `perAccount` connections.
class Crowd {
 public:
  // The players stand about (x, z), where the victim is.
  Crowd(std::uint16_t port, std::string room, std::uint32_t victimUid, std::pair<double, double> around);
  ~Crowd();
  Crowd(const Crowd&) = delete;
  Crowd& operator=(const Crowd&) = delete;

  // Connects `count` players (uids from `firstUid`), each present in the room; returns
  // how many joined. The first `announced` of them send their Info to the room (so that
  // the victim makes them players), the rest only by direct message.
  std::size_t Join(const std::vector<std::string>& tokens, std::size_t count, std::size_t perAccount,
                   std::uint32_t firstUid, std::size_t announced);
  // For `duration`: every player sends `rate` records a second to the victim by direct
  // message (Info and Move in turn, walking about), the announced ones their Info to
  // the room every 5 s as a client does.
  void Flood(std::chrono::milliseconds duration, double rate);
  std::size_t Open() const;
  std::uint64_t Sent() const { return sent_; }

 private:
  struct Player;
  struct Loop;
  void Tick(Player& player, std::size_t index, double rate, std::chrono::steady_clock::time_point end);

  std::uint16_t port_;
  std::string room_;
  std::uint32_t victimUid_;
  std::pair<double, double> around_;
  std::vector<std::unique_ptr<Loop>> loops_;
  std::vector<std::unique_ptr<Player>> players_;
  std::atomic<std::uint64_t> sent_{0};
  std::size_t announced_ = 0;
};

}  // namespace hv::hostile
