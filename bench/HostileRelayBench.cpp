// The development server relaying one room of 200 clients, with and without 5 of them
// sending records at their limits: frames just under the frame size, each a record of
// as many values as a record may hold, sent back to back for as long as the server
// takes them. Each round 194 honest clients send one small record to the room and one
// more sends an echo; a round ends when the 194 x 194 deliveries to honest clients are
// in (the other 5 clients, when not hostile, only read). The clients read on four
// threads. Reports deliveries per second and the percentiles of relay and echo latency.
// The BM_RoomChannel… cases time the room channel alone in one room of 500 and 5,000
// members: joins, direct messages to one member, and leaves. The crowd cases put 5,000
// clients in one room of the server, and of a bare Beast broadcast server as the anchor
// (BareBroadcast.h), on the same rounds.
#include "devserver/transport/BoundedJson.h"
#include "devserver/DevServer.h"
#include "devserver/rooms/RoomChannel.h"

#include "RoomRelay/BareBroadcast.h"
#include "RoomRelay/RelayAccounts.h"
#include "RoomRelay/RelayConnect.h"
#include "RoomRelay/RelayWire.h"

#include "BenchShort.h"

#include <benchmark/benchmark.h>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>


namespace {

namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = boost::asio::ip::tcp;
using Json = nlohmann::json;
using hv::bench::ConnectAsAccount;
using hv::bench::TimedRecord;
using hv::bench::TokenOf;

constexpr int kClients = 200;
constexpr int kReadThreads = 4;  // the clients' own, so that their reading is not what is measured
constexpr int kSenders = 194;  // clients 1..194; client 0 sends the echo; the last 5 may be hostile
constexpr int kHonest = 195;
constexpr const char* kRoom = "bench-room_1";

using hv::bench::NowNs;

// A frame just under the server's frame size: one record holding as many values as a
// record may, padded with a string.
std::string OversizedFrame(std::uint32_t uid, std::size_t frameBytes) {
  std::string values = "[0";
  for (std::size_t i = 2; i < hv::devserver::kMaxRoomJsonElements - 8; ++i) values += ",0";
  values += "]";
  Json record{{"ua", 10}, {"uid", uid}, {"time", 0}, {"data", Json::parse(values)}, {"pad", ""}};
  const std::size_t base = Json{{"action", "msg"}, {"room", kRoom}, {"hn", "1"}, {"data", record.dump()}}.dump().size();
  record["pad"] = std::string(frameBytes - base - 1024, 'p');
  return Json{{"action", "msg"}, {"room", kRoom}, {"hn", std::to_string(uid)}, {"data", record.dump()}}.dump();
}

struct Client {
  explicit Client(boost::asio::io_context& io) : ws(io) {}
  websocket::stream<tcp::socket> ws;
  beast::flat_buffer buffer;
  std::string outgoing;
  std::uint32_t uid = 0;
  bool hostile = false;
  bool counted = false;  // one of the 195 honest clients, whose deliveries are measured
};

class Room {
 public:
  Room(std::uint16_t port, int hostile, std::size_t frameBytes) {
    for (int i = 0; i < kClients; ++i) {
      auto client = std::make_unique<Client>(ios_[static_cast<std::size_t>(i % kReadThreads)]);
      client->uid = static_cast<std::uint32_t>(2001 + i);
      client->hostile = i >= kHonest && i - kHonest < hostile;
      client->counted = i < kHonest;  // the last 5 only read when they are not hostile
      client->ws.read_message_max(64 * 1024 * 1024);
      ConnectAsAccount(client->ws, port, i);
      client->ws.write(boost::asio::buffer(
          Json{{"action", "status"}, {"uid", std::to_string(client->uid)}, {"userName", "u"}, {"worldId", kRoom}}.dump()));
      beast::flat_buffer answer;
      client->ws.read(answer);
      if (client->hostile) client->outgoing = OversizedFrame(client->uid, frameBytes);
      clients_.push_back(std::move(client));
    }
    for (auto& client : clients_) {
      Read(*client);
      if (client->hostile) Flood(*client);
    }
    for (auto& io : ios_) threads_.emplace_back([&io] { io.run(); });
  }
  ~Room() {
    stopping_ = true;
    for (auto& io : ios_) io.stop();
    for (auto& thread : threads_) thread.join();
  }

