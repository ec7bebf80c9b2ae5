/*
 * Tests two in-world components against fake or test-scoped services. The gacha tests deliver
 * records through a fake room channel and follow the throw by counting tagged objects and noting
 * when the effect plays. The texture test lets a load fail and looks at the logged warning and the
 * image left in place.
 */
#include "Base/ServiceLocatorTestScope.h"
#include "Core/UI/CoreServiceBindings.h"
#include "Core/Records/Player/PlayerRecords.h"
#include "Core/World/Gimmick/FieldItem/FieldItemRepository.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/Services/User/SessionTestSupport.h"
#include "Core/Room/Socket/RoomChannelTestSupport.h"
#include "Core/UI/InWorld/OnlinePlayerGachaExecute.h"
#include "Core/UI/InWorld/ServerTextureLoader.h"
#include "Core/Room/Socket/RoomPartsTestSupport.h"

#include "engine/Core/Debug.h"
#include "engine/Core/Testing.h"
#include "engine/Scene/SceneManager.h"
#include "engine/Scene/SceneObject.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hv {
namespace {

// Stands in for the avatar's player under user id 7 and notes the frame time of each effect, so a
// test can check both how often and when it played.
class Player final : public IOnlinePlayer {
 public:
  uint32_t UserId() const override { return 7; }
  engine::Vector3 AvatarPosition() const override { return {}; }
  void PlayGetItemEffect() override { effects.push_back(engine::Time::time()); }
  std::vector<double> effects;
};

// The record carries three values, and the replay test below sees three items thrown for it.
std::string GachaRecord(uint32_t uid) {
  return engine::RecordJson::ToJson(
      WSSyncData<SyncGachaExecutetData>{WSDataType::Gacha_Execute, uid, 1, SyncGachaExecutetData{{5, 0, 5}}});
}

class GachaReplayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ServiceLocator::Add<IRoomChannel>(channel);
    UserRepository::Init();
    // The local user is 42, different from both senders used below, so the match under test is
    // with the avatar's player and not with the local user.
    ServiceLocator::Get<UserRepositorySlot>()->current->SetUID(42);
    auto* item = engine::SceneObject::Create("FieldItem");
    item->SetTag("ThrownItem");
    // The template carries the same tag as its copies; kept inactive, it is not counted, which is
    // why the count can be 0 before a throw.
    item->SetActive(false);
    ServiceLocator::Get<FieldItemRepository>()->SetFieldItemObject(item);
    ServiceLocator::Get<FieldItemRepository>()->SetRequiredItemCount(3);
  }
  int ItemsInFlight() const {
    return static_cast<int>(engine::SceneManager::Instance().FindObjectsWithTag("ThrownItem").size());
  }

  engine::testing::TestLoop loop;
  hv::testing::ServiceLocatorTestScope services{BindCoreServices};
  testing::FakeRoomChannel* channel = new testing::FakeRoomChannel();
};

TEST_F(GachaReplayTest, OnlyThePlayersOwnRecordThrowsItsItemsOneByOneThenPlaysTheEffect) {
  Player player;
  auto receiver = std::make_shared<WSClientReceiver>(engine::FrameLoop::Current().GetPostTarget(),
      hv::testing::ReceiverCollaborators());
  auto* avatar = engine::SceneObject::Create("Avatar");
  avatar->AddComponent<OnlinePlayerGachaExecute>()->Constructor(receiver, &player,
                                                                ServiceLocator::Get<FieldItemRepository>());

  channel->Deliver(GachaRecord(8), 8, 80);  // another player's throw
  // Longer than the whole replay of about 0.9 s, so a throw that merely started late would show up
  // too.
  engine::testing::AdvanceSeconds(2.0);
  EXPECT_TRUE(player.effects.empty());
  EXPECT_EQ(ItemsInFlight(), 0);

  channel->Deliver(GachaRecord(7), 7, 70);
  engine::testing::RunFrames(1);
  const double start = engine::Time::time();
  EXPECT_EQ(ItemsInFlight(), 1);
  // Items leave 0.3 s apart, at about 0, 0.3 and 0.6 s. The checks fall shortly after each step,
  // at 0.35, 0.65 and 1.0 s, so a frame more or less does not change the count.
  engine::testing::AdvanceSeconds(0.35);
  EXPECT_EQ(ItemsInFlight(), 2);
  engine::testing::AdvanceSeconds(0.3);
  EXPECT_EQ(ItemsInFlight(), 3);
  EXPECT_TRUE(player.effects.empty());
  engine::testing::AdvanceSeconds(0.35);
  ASSERT_EQ(player.effects.size(), 1u);
  EXPECT_NEAR(player.effects[0] - start, 0.9, 0.05);  // 0.3 s after the third
  // About 2.1 s after the first throw and 1.5 s after the third, enough for the last copy to land.
  engine::testing::AdvanceSeconds(1.1);
  EXPECT_EQ(ItemsInFlight(), 0);  // each copy goes when it lands
  receiver->Dispose();
}

class ServerTextureLoaderTest : public testing::SessionFixture {
 protected:
  ServerTextureLoaderTest() : SessionFixture(hv::BindCoreServices) {}
};

TEST_F(ServerTextureLoaderTest, AMissingImageIsLoggedWithItsPathAndKeepsThePreviousOne) {
  std::vector<std::string> warnings;
  const int sink = engine::Debug::AddSink([&](engine::LogLevel level, const std::string& line) {
    if (level == engine::LogLevel::Warning) warnings.push_back(line);
  });
  auto* o = engine::SceneObject::Create<engine::RectTransform>("Banner");
  auto* image = o->AddComponent<engine::RawImage>();
  auto previous = engine::Texture2D::Create(2, 2);
  image->SetTexture(previous);
  auto* loader = o->AddComponent<ServerTextureLoader>();
  // Set before the first frame, because the loader begins without being called.
  loader->path = "/banners/none.png";
  engine::testing::RunFrames(1);  // starts on its own
  // The load finishes in real time, not in simulated frames, so the test waits for the warning
  // itself.
  ASSERT_TRUE(engine::testing::RunUntilReal([&] { return !warnings.empty(); }));
  engine::Debug::RemoveSink(sink);
  EXPECT_NE(warnings[0].find("画像を取得できませんでした。 (/banners/none.png)"), std::string::npos) << warnings[0];
  EXPECT_EQ(image->texture(), previous);
}

}  // namespace
}  // namespace hv
