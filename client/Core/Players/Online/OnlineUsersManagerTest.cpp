// The online users table on a fake room channel: who joins, who leaves and when.
#include "Core/Players/Online/OnlinePlayersTestSupport.h"

#include "Base/ServiceLocatorTestScope.h"
#include "Core/Services/User/AreaInformationService.h"

#include "engine/Render/Camera.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace hv {
namespace {

using engine::testing::AdvanceSeconds;
using engine::testing::RunFrames;

class OnlineUsersManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    area.emplace();
    area->users->OnJoinSomeoneObservable().Subscribe([this](OnlinePlayer* p) { joined.push_back(p->UserId()); }).AddTo(subs);
    area->users->OnLeaveSomeoneObservable()
        .Subscribe([this](OnlinePlayer* p) {
          // Listeners can still read the player and its object.
          left.push_back(p->UserId());
          EXPECT_FALSE(p->object().IsDestroying());
        })
        .AddTo(subs);
    RunFrames(1);  // the table starts
  }
  void TearDown() override {
    subs.Dispose();
    area.reset();
  }

  void SendInfo(uint32_t uid, const std::string& name, bool isAI = false, uint32_t claimed = 0) {
    SyncPlayerInfoData info = testing::Info(uid, name, testing::MoveText({1, 0, 2}, {0, 0, 0}, 1, area->NowMs()));
    info.isAI = isAI;
    area->Receive(uid, WSDataType::Info, info, claimed);
  }
  size_t Present() const { return area->users->OnlinePlayers().size(); }

  engine::testing::TestLoop loop;
  testing::ServiceLocatorTestScope services;
  std::optional<testing::OnlinePlayersArea> area;
  engine::CompositeDisposable subs;
  std::vector<uint32_t> joined;
  std::vector<uint32_t> left;
};