  bool Round() {
    {
      std::lock_guard lock(mutex_);
      delivered_ = 0;
      echoed_ = false;
    }
    Client* echo = clients_[0].get();
    boost::asio::post(echo->ws.get_executor(), [echo] {
      echo->outgoing = Json{{"action", "echo"}, {"room", ""}, {"hn", "0"}, {"data", std::to_string(NowNs())}}.dump();
      echo->ws.async_write(boost::asio::buffer(echo->outgoing), [](beast::error_code, std::size_t) {});
    });
    for (int i = 1; i <= kSenders; ++i) {
      Client* client = clients_[static_cast<std::size_t>(i)].get();
      boost::asio::post(client->ws.get_executor(), [client] {
        client->outgoing = TimedRecord(client->uid, kRoom);
        client->ws.async_write(boost::asio::buffer(client->outgoing), [](beast::error_code, std::size_t) {});
      });
    }
    std::unique_lock lock(mutex_);
    return done_.wait_for(lock, std::chrono::seconds(10),
                          [this] { return echoed_ && delivered_ == kSenders * (kHonest - 1); });
  }
  // The latencies so far are not counted.
  void Forget() {
    std::lock_guard lock(mutex_);
    relayLatencies.clear();
    echoLatencies.clear();
  }
  std::string Progress() {
    std::lock_guard lock(mutex_);
    return std::to_string(delivered_) + " of " + std::to_string(kSenders * (kHonest - 1)) + " deliveries, echo " +
           (echoed_ ? "in" : "missing");
  }

  std::vector<int64_t> relayLatencies, echoLatencies;  // taken once the rounds are over
  std::atomic<std::int64_t> hostileFramesSent{0};

 private:
  void Read(Client& client) {
    client.ws.async_read(client.buffer, [this, &client](beast::error_code ec, std::size_t) {
      if (ec) return;
      if (client.counted) {
        const auto data = client.buffer.data();
        const std::string_view text(static_cast<const char*>(data.data()), data.size());
        if (text.size() < 4096 && text.starts_with(R"({"action":"msg")")) {
          const size_t at = text.find(R"(\"time\":)");
          if (at != std::string::npos) {
            const int64_t latency = NowNs() - std::strtoll(text.data() + at + 9, nullptr, 10);
            std::lock_guard lock(mutex_);
            relayLatencies.push_back(latency);
            if (++delivered_ == kSenders * (kHonest - 1) && echoed_) done_.notify_one();
          }
        } else if (text.starts_with(R"({"action":"echo")")) {
          const size_t at = text.find(R"("data":")");
          const int64_t latency = NowNs() - std::strtoll(text.data() + at + 8, nullptr, 10);
          std::lock_guard lock(mutex_);
          echoLatencies.push_back(latency);
          echoed_ = true;
          if (delivered_ == kSenders * (kHonest - 1)) done_.notify_one();
        }
      }
      client.buffer.consume(client.buffer.size());
      Read(client);
    });
  }
  // As fast as the server takes them.
  void Flood(Client& client) {
    client.ws.async_write(boost::asio::buffer(client.outgoing), [this, &client](beast::error_code ec, std::size_t) {
      if (ec || stopping_) return;
      ++hostileFramesSent;
      Flood(client);
    });
  }

