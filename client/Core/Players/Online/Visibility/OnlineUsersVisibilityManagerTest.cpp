// Which remote players are drawn and labelled: the nearest within the budget, the
// view cone and the display distance; performers always.
#include "Core/Players/Online/Visibility/OnlineUsersVisibilityManager.h"

#include "Base/ServiceLocatorTestScope.h"
#include "Base/Settings/SettingsService.h"
#include "Core/Players/Online/OnlinePlayerState.h"
#include "Core/Players/Online/OnlinePlayersTestSupport.h"
#include "Core/Services/User/AreaInformationService.h"

#include "engine/Core/Testing.h"
#include "engine/Math/Quaternion.h"
#include "engine/Render/Camera.h"
#include "engine/Scene/SceneObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace hv {
namespace {

using engine::SceneObject;
using engine::Vector3;
using engine::testing::RunFrames;

// The world's area options: limits and the display distance (world units).
void SetWorld(int avatarLimit, int nameboardLimit, int displayDistance) {
  auto world = std::make_shared<proto::WorldInfoResponse>();
  world->mutable_systeminfo();
  world->mutable_areaoptions()->set_avatarlimit(avatarLimit);
  world->mutable_areaoptions()->set_nameboardlimit(nameboardLimit);
  world->mutable_areaoptions()->set_avatardisplaydistance(displayDistance);
  AreaInformationService::ApplyWorldInfoResponse(world);
}

class OnlineUsersVisibilityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto* cam = SceneObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<engine::Camera>();  // at the origin, looking along +z
    camera = cam;
    // The setting lives in the process's preferences: start from the recommendation.
    SetPlayerVisibility(-1);
  }

  // Starts the manager (its limits are read at start).
  void Start() {
    manager = SceneObject::Create("Visibility")->AddComponent<OnlineUsersVisibilityManager>();
    manager->Construct(ServiceLocator::Get<SettingsService>(), nullptr);
    RunFrames(1);
  }
  // A remote player at `at` whose replay has warped it in (only the culling decides).
  OnlinePlayerState* AddPlayer(uint32_t uid, Vector3 at, bool performer = false) {
    auto* state = SceneObject::Create("Player")->AddComponent<OnlinePlayerState>();
    state->transform().SetPosition(at);
    state->SetVisibleAvatar(true);
    state->SetVisibleStatusUI(true);
    state->SetIsPerformer(performer);
    manager->Add(uid, state);
    states.push_back(state);
    return state;
  }
  // Players 1..count straight ahead at the distances 1..count: player i at i, or,
  // shuffled, at a distance that does not follow the table's order.
  void AddLine(int count, bool shuffled = false) {
    for (int i = 1; i <= count; ++i) {
      const int at = shuffled ? (i * 37) % count + 1 : i;  // 37 is prime to the counts used
      AddPlayer(static_cast<uint32_t>(i), {0, 0, static_cast<float>(at)});
    }
  }
  int ShownAvatars() const {
    int n = 0;
    for (auto* s : states) n += s->IsAvatarVisibility().Value();
    return n;
  }
  int ShownLabels() const {
    int n = 0;
    for (auto* s : states) n += s->IsVisibleStatusUI().Value();
    return n;
  }
  // Shown exactly for the first `avatars` of `states` (and labels the first `labels`).
  void ExpectNearest(int avatars, int labels) const {
    for (size_t i = 0; i < states.size(); ++i) {
      EXPECT_EQ(states[i]->IsAvatarVisibility().Value(), static_cast<int>(i) < avatars) << "player " << i + 1;
      EXPECT_EQ(states[i]->IsVisibleStatusUI().Value(), static_cast<int>(i) < labels) << "player " << i + 1;
    }
  }
  void SetPlayerVisibility(int value) {
    ServiceLocator::Get<SettingsService>()->SetInt(SettingsKey::PlayerVisibility, value);
  }

  engine::testing::TestLoop loop;
  testing::ServiceLocatorTestScope services;
  engine::Ref<SceneObject> camera;
  OnlineUsersVisibilityManager* manager = nullptr;
  std::vector<OnlinePlayerState*> states;
};