TEST_F(OnlineUsersManagerTest, TheFirstReadableInfoCreatesOnePlayerAndLaterOnesOnlyRefreshIt) {
  std::vector<int32_t> counts;
  area->users->OnUpdateOnlinePlayerCount().Subscribe([&](int32_t c) { counts.push_back(c); }).AddTo(subs);

  // No movement yet, or one that does not read: nobody is created.
  for (const std::string& move : {std::string(), std::string("1:2:3"), std::string("{\"pos\":")}) {
    area->Receive(7, WSDataType::Info, testing::Info(7, "Rin", move));
  }
  EXPECT_EQ(Present(), 0u);
  EXPECT_TRUE(joined.empty());

  SendInfo(7, "Rin");
  OnlinePlayer* rin = area->users->Find(7);
  ASSERT_NE(rin, nullptr);
  EXPECT_EQ(joined, (std::vector<uint32_t>{7}));
  EXPECT_EQ(counts, (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(rin->UserData()->Username(), "Rin");
  EXPECT_EQ(rin->UserData()->UID(), 7u);
  const engine::Vector3 at = area->users->GetOnlinePlayerPosition(7);
  EXPECT_NEAR(at.x, 1.f, 1e-4f);
  EXPECT_NEAR(at.z, 2.f, 1e-4f);
  // Hidden until its movement replay has warped it in and the culling allows it.
  EXPECT_FALSE(rin->State()->IsAvatarVisibility().Value());

  SendInfo(7, "Rin the Second");
  EXPECT_EQ(area->users->Find(7), rin);
  EXPECT_EQ(joined.size(), 1u);
  EXPECT_EQ(counts.size(), 2u);
  EXPECT_EQ(rin->UserData()->Username(), "Rin the Second");

  // The rest of the app reads the table through the locator.
  auto* table = ServiceLocator::Get<IOnlineUsersManager>();
  ASSERT_EQ(table->OnlinePlayers().size(), 1u);
  EXPECT_EQ(table->FindOnlinePlayer(7), rin);
  EXPECT_EQ(table->CurrentOnlinePlayerCount(), 1);
  EXPECT_EQ(area->users->GetOnlinePlayerPosition(99), (engine::Vector3{0, 0, 0}));
}

TEST_F(OnlineUsersManagerTest, ThePayloadCannotSpeakForAnotherUser) {
  SendInfo(7, "Rin");
  // A record that claims uid 7 sent by 8 is dropped by the channel; a payload that
  // names 7 inside 8's own record makes (or refreshes) 8, never 7.
  SendInfo(8, "Impostor", false, /*claimed=*/7);
  EXPECT_EQ(Present(), 1u);
  SyncPlayerInfoData forged = testing::Info(7, "Impostor", testing::MoveText({5, 0, 5}, {0, 0, 0}, 1, area->NowMs()));
  area->Receive(8, WSDataType::Info, forged);
  EXPECT_EQ(area->users->Find(7)->UserData()->Username(), "Rin");
  ASSERT_NE(area->users->Find(8), nullptr);
  EXPECT_EQ(area->users->Find(8)->UserData()->UID(), 8u);
  EXPECT_EQ(joined, (std::vector<uint32_t>{7, 8}));
}

TEST_F(OnlineUsersManagerTest, ASilenceOf16ServerSecondsRemovesThePlayer) {
  SendInfo(7, "Rin");
  engine::Ref<engine::SceneObject> object = &area->users->Find(7)->object();
  AdvanceSeconds(10);
  SendInfo(8, "Ken");  // 8 stays: its Info is newer
  AdvanceSeconds(5.5);
  EXPECT_EQ(Present(), 2u) << "15 s of silence is not enough";
  AdvanceSeconds(1.2);
  EXPECT_EQ(left, (std::vector<uint32_t>{7}));
  EXPECT_EQ(area->users->Find(7), nullptr);
  RunFrames(1);
  EXPECT_FALSE(object.Get()) << "the player's object is destroyed";
  EXPECT_EQ(area->users->CurrentOnlinePlayerCount(), 1);

  // A later Info makes a new player with fresh state.
  SendInfo(7, "Rin");
  EXPECT_EQ(joined, (std::vector<uint32_t>{7, 8, 7}));
}

TEST_F(OnlineUsersManagerTest, ASocketCloseStopsTheCheckAndAnOpenResumesIt10SecondsLater) {
  SendInfo(7, "Rin");
  area->channel->Close();
  AdvanceSeconds(30);
  EXPECT_EQ(Present(), 1u);
  area->channel->Open();
  AdvanceSeconds(9.5);
  EXPECT_EQ(Present(), 1u);
  AdvanceSeconds(1.6);
  EXPECT_EQ(Present(), 0u);
  EXPECT_EQ(left, (std::vector<uint32_t>{7}));
}

// 5,000 fake users in a world that holds 50: no more than 50 are made, the frame
// publishes only its budget, and a newcomer nearer the camera than the farthest one
// takes that one's place (one exchange a second), as the drawing keeps the nearest.
TEST_F(OnlineUsersManagerTest, UsersBeyondTheWorldsCapacityAreNotMadeAndTheNearestAreKept) {
  auto info = std::make_shared<proto::WorldInfoResponse>();
  info->mutable_systeminfo();
  info->mutable_socket()->set_ws("ws://127.0.0.1/ws");
  info->mutable_areaoptions()->set_capacity(50);
  AreaInformationService::ApplyWorldInfoResponse(info);
  auto* camera = engine::SceneObject::Create("Main Camera");
  camera->SetTag("MainCamera");
  camera->AddComponent<engine::Camera>();
  for (uint32_t i = 0; i < 5000; ++i) {
    const uint32_t uid = 1000 + i;
    area->Deliver(uid, WSDataType::Info,
                  testing::Info(uid, "Fake", testing::MoveText({100 + static_cast<float>(i % 50), 0, 0}, {0, 0, 0}, 1,
                                                               area->NowMs())));
  }
  RunFrames(1);
  EXPECT_LE(area->receiver->PendingCount(), 5000 - 1u) << "one frame does not take the whole flood";
  EXPECT_GT(area->receiver->PendingCount(), 5000 - WSClientReceiver::kRecordsPerFrame - 1);
  ASSERT_TRUE(engine::testing::RunUntil([&] { return area->receiver->PendingCount() == 0; }, 200));
  EXPECT_EQ(Present(), 50u);
  EXPECT_EQ(area->users->CurrentOnlinePlayerCount(), 50);

  // A user farther than all of them is not made; one nearer replaces the farthest.
  area->Receive(9, WSDataType::Info, testing::Info(9, "Far", testing::MoveText({500, 0, 0}, {0, 0, 0}, 1, area->NowMs())));
  EXPECT_EQ(area->users->Find(9), nullptr);
  AdvanceSeconds(1.1);
  left.clear();
  area->Receive(7, WSDataType::Info, testing::Info(7, "Rin", testing::MoveText({1, 0, 2}, {0, 0, 0}, 1, area->NowMs())));
  ASSERT_NE(area->users->Find(7), nullptr);
  EXPECT_EQ(Present(), 50u);
  ASSERT_EQ(left.size(), 1u);
  // So soon after, the next near newcomer waits.
  area->Receive(8, WSDataType::Info, testing::Info(8, "Ken", testing::MoveText({1, 0, 3}, {0, 0, 0}, 1, area->NowMs())));
  EXPECT_EQ(area->users->Find(8), nullptr);
  EXPECT_EQ(Present(), 50u);
  engine::DestroyNow(camera);
}

TEST_F(OnlineUsersManagerTest, AIDrivenPlayersJoinAndLeaveButAreNotCounted) {
  SendInfo(50, "Minion", /*isAI=*/true);
  SendInfo(7, "Rin");
  EXPECT_EQ(joined, (std::vector<uint32_t>{50, 7}));
  EXPECT_EQ(area->users->CurrentOnlinePlayerCount(), 1);
  area->users->Leave(50);
  EXPECT_EQ(left, (std::vector<uint32_t>{50}));
  EXPECT_EQ(area->users->CurrentOnlinePlayerCount(), 1);
}

TEST_F(OnlineUsersManagerTest, LeaveIgnoresAnAbsentIdAndABlockedUserIsNotMadeAgain) {
  area->users->Leave(99);
  EXPECT_TRUE(left.empty());
  SendInfo(7, "Rin");
  WSClientReceiver::AddBlockedUser(7);
  ServiceLocator::Get<IOnlineUsersManager>()->Leave(7);
  EXPECT_EQ(left, (std::vector<uint32_t>{7}));
  SendInfo(7, "Rin");
  EXPECT_EQ(Present(), 0u);
  EXPECT_EQ(joined.size(), 1u);
}

TEST_F(OnlineUsersManagerTest, TheLocatorEntryAnswersNobodyOnceTheTableIsGone) {
  SendInfo(7, "Rin");
  auto* table = ServiceLocator::Get<IOnlineUsersManager>();
  engine::DestroyNow(area->root.Get());
  EXPECT_TRUE(table->OnlinePlayers().empty());
  EXPECT_EQ(table->FindOnlinePlayer(7), nullptr);
  table->Leave(7);
}

}  // namespace
}  // namespace hv