  std::array<boost::asio::io_context, kReadThreads> ios_;
  std::vector<std::unique_ptr<Client>> clients_;
  std::vector<std::thread> threads_;
  std::mutex mutex_;
  std::condition_variable done_;
  int delivered_ = 0;
  bool echoed_ = false;
  std::atomic<bool> stopping_{false};
};

double Percentile(std::vector<int64_t> values, double p) {
  if (values.empty()) return 0;
  const size_t index = std::min(values.size() - 1, static_cast<size_t>(p * static_cast<double>(values.size())));
  std::nth_element(values.begin(), values.begin() + static_cast<long>(index), values.end());
  return static_cast<double>(values[index]) / 1000.0;  // microseconds
}

// Arg: how many of the 200 send oversized records.
void BM_DevServerRelaysARoomOf200(benchmark::State& state) {
  const int hostile = static_cast<int>(state.range(0));
  hv::bench::RelayDataDirectory dir("hostile", kClients);
  hv::devserver::DevServerOptions options;
  options.contentDirectory = dir.path / "content";
  options.dataDirectory = dir.path / "data";
  // The rounds come faster than a client's frame rate allows; the hostile clients are
  // held by their byte allowances (what they send, and what its relays cost the room),
  // which stay as they are.
  options.maxRoomFramesPerSecond = 1e9;
  options.roomFrameBurst = 1e9;
  hv::devserver::DevServer server(options);
  server.Start();
  auto room = std::make_unique<Room>(server.Port(), hostile, options.maxFrameBytes);
  // The hostile clients' burst allowance goes first, as it would in a long run: spent,
  // and what it put in every reader's buffers read, over a few rounds left uncounted.
  std::this_thread::sleep_for(std::chrono::milliseconds(hostile > 0 ? 1000 : 0));
  for (int i = 0; i < 3; ++i) {
    if (!room->Round()) {
      state.SkipWithError(("a round did not complete: " + room->Progress()).c_str());
      return;
    }
  }
  room->Forget();
  for (auto _ : state) {
    if (!room->Round()) {
      state.SkipWithError(("a round did not complete: " + room->Progress()).c_str());
      return;
    }
  }
  const std::size_t open = server.RoomConnectionCount();
  const std::int64_t floods = room->hostileFramesSent.load();
  Room* r = room.get();
  state.SetItemsProcessed(state.iterations() * kSenders * (kHonest - 1));
  state.counters["relay_p50_us"] = Percentile(r->relayLatencies, 0.50);
  state.counters["relay_p99_us"] = Percentile(r->relayLatencies, 0.99);
  state.counters["echo_p50_us"] = Percentile(r->echoLatencies, 0.50);
  state.counters["echo_p99_us"] = Percentile(r->echoLatencies, 0.99);
  state.counters["connections"] = static_cast<double>(open);
  state.counters["oversized_sent"] = static_cast<double>(floods);
  room.reset();
}
BENCHMARK(BM_DevServerRelaysARoomOf200)->Arg(0)->Arg(5)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(bench::ShortTime(3));

// The room channel's own work for one crowded room, without sockets: each member an
// account of its own whose connection only counts what it is given.
class CountingPeer : public hv::devserver::RoomPeer {
 public:
  void SendText(std::string) override { ++frames; }
  void SendRelayed(std::shared_ptr<const std::string>, std::int64_t) override { ++frames; }
  std::int64_t frames = 0;
};

struct CrowdedRoom {
  explicit CrowdedRoom(int members) : peers(static_cast<std::size_t>(members)) {
    channel.SetRelayAllowance({1e15, 1e15, 1e15, 1e15});
    for (int i = 0; i < members; ++i) channel.Connect(peers[static_cast<std::size_t>(i)], 1000 + i);
  }
  static std::string Status(int member) {
    return Json{{"action", "status"}, {"uid", std::to_string(3001 + member)}, {"userName", "u"}, {"worldId", kRoom}}.dump();
  }
  void JoinAll() {
    for (std::size_t i = 0; i < peers.size(); ++i) channel.HandleFrame(peers[i], Status(static_cast<int>(i)), 0);
  }
  std::int64_t Frames() const {
    std::int64_t frames = 0;
    for (const auto& peer : peers) frames += peer.frames;
    return frames;
  }
  hv::devserver::RoomChannel channel;
  std::vector<CountingPeer> peers;
};

// Arg: members. All of them join one room, one status each: the time per join and the
// frames the joins sent (each member is told of each later arrival).
void BM_RoomChannelJoinsOneRoom(benchmark::State& state) {
  const int members = static_cast<int>(state.range(0));
  std::int64_t frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto room = std::make_unique<CrowdedRoom>(members);
    state.ResumeTiming();
    room->JoinAll();
    state.PauseTiming();
    frames = room->Frames();
    room.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * members);
  state.counters["frames_per_join"] = static_cast<double>(frames) / members;
}
BENCHMARK(BM_RoomChannelJoinsOneRoom)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(bench::Short(3));

// Arg: members. Direct messages to one of them (the probe's flood of Info records to a
// victim) from every other in turn: the time per message.
void BM_RoomChannelDirectMessagesInACrowd(benchmark::State& state) {
  const int members = static_cast<int>(state.range(0));
  CrowdedRoom room(members);
  room.JoinAll();
  std::vector<std::string> messages;
  for (int i = 1; i < members; ++i) {
    const std::string uid = std::to_string(3001 + i);
    messages.push_back(Json{{"action", "dm"}, {"room", "3001"}, {"hn", uid},
                            {"data", "{\"ua\":6,\"uid\":" + uid + ",\"time\":1,\"data\":{}}"}}
                           .dump());
  }
  std::size_t next = 0;
  for (auto _ : state) {
    const std::size_t sender = 1 + next % messages.size();
    room.channel.HandleFrame(room.peers[sender], messages[sender - 1], 0);
    ++next;
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RoomChannelDirectMessagesInACrowd)->Arg(500)->Arg(5000)->MinTime(bench::ShortTime(1));

// Arg: members. All of them leave the room they joined: the time per leave.
void BM_RoomChannelLeavesOneRoom(benchmark::State& state) {
  const int members = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    auto room = std::make_unique<CrowdedRoom>(members);
    room->JoinAll();
    state.ResumeTiming();
    for (auto& peer : room->peers) room->channel.Disconnect(peer);
    state.PauseTiming();
    room.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * members);
}
BENCHMARK(BM_RoomChannelLeavesOneRoom)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(bench::Short(3));

