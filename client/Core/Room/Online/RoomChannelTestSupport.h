#pragma once
// Test support of the room channel: a signed-up account of the in-process development
// server in a world whose socket address is that server's /ws, the channel's timers on
// the test loop's manual clock, and a pump that lets the network work without moving
// that clock.
//
//   class MyTest : public hv::testing::RoomChannelFixture {};
//   TEST_F(MyTest, Echoes) {
//     EnterWorld("Mika");                          // sign-up, world information, connected
//     auto* ws = Channel();
//     Advance(1.0);                                // the heartbeat's first tick
//     ASSERT_TRUE(PumpUntil([&] { return ws->EchoResponseTime().Value() >= 0; }));
//   }
//
// Server time in tests: the local Unix time is kBaseUnixMs plus the manual clock, so a
// 10-second liveness window is 10 seconds of Advance, never wall time.

#include "Core/Room/RoomChannelBindings.h"
#include "Core/Records/Action/TextChatData.h"
#include "Core/Records/Socket/WSSyncData.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/Services/Download/IUnixtimeService.h"
#include "Core/Room/Online/WSClientService.h"
#include "Core/Room/ServerClock/UnixtimeService.h"
#include "Core/Services/User/SessionTestSupport.h"
#include "Core/Room/Socket/WSClientData.h"
#include "Core/Room/Socket/WSClientReceiver.h"
#include "Core/Room/Socket/WSClientSender.h"
#include "Core/Room/Socket/RoomPartsTestSupport.h"

#include "engine/Core/Testing.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace hv::testing {

class ManualUnixClock final : public ILocalUnixClock {
 public:
  static constexpr int64_t kBaseUnixMs = 1'767'225'600'000;  // 2026-01-01T00:00:00Z
  int64_t NowUnixMilliseconds() override {
    return kBaseUnixMs + static_cast<int64_t>(engine::testing::TestLoop::Current()->Clock().Now() * 1000.0);
  }
};

class RoomChannelFixture : public SessionFixture {
 protected:
  // `bindCore` binds the test's own Core layer (the room channel's or one above it).
  explicit RoomChannelFixture(void (*bindCore)() = hv::BindRoomChannelServices) : SessionFixture(bindCore) {}
  void SetUp() override {
    SessionFixture::SetUp();
    ServiceLocator::Add<ILocalUnixClock>(new ManualUnixClock());
  }

  // Signs `name` up on the server, asks for the world's information (which names the
  // server's /ws), makes the channel and waits until it is alive. False on failure.
  bool EnterWorld(const std::string& name = "Mika", const std::string& world = "novim-skyland") {
    SignUpAndFetchWorld(name, world);
    ServiceLocator::Get<UnixtimeService>();  // makes the channel, as the start-up does
    return PumpUntil([this] { return Channel()->IsAlive(); });
  }

  // The account and the world information, without making the channel.
  void SignUpAndFetchWorld(const std::string& name = "Mika", const std::string& world = "novim-skyland") {
    UserRepository::Init();
    Await(AreaInformationService::GetUserInfo());
    ServiceLocator::Get<UserRepositorySlot>()->current->SetUsername(name);
    Await(AreaInformationService::Signup(2000, 4));
    // As the app's login does with the answer's system information.
    auto info = AreaInformationService::LatestSystemInfo();
    ServiceLocator::Get<DomainService>()->SetupDomains(info && info->has_domains() ? &info->domains() : nullptr);
    Await(AreaInformationService::GetWorldInfo(world));
  }

  // The current world information with its socket address replaced.
  static void SetSocketAddress(const std::string& ws) {
    auto info = std::make_shared<proto::WorldInfoResponse>(*AreaInformationService::CurrentWorldInfo());
    info->mutable_socket()->set_ws(ws);
    AreaInformationService::ApplyWorldInfoResponse(info);
  }

  WSClientService* Channel() { return ServiceLocator::Get<WSClientService>(); }