TEST_F(OnlineUsersVisibilityTest, SixtyPlayersWithALimitOfFiftyShowTheNearestAndFollowTheirMoves) {
  SetWorld(50, 10, 1000);
  Start();
  AddLine(60);
  RunFrames(1);
  // The threshold is the distance at index `limit`: limit + 1 players are within it.
  ExpectNearest(51, 11);
  EXPECT_EQ(ServiceLocator::Get<SettingsService>()->GetInt(SettingsKey::RecommendedPlayerVisibilityLimit, 0), 50);

  // The farthest walks up to the front and the nearest walks away: the set follows.
  states[59]->transform().SetPosition({0, 0, 0.5f});
  states[0]->transform().SetPosition({0, 0, 100});
  RunFrames(1);
  EXPECT_TRUE(states[59]->IsAvatarVisibility().Value());
  EXPECT_TRUE(states[59]->IsVisibleStatusUI().Value());
  EXPECT_FALSE(states[0]->IsAvatarVisibility().Value());
  EXPECT_FALSE(states[0]->IsVisibleStatusUI().Value());
  EXPECT_EQ(ShownAvatars(), 51);
  EXPECT_EQ(ShownLabels(), 11);

  // Players behind the camera count towards the thresholds but stay hidden: the ten
  // nearest turn round, and only 41 remain to be seen.
  for (int i = 1; i <= 10; ++i) states[static_cast<size_t>(i)]->transform().SetPosition({0, 0, -static_cast<float>(i + 1)});
  states[59]->transform().SetPosition({0, 0, -1});
  RunFrames(1);
  EXPECT_EQ(ShownAvatars(), 40);  // players 12..51 of the line
  // The name-board threshold now falls behind the camera: no board is shown.
  EXPECT_EQ(ShownLabels(), 0);
}

TEST_F(OnlineUsersVisibilityTest, TheUsersSettingAndTheWorldsLimitsDecideTheBudget) {
  struct Case {
    int avatarLimit, nameboardLimit, setting;
    int avatars, labels;
  } cases[] = {
      {50, 10, -1, 51, 11},     // the recommendation
      {0, 0, -1, 51, 11},       // the world gives none: 50 and 10
      {50, 10, 75, 76, 11},     // the name boards stay the world's
      {50, 100, 50, 51, 51},    // the name boards are capped by the avatars
      {50, 10, 999, 120, 11},   // unlimited
  };
  for (const Case& c : cases) {
    SetWorld(c.avatarLimit, c.nameboardLimit, 1000);
    states.clear();
    Start();
    AddLine(120, /*shuffled=*/true);
    SetPlayerVisibility(c.setting);  // followed at once
    RunFrames(1);
    EXPECT_EQ(ShownAvatars(), c.avatars) << c.avatarLimit << "/" << c.nameboardLimit << " setting " << c.setting;
    EXPECT_EQ(ShownLabels(), c.labels) << c.avatarLimit << "/" << c.nameboardLimit << " setting " << c.setting;
    engine::DestroyNow(&manager->object());
    for (auto* s : states) engine::DestroyNow(&s->object());
  }
}