// Arg: members. That many clients, already connected, announce themselves in one room
// at once, each reading all it is sent: the time until every member has been told of
// every later one (n(n-1)/2 presences in all), and the frames a member got for them.
void BM_DevServerJoinsOneRoom(benchmark::State& state) {
  const int members = static_cast<int>(state.range(0));
  hv::bench::RelayDataDirectory dir("joins", members);
  hv::devserver::DevServerOptions options;
  options.contentDirectory = dir.path / "content";
  options.dataDirectory = dir.path / "data";
  hv::devserver::DevServer server(options);
  server.Start();
  std::int64_t frames = 0;
  for (auto _ : state) {
    state.PauseTiming();
    boost::asio::io_context io;
    std::vector<std::unique_ptr<Client>> clients;
    std::atomic<std::int64_t> received{0}, told{0};
    const std::int64_t everyone = static_cast<std::int64_t>(members) * (members - 1) / 2;
    for (int i = 0; i < members; ++i) {
      auto client = std::make_unique<Client>(io);
      client->uid = static_cast<std::uint32_t>(5001 + i);
      ConnectAsAccount(client->ws, server.Port(), i, false);
      client->outgoing =
          Json{{"action", "status"}, {"uid", std::to_string(client->uid)}, {"userName", "u"}, {"worldId", kRoom}}.dump();
      clients.push_back(std::move(client));
    }
    std::function<void(Client&)> read = [&](Client& client) {
      client.ws.async_read(client.buffer, [&](beast::error_code ec, std::size_t) {
        if (ec) return;
        const std::string text = beast::buffers_to_string(client.buffer.data());
        if (text.find(R"("success")") == std::string::npos) {
          ++received;
          // One member's presence, or several merged.
          for (std::size_t at = text.find(R"("hn":")"); at != std::string::npos; at = text.find(R"("hn":")", at + 1)) ++told;
        }
        client.buffer.consume(client.buffer.size());
        read(client);
      });
    };
    for (auto& client : clients) read(*client);
    std::thread thread([&] { io.run(); });
    state.ResumeTiming();
    boost::asio::post(io, [&] {
      for (auto& client : clients) client->ws.async_write(boost::asio::buffer(client->outgoing), [](beast::error_code, std::size_t) {});
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(5);
    while (told < everyone && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    state.PauseTiming();
    frames = received.load();
    if (told < everyone) {
      state.SkipWithError(("presences told: " + std::to_string(told.load()) + " of " + std::to_string(everyone)).c_str());
    }
    io.stop();
    thread.join();
    clients.clear();
    while (server.RoomConnectionCount() > 0) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * members);
  state.counters["frames_per_member"] = static_cast<double>(frames) / members;
}
BENCHMARK(BM_DevServerJoinsOneRoom)->Arg(1000)->Arg(2000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(bench::Short(3));

// A crowd of clients in one room, read on kCrowdThreads threads of their own. The join:
// every client sends its status at once; it is over when each has its answer and, with
// `presences`, has been told of every later one. Then rounds: kCrowdSenders members
// send a small record each to the room, and kCrowdEchoes bystanders time an echo each
// on a connection outside any room (as the scripted hostile run's bystanders do), read
// on a thread of their own so that the crowd's reading does not delay them; a round
// ends when every delivery and echo is in.
constexpr int kCrowdThreads = 4;
constexpr int kCrowdSenders = 20;
constexpr int kCrowdEchoes = 50;

class Crowd {
 public:
  Crowd(std::uint16_t port, int members, bool presences) : members_(members), presences_(presences) {
    for (int i = 0; i < members; ++i) {
      auto& io = ios_[static_cast<std::size_t>(i % kCrowdThreads)];
      auto client = std::make_unique<Client>(io);
      client->uid = static_cast<std::uint32_t>(7001 + i);
      ConnectAsAccount(client->ws, port, i);
      clients_.push_back(std::move(client));
    }
    for (int i = 0; i < kCrowdEchoes; ++i) {
      auto client = std::make_unique<Client>(echoIo_);
      ConnectAsAccount(client->ws, port, members + i);
      bystanders_.push_back(std::move(client));
    }
    for (auto& client : clients_) Read(*client);
    for (auto& client : bystanders_) Read(*client);
    for (auto& io : ios_) threads_.emplace_back([&io] { io.run(); });
    threads_.emplace_back([this] { echoIo_.run(); });
  }
  ~Crowd() {
    for (auto& io : ios_) io.stop();
    echoIo_.stop();
    for (auto& thread : threads_) thread.join();
  }
  // The accounts it takes: one a member and one a bystander.
  static int Accounts(int members) { return members + kCrowdEchoes; }

  // Seconds until every member has joined, or a negative number when it took too long.
  double Join() {
    const auto start = std::chrono::steady_clock::now();
    for (auto& client : clients_) {
      Client* c = client.get();
      boost::asio::post(c->ws.get_executor(), [c] {
        c->outgoing =
            Json{{"action", "status"}, {"uid", std::to_string(c->uid)}, {"userName", "u"}, {"worldId", kRoom}}.dump();
        c->ws.async_write(boost::asio::buffer(c->outgoing), [](beast::error_code, std::size_t) {});
      });
    }
    // Each member is told of those who come after it.
    const std::int64_t everyone = presences_ ? static_cast<std::int64_t>(members_) * (members_ - 1) / 2 : 0;
    const auto deadline = start + std::chrono::minutes(5);
    while ((answered_ < members_ || told_ < everyone) && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (answered_ < members_ || told_ < everyone) return -1;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }

  bool Round() {
    {
      std::lock_guard lock(mutex_);
      delivered_ = 0;
      echoed_ = 0;
    }
    for (int i = 0; i < kCrowdSenders; ++i) {
      Client* c = clients_[static_cast<std::size_t>(i)].get();
      boost::asio::post(c->ws.get_executor(), [c] {
        c->outgoing = TimedRecord(c->uid, kRoom);
        c->ws.async_write(boost::asio::buffer(c->outgoing), [](beast::error_code, std::size_t) {});
      });
    }
    for (auto& bystander : bystanders_) {
      Client* c = bystander.get();
      boost::asio::post(c->ws.get_executor(), [c] {
        c->outgoing = Json{{"action", "echo"}, {"room", ""}, {"hn", "0"}, {"data", std::to_string(NowNs())}}.dump();
        c->ws.async_write(boost::asio::buffer(c->outgoing), [](beast::error_code, std::size_t) {});
      });
    }
    const std::int64_t deliveries = static_cast<std::int64_t>(kCrowdSenders) * (members_ - 1);
    std::unique_lock lock(mutex_);
    return done_.wait_for(lock, std::chrono::seconds(60),
                          [&] { return delivered_ == deliveries && echoed_ == kCrowdEchoes; });
  }
  std::string Progress() {
    std::lock_guard lock(mutex_);
    return std::to_string(delivered_) + " deliveries, " + std::to_string(echoed_) + " echoes";
  }
  std::int64_t Deliveries() const { return static_cast<std::int64_t>(kCrowdSenders) * (members_ - 1); }
  // The frames of presence a member got in the join, on average (merging makes them few).
  double PresenceFramesPerMember() const { return static_cast<double>(presenceFrames_.load()) / members_; }

  std::vector<int64_t> relayLatencies, echoLatencies;

 private:
  void Read(Client& client) {
    client.ws.async_read(client.buffer, [this, &client](beast::error_code ec, std::size_t) {
      if (ec) return;
      const auto data = client.buffer.data();
      const std::string_view text(static_cast<const char*>(data.data()), data.size());
      const std::int64_t now = NowNs();
      if (text.starts_with(R"({"action":"msg")")) {
        const size_t at = text.find(R"(\"time\":)");
        if (at != std::string::npos) {
          const int64_t latency = now - std::strtoll(text.data() + at + 9, nullptr, 10);
          std::lock_guard lock(mutex_);
          relayLatencies.push_back(latency);
          ++delivered_;
          if (delivered_ == Deliveries() && echoed_ == kCrowdEchoes) done_.notify_one();
        }
      } else if (text.starts_with(R"({"action":"echo")")) {
        const size_t at = text.find(R"("data":")");
        const int64_t latency = now - std::strtoll(text.data() + at + 8, nullptr, 10);
        std::lock_guard lock(mutex_);
        echoLatencies.push_back(latency);
        ++echoed_;
        if (delivered_ == Deliveries() && echoed_ == kCrowdEchoes) done_.notify_one();
      } else if (text.starts_with(R"({"action":"status")")) {
        if (text.find(R"("success")") != std::string::npos) {
          ++answered_;
        } else {
          ++presenceFrames_;
          // One member's presence, or several merged.
          std::int64_t told = 0;
          for (size_t at = text.find(R"("hn":")"); at != std::string::npos; at = text.find(R"("hn":")", at + 1)) ++told;
          told_ += told;
        }
      }
      client.buffer.consume(client.buffer.size());
      Read(client);
    });
  }

  int members_;
  bool presences_;
  std::array<boost::asio::io_context, kCrowdThreads> ios_;
  boost::asio::io_context echoIo_;
  std::vector<std::unique_ptr<Client>> clients_;
  std::vector<std::unique_ptr<Client>> bystanders_;
  std::vector<std::thread> threads_;
  std::atomic<int> answered_{0};
  std::atomic<std::int64_t> told_{0};
  std::atomic<std::int64_t> presenceFrames_{0};
  std::mutex mutex_;
  std::condition_variable done_;
  std::int64_t delivered_ = 0;
  int echoed_ = 0;
};

// The process's resident memory now, server and clients together.
double ResidentMegabytes() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

void ReportCrowd(benchmark::State& state, Crowd& crowd, double joinSeconds, double joinedMegabytes) {
  state.SetItemsProcessed(state.iterations() * crowd.Deliveries());
  state.counters["join_s"] = joinSeconds;
  state.counters["rss_joined_mb"] = joinedMegabytes;
  state.counters["join_frames_per_member"] = crowd.PresenceFramesPerMember();
  state.counters["relay_p99_ms"] = Percentile(crowd.relayLatencies, 0.99) / 1000;
  state.counters["echo_p50_ms"] = Percentile(crowd.echoLatencies, 0.50) / 1000;
  state.counters["echo_p99_ms"] = Percentile(crowd.echoLatencies, 0.99) / 1000;
}

void RunCrowd(benchmark::State& state, std::uint16_t port, int members, bool presences) {
  Crowd crowd(port, members, presences);
  const double joined = crowd.Join();
  if (joined < 0) {
    state.SkipWithError("the crowd did not join within 5 minutes");
    return;
  }
  const double joinedMegabytes = ResidentMegabytes();
  for (auto _ : state) {
    if (!crowd.Round()) {
      state.SkipWithError(("a round did not complete: " + crowd.Progress()).c_str());
      return;
    }
  }
  ReportCrowd(state, crowd, joined, joinedMegabytes);
}

// Arg: members, all in one room of the server: the join (every member told of every
// later one) and then the rounds, each of 20 x (members - 1) deliveries and 50
// bystanders' echoes.
void BM_DevServerCrowdInOneRoom(benchmark::State& state) {
  const int members = static_cast<int>(state.range(0));
  hv::bench::RelayDataDirectory dir("crowd", Crowd::Accounts(members));
  hv::devserver::DevServerOptions options;
  options.contentDirectory = dir.path / "content";
  options.dataDirectory = dir.path / "data";
  options.maxRoomFramesPerSecond = 1e9;
  options.roomFrameBurst = 1e9;
  // Each of the 20 senders reaches 5,000 a round, rounds faster than a client sends.
  options.relayFanOutBytesPerSecond = 1e15;
  options.relayFanOutBurstBytes = 1e15;
  hv::devserver::DevServer server(options);
  server.Start();
  RunCrowd(state, server.Port(), members, true);
}
// Fixed rounds: each run of the function joins the crowd anew.
BENCHMARK(BM_DevServerCrowdInOneRoom)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(bench::Short(30));

// The anchor: the same crowd and rounds on a bare Beast broadcast server with as many
// threads as the server has room threads (its join answers the statuses, no presence).
void BM_BareBeastCrowdInOneRoom(benchmark::State& state) {
  const int members = static_cast<int>(state.range(0));
  hv::bench::BareBroadcast server(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())));
  RunCrowd(state, server.Port(), members, false);
}
BENCHMARK(BM_BareBeastCrowdInOneRoom)->Arg(5000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(bench::Short(30));

}  // namespace
