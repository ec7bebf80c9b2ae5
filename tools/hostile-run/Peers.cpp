#include "Peers.h"

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/post.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <algorithm>
#include <cmath>
#include <deque>

namespace hv::hostile {

namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = boost::asio::ip::tcp;

std::int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
      .count();
}

std::string Record(int ua, std::uint32_t uid, const Json& data) {
  return Json{{"ua", ua}, {"uid", uid}, {"time", NowMs()}, {"data", data}}.dump();
}

namespace {

// The movement text of a record: position in tenths, the rotation's identity, the
// server clock.
std::string MoveText(double x, double z) {
  return Json{{"pos", {std::lround(x * 10), 0, std::lround(z * 10)}},
              {"vel", Json::array()},
              {"rot", {0, 0, 0, 10}},
              {"wc", 0},
              {"tms", NowMs()}}
      .dump();
}

}  // namespace

std::string InfoRecord(std::uint32_t uid, std::string_view name, std::string_view skin, double x, double z) {
  Json info{{"uid", uid},       {"username", name}, {"hp", 100},
            {"maxHP", 100},     {"avatarSize", 1},  {"move", MoveText(x, z)},
            {"items", Json::array({{{"address", skin}, {"avatarInfo", Json::object()}}})}};
  return Record(2, uid, info);
}

std::string MoveRecord(std::uint32_t uid, double x, double z) { return Record(10, uid, MoveText(x, z)); }

std::string ChatRecord(std::uint32_t uid, std::string_view name, std::string_view text) {
  return Record(6, uid, Json{{"userID", 0}, {"name", name}, {"msg", text}});
}

std::string Frame(std::string_view action, std::string_view room, std::uint32_t uid, std::string_view data) {
  return Json{{"action", action}, {"room", room}, {"hn", std::to_string(uid)}, {"data", data}}.dump();
}

std::string Status(std::uint32_t uid, std::string_view room, std::string_view name) {
  return Json{{"action", "status"}, {"uid", std::to_string(uid)}, {"userName", name}, {"worldId", room}}.dump();
}

std::string MainRoomOf(const std::string& room) { return room.substr(0, room.find('_')); }

Json CallApi(std::uint16_t port, const std::string& command, Json data, const std::string& token) {
  data["basic"] = {{"atoken", token}, {"platform", "android"}, {"version", "1.0.0"}};
  const auto reply = devserver::testing::HttpRequest(port, "POST", "/api", Json{{"command", command}, {"data", data}}.dump(),
                                                     {{"Content-Type", "application/json"}}, std::chrono::seconds(20));
  return Json::parse(reply.Body(), nullptr, false);
}

/* ACCOUNTS */

std::string Accounts::SignUpOne(const std::string& device, const std::string& name) {
  const Json fetched = CallApi(port_, "UserGetRequest", {{"uuid", device}}, "");
  if (!fetched.is_object() || !fetched.value("success", false)) return {};
  const std::string token = fetched["userDetail"]["userCredential"].value("atoken", "");
  const Json signedUp =
      CallApi(port_, "UserSignupRequest", {{"uuid", device}, {"userName", name}, {"birthYear", 2000}, {"birthMonth", 1}},
              token);
  return signedUp.is_object() && signedUp.value("success", false) ? token : std::string();
}

std::vector<std::string> Accounts::SignUp(std::size_t count, const std::string& prefix) {
  std::vector<std::string> tokens(count);
  std::vector<std::thread> threads;
  constexpr std::size_t kThreads = 6;
  for (std::size_t t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (std::size_t i = t; i < count; i += kThreads) {
        tokens[i] = SignUpOne(prefix + "-device-" + std::to_string(i), prefix.substr(0, 8) + std::to_string(i));
      }
    });
  }
  for (auto& thread : threads) thread.join();
  return tokens;
}

std::unique_ptr<TestWebSocket> JoinRoom(std::uint16_t port, const std::string& token, std::uint32_t uid,
                                        const std::string& room, int receiveBufferBytes) {
  auto ws = std::make_unique<TestWebSocket>(
      port, devserver::testing::TestWebSocketOptions{.token = token, .receiveBufferBytes = receiveBufferBytes});
  if (!ws->Connected() || !ws->Send(Status(uid, room))) return nullptr;
  const Json answer = Json::parse(ws->Read().value_or("{}"), nullptr, false);
  if (!answer.is_object() || !answer.value("success", false)) return nullptr;
  return ws;
}

std::optional<std::vector<std::string>> ReadUntilEcho(TestWebSocket& ws, const std::string& probe,
                                                      std::chrono::milliseconds timeout) {
  if (!ws.Send(Json{{"action", "echo"}, {"room", ""}, {"hn", "0"}, {"data", probe}}.dump())) return std::nullopt;
  const auto end = std::chrono::steady_clock::now() + timeout;
  std::vector<std::string> before;
  while (std::chrono::steady_clock::now() < end) {
    auto text = ws.Read(std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()));
    if (!text) return std::nullopt;
    if (text->starts_with(R"({"action":"echo")") && text->find("\"" + probe + "\"") != std::string::npos) return before;
    if (before.size() < 1000) before.push_back(std::move(*text));
  }
  return std::nullopt;
}