  // Another player on a plain socket of its own account (`token`), present in `room` as
  // `uid`; none when the server refused.
  std::unique_ptr<devserver::testing::TestWebSocket> JoinOnPlainSocket(const std::string& token,
                                                                      const std::string& room, uint32_t uid) {
    using nlohmann::json;
    auto b = std::make_unique<devserver::testing::TestWebSocket>(
        Server().Port(), devserver::testing::TestWebSocketOptions{.token = token});
    if (!b->Connected()) return nullptr;
    b->Send(json{{"action", "status"}, {"env", "dev"}, {"uid", std::to_string(uid)}, {"userId", 0},
                 {"userName", "Rin"}, {"profileImageUrl", ""}, {"worldId", room}, {"worldName", "w"}}
                .dump());
    if (b->Read().value_or("").find(R"("success":true)") == std::string::npos) return nullptr;
    return b;
  }

  // The chat texts among the next frames `b` reads.
  static std::vector<std::string> ChatLinesRead(devserver::testing::TestWebSocket& b, int frames) {
    std::vector<std::string> lines;
    for (int i = 0; i < frames; ++i) {
      auto frame = b.Read(std::chrono::milliseconds(500));
      if (!frame) break;
      const auto parsed = nlohmann::json::parse(*frame, nullptr, false);
      if (parsed.is_object() && parsed.value("action", "") == "chat") {
        lines.push_back(WSSyncData<TextChatData>::ConvertTo(parsed.value("data", "")).msg);
      }
    }
    return lines;
  }

  // Frames without clock time until pred holds or the wall-clock limit passes.
  static bool PumpUntil(const std::function<bool()>& pred, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
      if (pred()) return true;
      engine::testing::RunFrames(1, 0.0);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return pred();
  }
  // Frames without clock time for a while: what the network does meanwhile arrives.
  static void Pump(std::chrono::milliseconds duration) {
    PumpUntil([] { return false; }, duration);
  }
  // Moves the manual clock in frames of 1/30 s, pumping the network after each. Each frame
  // also leaves the network a moment of real time: in an optimised build 30 frames pass in
  // a millisecond, and a second of the clock would pass before the server could answer
  // the channel's liveness echo, which then counts as lost and reconnects.
  static void Advance(double seconds, double frame = 1.0 / 30.0) {
    for (double passed = 0; passed < seconds - 1e-9; passed += frame) {
      engine::testing::RunFrames(1, frame);
      std::this_thread::sleep_for(std::chrono::microseconds(500));
      engine::testing::RunFrames(1, 0.0);
    }
  }

  engine::CompositeDisposable subs_;
};

// The room channel's parts of one player in the world: its data, sender and receiver,
// released (in that order's reverse) before the loop they post to.
//
//   class MyTest : public hv::testing::RoomChannelPartsFixture {};
//   const std::string room = EnterAsFirstPlayer();   // "Mika", uid kFirstUid, in Skyland
//   sender->Send(...);
class RoomChannelPartsFixture : public RoomChannelFixture {
 public:
  static constexpr uint32_t kFirstUid = 1001;

 protected:
  explicit RoomChannelPartsFixture(void (*bindCore)() = hv::BindRoomChannelServices) : RoomChannelFixture(bindCore) {}
  // Tests that destroy objects of their own do so first, then call this.
  void TearDown() override {
    receiver.reset();
    sender.reset();
    data.reset();
    RoomChannelFixture::TearDown();
  }

  // "Mika" in the Skyland world as kFirstUid, with the channel's parts made; returns
  // the world's room (empty when the entry failed).
  std::string EnterAsFirstPlayer() {
    if (!EnterWorld("Mika")) return {};
    auto user = ServiceLocator::Get<UserRepositorySlot>()->current;
    user->SetUID(kFirstUid);
    user->SetCurrentAddress(std::make_shared<Address>("novim-skyland", ""));
    data = std::make_shared<WSClientData>();
    sender = std::make_shared<WSClientSender>(data, hv::testing::SenderCollaborators());
    receiver = std::make_shared<WSClientReceiver>(engine::FrameLoop::Current().GetPostTarget(),
        hv::testing::ReceiverCollaborators());
    return AreaInformationService::CurrentWorldInfo()->socket().room();
  }

  std::shared_ptr<WSClientData> data;
  std::shared_ptr<WSClientSender> sender;
  std::shared_ptr<WSClientReceiver> receiver;
};

// The first and the second player of the room tests that run two.
inline constexpr uint32_t kUidA = RoomChannelPartsFixture::kFirstUid;
inline constexpr uint32_t kUidB = 2002;

}  // namespace hv::testing
