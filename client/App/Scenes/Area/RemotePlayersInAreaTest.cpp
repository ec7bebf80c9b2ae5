// Other users in the real area scene: a second player on a plain socket of the
// development server's room sends what a peer sends, and the scene's table of online
// users shows it, replays its moves and lets it go after its silence.
#include "App/AppShellTestSupport.h"
#include "App/Scenes/Area/AreaRoomChannel.h"
#include "App/Scenes/Area/AreaScene.h"
#include "Core/Service/Area/IAreaSceneLoader.h"
#include "Core/Service/Download/IUnixtimeService.h"
#include "Core/Service/Player/Online/OnlinePlayer.h"
#include "Core/Service/Player/Online/OnlinePlayersTestSupport.h"
#include "Core/Service/Player/Online/OnlineUsersManager.h"

#include "engine/Core/Testing.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

namespace hv::testing {
namespace {

constexpr uint32_t kRinUid = 2002;

class RemotePlayersInAreaTest : public SignedInShellFixture {
 protected:
  RemotePlayersInAreaTest() : SignedInShellFixture("area-test-token", 7001, "Ari") {}

  static bool RunUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(30)) {
    return engine::testing::RunUntilReal(done, limit);
  }
  static int64_t NowMs() { return ServiceLocator::Get<IUnixtimeService>()->UnixtimeMsecOnServer(); }

  // The plaza built, with this client present in its room; returns the room.
  std::string EnterPlaza() {
    auto entering = ServiceLocator::Get<IAreaSceneLoader>()->ReplaceAreaAsync(
        std::make_shared<const Address>(std::string("novim-skyland"), std::string()), std::nullopt);
    EXPECT_TRUE(RunUntil([&] { return entering.IsCompleted(); }));
    entering.Result();
    EXPECT_TRUE(RunUntil([] {
      auto* builder = Find<AreaBuilder>();
      auto* channel = Find<AreaRoomChannel>();
      return builder && builder->IsComplete() && channel && !channel->DataPtr()->RoomID().empty();
    }));
    auto* channel = Find<AreaRoomChannel>();
    return channel ? channel->DataPtr()->RoomID() : std::string();
  }

  // Rin, on a socket of its own account, present in `room`.
  void JoinAsRin(const std::string& room) {
    using nlohmann::json;
    room_ = room;
    rin_ = std::make_unique<devserver::testing::TestWebSocket>(
        Server().Port(), devserver::testing::TestWebSocketOptions{.token = SignUpTestUser("Rin")});
    ASSERT_TRUE(rin_->Connected());
    rin_->Send(json{{"action", "status"}, {"env", "dev"}, {"uid", std::to_string(kRinUid)}, {"userId", 0},
                    {"userName", "Rin"}, {"profileImageUrl", ""}, {"worldId", room}, {"worldName", "w"}}
                   .dump());
    ASSERT_NE(rin_->Read().value_or("").find(R"("success":true)"), std::string::npos);
  }
  template <class T>
  void RinSends(WSDataType kind, const T& data) {
    using nlohmann::json;
    const std::string text = RecordText(kind, kRinUid, data, NowMs());
    ASSERT_TRUE(rin_->Send(json{{"action", "msg"}, {"room", room_}, {"hn", std::to_string(kRinUid)}, {"data", text}}.dump()));
  }
  static OnlinePlayer* RinInScene() {
    auto* users = Find<OnlineUsersManager>();
    return users ? users->Find(kRinUid) : nullptr;
  }

  std::unique_ptr<devserver::testing::TestWebSocket> rin_;
  std::string room_;
};

TEST_F(RemotePlayersInAreaTest, APeerAppearsFollowsItsMovesAndLeavesAfterItsSilence) {
  const std::string room = EnterPlaza();
  ASSERT_FALSE(room.empty());
  JoinAsRin(room);

  const engine::Vector3 start{3, 0, 2};
  // As a peer does, Rin repeats its Info record until it is seen.
  ASSERT_TRUE(RunUntil([&] {
    RinSends(WSDataType::Info, Info(kRinUid, "Rin", MoveText(start, {0, 0, 0}, 1, NowMs())));
    return engine::testing::RunUntilReal([] { return RinInScene() != nullptr; }, std::chrono::milliseconds(500));
  })) << "no remote player from Rin's Info record";
  engine::Ref<OnlinePlayer> rin(RinInScene());
  EXPECT_EQ(rin->State()->UserData().Username(), "Rin");
  EXPECT_LT((rin->transform().position() - start).magnitude(), 0.01f) << "made where its record says";
  EXPECT_EQ(Find<OnlineUsersManager>()->CurrentOnlinePlayerCount(), 1);

  // It walks: each Move record is newer than the last, and the replay follows them.
  const engine::Vector3 end{6, 0, 2};
  for (int step = 1; step <= 3; ++step) {
    const engine::Vector3 at = start + (end - start) * (static_cast<float>(step) / 3.f);
    RinSends(WSDataType::Move, MoveText(at, {3, 0, 0}, 1, NowMs()));
    engine::testing::RunUntilReal([] { return false; }, std::chrono::milliseconds(100));
  }
  RinSends(WSDataType::Move, MoveText(end, {0, 0, 0}, 1, NowMs()));
  EXPECT_TRUE(RunUntil([&] { return rin && (rin->transform().position() - end).magnitude() < 0.1f; }))
      << "the replay did not reach the last move";

  // Silent from now on, the socket still open: it leaves once the silence time is up.
  const auto silentSince = std::chrono::steady_clock::now();
  ASSERT_TRUE(RunUntil([&] { return !rin && RinInScene() == nullptr; }, std::chrono::seconds(40)));
  EXPECT_GE(std::chrono::steady_clock::now() - silentSince,
            std::chrono::seconds(OnlineUsersManager::ForceLeaveTimeLimitSec - 1));
  EXPECT_EQ(Find<OnlineUsersManager>()->CurrentOnlinePlayerCount(), 0);
}

}  // namespace
}  // namespace hv::testing