bool EchoRoundTrip(TestWebSocket& ws, const std::string& probe, std::chrono::milliseconds timeout) {
  return ReadUntilEcho(ws, probe, timeout).has_value();
}

/* BYSTANDER */

Bystander::Bystander(std::uint16_t port, std::string token, std::uint32_t uid, std::string room) {
  member_ = JoinRoom(port, token, uid, room);
  const auto connectPinger = [port, token] {
    return std::make_unique<TestWebSocket>(port, devserver::testing::TestWebSocketOptions{.token = token});
  };
  pinger_ = connectPinger();
  joined_ = member_ != nullptr && pinger_->Connected();
  if (!joined_) return;
  reader_ = std::thread([this] {
    for (int seq = 0; !stop_; ++seq) {
      // However much the room queued before it, an echo a member waits 20 s for is gone.
      if (!EchoRoundTrip(*member_, "member-" + std::to_string(seq), std::chrono::seconds(20))) {
        dropped_ = true;
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  });
  timer_ = std::thread([this, connectPinger] {
    for (int seq = 0; !stop_; ++seq) {
      // A read that timed out closed the pinger: it is outside any room, so a new one
      // times the server the same way.
      if (!pinger_->Connected()) pinger_ = connectPinger();
      const auto sent = std::chrono::steady_clock::now();
      const bool answered = EchoRoundTrip(*pinger_, "bystander-" + std::to_string(seq));
      const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - sent).count();
      {
        std::lock_guard lock(mutex_);
        latencies_.push_back(answered ? ms : 5000.0);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
  });
}

Bystander::~Bystander() {
  stop_ = true;
  if (reader_.joinable()) reader_.join();
  if (timer_.joinable()) timer_.join();
}

std::vector<double> Bystander::TakeLatencies() {
  std::lock_guard lock(mutex_);
  return std::exchange(latencies_, {});
}

/* CROWD */

struct Crowd::Loop {
  boost::asio::io_context io;
  boost::asio::executor_work_guard<boost::asio::io_context::executor_type> work = boost::asio::make_work_guard(io);
  std::thread thread{[this] { io.run(); }};
};

struct Crowd::Player {
  explicit Player(boost::asio::io_context& io) : ws(io), timer(io) {}
  websocket::stream<tcp::socket> ws;
  boost::asio::steady_timer timer;
  beast::flat_buffer buffer;
  std::deque<std::string> out;
  bool writing = false;
  std::atomic<bool> open{false};
  std::uint32_t uid = 0;
  bool announced = false;
  double x = 0, z = 0;
  int ticks = 0;
  std::int64_t lastInfoMs = 0;
  std::int64_t lastRoomMs = 0;

  void Send(std::string text) {
    if (!open || out.size() > 64) return;  // a server that does not take them: these go
    out.push_back(std::move(text));
    if (!writing) WriteNext();
  }
  void WriteNext() {
    if (out.empty()) {
      writing = false;
      return;
    }
    writing = true;
    ws.async_write(boost::asio::buffer(out.front()), [this](beast::error_code ec, std::size_t) {
      out.pop_front();
      if (ec) {
        open = false;
        out.clear();
        writing = false;
        return;
      }
      WriteNext();
    });
  }
  void ReadNext() {
    ws.async_read(buffer, [this](beast::error_code ec, std::size_t) {
      if (ec) {
        open = false;
        return;
      }
      buffer.consume(buffer.size());
      ReadNext();
    });
  }
};

Crowd::Crowd(std::uint16_t port, std::string room, std::uint32_t victimUid, std::pair<double, double> around)
    : port_(port), room_(std::move(room)), victimUid_(victimUid), around_(around) {
  const unsigned threads = std::clamp(std::thread::hardware_concurrency() / 4, 1u, 4u);
  for (unsigned i = 0; i < threads; ++i) loops_.push_back(std::make_unique<Loop>());
}

Crowd::~Crowd() {
  for (auto& loop : loops_) {
    loop->work.reset();
    loop->io.stop();
  }
  for (auto& loop : loops_) loop->thread.join();
  players_.clear();
}

std::size_t Crowd::Join(const std::vector<std::string>& tokens, std::size_t count, std::size_t perAccount,
                        std::uint32_t firstUid, std::size_t announced) {
  announced_ = announced;
  const std::size_t base = players_.size();
  for (std::size_t i = 0; i < count; ++i) {
    Loop& loop = *loops_[(base + i) % loops_.size()];
    auto player = std::make_unique<Player>(loop.io);
    player->uid = firstUid + static_cast<std::uint32_t>(i);
    player->announced = i < announced;
    // Spread on rings about the spawn point, nearer ones first.
    const double angle = static_cast<double>(i) * 2.399963;
    const double radius = 3.0 + 0.4 * static_cast<double>(i % 100);
    player->x = around_.first + radius * std::cos(angle);
    player->z = around_.second + radius * std::sin(angle);
    players_.push_back(std::move(player));
  }
  // The set-up is blocking, on a few threads; each player reads from its loop once in.
  std::atomic<std::size_t> joined{0};
  std::vector<std::thread> threads;
  constexpr std::size_t kThreads = 4;
  for (std::size_t t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (std::size_t i = t; i < count; i += kThreads) {
        Player& player = *players_[base + i];
        const std::string& token = tokens[(i / perAccount) % tokens.size()];
        try {
          player.ws.next_layer().connect({boost::asio::ip::make_address_v4("127.0.0.1"), port_});
          player.ws.next_layer().set_option(tcp::no_delay(true));
          const std::string bearer = "Bearer " + token;
          player.ws.set_option(websocket::stream_base::decorator(
              [bearer](websocket::request_type& request) { request.set(beast::http::field::authorization, bearer); }));
          player.ws.read_message_max(2 * 1024 * 1024);
          player.ws.handshake("127.0.0.1", "/ws");
          player.ws.text(true);
          player.ws.write(boost::asio::buffer(Status(player.uid, room_, "fake" + std::to_string(i))));
          beast::flat_buffer answer;
          player.ws.read(answer);
          if (beast::buffers_to_string(answer.data()).find("\"success\":true") == std::string::npos) continue;
        } catch (const std::exception&) {
          continue;
        }
        player.open = true;
        ++joined;
        boost::asio::post(player.ws.get_executor(), [this, &player] {
          player.ReadNext();
          if (player.announced) {
            player.lastInfoMs = player.lastRoomMs = NowMs();
            player.Send(Frame("msg", room_, player.uid,
                              InfoRecord(player.uid, "fake", "common::skin::Skin::avatar-sample_lite", player.x, player.z)));
          }
        });
      }
    });
  }
  for (auto& thread : threads) thread.join();
  return joined;
}

void Crowd::Flood(std::chrono::milliseconds duration, double rate) {
  const auto end = std::chrono::steady_clock::now() + duration;
  for (std::size_t i = 0; i < players_.size(); ++i) {
    Player& player = *players_[i];
    boost::asio::post(player.ws.get_executor(), [this, &player, i, rate, end] { Tick(player, i, rate, end); });
  }
  std::this_thread::sleep_until(end + std::chrono::milliseconds(200));
}

void Crowd::Tick(Player& player, std::size_t index, double rate, std::chrono::steady_clock::time_point end) {
  if (!player.open || std::chrono::steady_clock::now() >= end) return;
  ++player.ticks;
  // Walking about a little each tick.
  player.x += 0.3 * std::cos(player.ticks * 0.7 + static_cast<double>(index));
  player.z += 0.3 * std::sin(player.ticks * 0.7 + static_cast<double>(index));
  const std::string victim = std::to_string(victimUid_);
  if (player.ticks % 2 == 0) {
    player.Send(Frame("dm", victim, player.uid, MoveRecord(player.uid, player.x, player.z)));
  } else {
    player.Send(Frame("dm", victim, player.uid,
                      InfoRecord(player.uid, "fake", "common::skin::Skin::avatar-sample_lite", player.x, player.z)));
  }
  ++sent_;
  // What goes to the room reaches every member: a move every 2 s, the Info every 5 s.
  if (player.announced && NowMs() - player.lastRoomMs >= 2000) {
    player.lastRoomMs = NowMs();
    if (NowMs() - player.lastInfoMs >= 5000) {
      player.lastInfoMs = NowMs();
      player.Send(Frame("msg", room_, player.uid,
                        InfoRecord(player.uid, "fake", "common::skin::Skin::avatar-sample_lite", player.x, player.z)));
    } else {
      player.Send(Frame("msg", room_, player.uid, MoveRecord(player.uid, player.x, player.z)));
    }
    ++sent_;
  }
  // The first tick of each player is spread over the period so that they do not come
  // all at once.
  const auto period = std::chrono::microseconds(static_cast<std::int64_t>(1e6 / rate));
  const auto wait = player.ticks == 1 ? period * static_cast<std::int64_t>(index % 97) / 97 : period;
  player.timer.expires_after(wait);
  player.timer.async_wait([this, &player, index, rate, end](beast::error_code ec) {
    if (!ec) Tick(player, index, rate, end);
  });
}

std::size_t Crowd::Open() const {
  return static_cast<std::size_t>(
      std::count_if(players_.begin(), players_.end(), [](const auto& player) { return player->open.load(); }));
}

}  // namespace hv::hostile