TEST_F(OnlineUsersVisibilityTest, TheConeIsFortyFiveDegreesAndTheDistanceIsSquaredIn64Bits) {
  // 50,000 units: its square (2.5e9) does not fit in 32 bits.
  SetWorld(50, 10, 50000);
  Start();
  EXPECT_EQ(manager->AvatarDisplayDistance(), 2'500'000'000LL);
  const auto at = [](float degrees, float distance) {
    const float r = degrees * 3.14159265f / 180.f;
    return Vector3{std::sin(r) * distance, 0, std::cos(r) * distance};
  };
  OnlinePlayerState* inside = AddPlayer(1, at(44, 10));
  OnlinePlayerState* outside = AddPlayer(2, at(46, 10));
  OnlinePlayerState* far = AddPlayer(3, at(0, 49000));
  OnlinePlayerState* tooFar = AddPlayer(4, at(0, 51000));
  RunFrames(1);
  EXPECT_TRUE(inside->IsAvatarVisibility().Value());
  EXPECT_FALSE(outside->IsAvatarVisibility().Value());
  EXPECT_TRUE(far->IsAvatarVisibility().Value());
  EXPECT_FALSE(tooFar->IsAvatarVisibility().Value());

  // The cone turns with the camera.
  camera->transform().SetRotation(engine::Quaternion::Euler(0, 90, 0));
  RunFrames(1);
  EXPECT_FALSE(inside->IsAvatarVisibility().Value());
  EXPECT_FALSE(far->IsAvatarVisibility().Value());
}

TEST_F(OnlineUsersVisibilityTest, PerformersAreAlwaysShownAndADisplayDistanceOfZeroHidesEveryoneElse) {
  SetWorld(50, 10, 0);
  Start();
  OnlinePlayerState* single = AddPlayer(1, {0, 0, 5});
  OnlinePlayerState* performer = AddPlayer(2, {0, 0, -500}, /*performer=*/true);
  RunFrames(1);
  EXPECT_FALSE(single->IsAvatarVisibility().Value());
  EXPECT_TRUE(performer->IsAvatarVisibility().Value());
  EXPECT_TRUE(performer->IsVisibleStatusUI().Value());

  // A single player within the distance: the thresholds are its own distance.
  SetWorld(50, 10, 10);
  manager->UpdateVisibleLimitRecommend();
  manager->UpdateVisibleLimit();
  RunFrames(1);
  EXPECT_TRUE(single->IsAvatarVisibility().Value());
  EXPECT_TRUE(single->IsVisibleStatusUI().Value());

  // Removed, it is no longer touched.
  manager->Remove(1);
  single->transform().SetPosition({0, 0, 500});
  RunFrames(1);
  EXPECT_TRUE(single->IsAvatarVisibility().Value());
}

// The manager beside the real users table: players made from Info records are culled,
// and a player that leaves is dropped.
TEST(OnlineUsersVisibilityAreaTest, PlayersOfTheTableAreCulledFromTheirFirstInfoRecord) {
  engine::testing::TestLoop loop;
  testing::ServiceLocatorTestScope services;
  auto* cam = SceneObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  cam->AddComponent<engine::Camera>();
  SetWorld(50, 10, 1000);
  ServiceLocator::Get<SettingsService>()->SetInt(SettingsKey::PlayerVisibility, -1);
  testing::OnlinePlayersArea area;
  RunFrames(1);
  // One player before the manager exists: it is taken over.
  const auto infoAt = [&](uint32_t uid) {
    return testing::Info(uid, "P", testing::MoveText({0, 0, static_cast<float>(uid)}, {0, 0, 0}, 1, area.NowMs()));
  };
  area.Receive(1, WSDataType::Info, infoAt(1));
  auto* manager = SceneObject::Create("Visibility", area.root.Get())->AddComponent<OnlineUsersVisibilityManager>();
  manager->Construct(ServiceLocator::Get<SettingsService>(), area.users);
  EXPECT_EQ(manager->Count(), 1u);
  for (uint32_t uid = 2; uid <= 60; ++uid) area.Deliver(uid, WSDataType::Info, infoAt(uid));
  // Making players is the costly part of a frame's share of records: it may take a few.
  ASSERT_TRUE(engine::testing::RunUntil([&] { return area.receiver->PendingCount() == 0; }, 60));
  ASSERT_EQ(manager->Count(), 60u);
  // A first movement that has warped in lets each replay show its player.
  for (uint32_t uid = 1; uid <= 60; ++uid) {
    area.Deliver(uid, WSDataType::Move,
                 testing::MoveText({0, 0, static_cast<float>(uid)}, {0, 0, 0}, 1, area.NowMs()));
  }
  engine::testing::AdvanceSeconds(2);
  int avatars = 0, labels = 0;
  for (uint32_t uid = 1; uid <= 60; ++uid) {
    OnlinePlayerState* s = area.users->Find(uid)->State();
    avatars += s->IsAvatarVisibility().Value();
    labels += s->IsVisibleStatusUI().Value();
    if (uid <= 51) {
      EXPECT_TRUE(s->IsAvatarVisibility().Value()) << uid;
    }
  }
  EXPECT_EQ(avatars, 51);
  EXPECT_EQ(labels, 11);

  area.users->Leave(3);
  EXPECT_EQ(manager->Count(), 59u);
  RunFrames(1);
  EXPECT_TRUE(area.users->Find(52)->State()->IsAvatarVisibility().Value());
}

}  // namespace
}  // namespace hv
