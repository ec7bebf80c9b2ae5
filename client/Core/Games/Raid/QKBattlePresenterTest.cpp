// The fortress battle in the raid arena: the stage's waves enter at the world's spawn
// points on time and walk, with nobody near, to the world's target through the real
// physics; a fallen castle fades them out, a refused start summons nothing.
#include "Core/Games/Raid/Minion/RaidBattleMinion.h"
#include "Core/Games/Raid/Minion/RaidBattleMinionTemplate.h"
#include "Core/Games/Raid/Minion/RaidBattleSummonHandler.h"
#include "Core/Games/Raid/QKBattlePresenter.h"
#include "Core/Players/Online/OnlinePlayersTestSupport.h"
#include "Core/Room/Socket/IRoomChannel.h"
#include "Core/Room/Socket/RoomSenderFilter.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/Services/WebView/BattleActionMessage.h"

#include "Base/ServiceLocatorTestScope.h"

#include "engine/Physics/Collider.h"
#include "engine/Scene/SceneObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace hv {
namespace {

using engine::Vector3;
using engine::testing::AdvanceSeconds;
using engine::testing::RunFrames;

// These numbers carry the timing checks: at speed 2 a minion covers about 11 in 5.5 s, and 40 hit
// points fall to a single blow of 1000. Knock-back is off.
proto::Enemy Enemy(const char* id) {
  proto::Enemy e;
  e.set_enemyid(id);
  e.set_characterid("avatar-sample_box");
  e.set_hp(40);
  e.set_attack(5);
  e.set_avatarsize(1);
  e.set_canknockback(false);
  e.set_attackid(602);
  e.set_attackinterval(3);
  e.set_movespeed(2);
  e.set_searchdistance(8);
  e.set_attackdistance(2);
  return e;
}

proto::EnemyGroup Group(int spawnTime, int spawnPoint, std::vector<const char*> ids) {
  proto::EnemyGroup g;
  g.set_spawntime(spawnTime);
  g.set_spawnpoint(spawnPoint);
  for (const char* id : ids) *g.add_enemies() = Enemy(id);
  return g;
}

// Ignores height, since minions enter half a metre above their point and then settle.
float Horizontal(Vector3 a, Vector3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

// Wires the summon handler and the physics to a presenter whose server is a lambda. Tests change
// answer before they call Start and read what was asked from requests.
class QKBattlePresenterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    area.emplace();
    ground = engine::SceneObject::Create("Ground");
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<engine::BoxCollider>()->SetSize({200, 1, 200});
    // The arena as the world's model brings it: spawn points and the target deep in it.
    world = engine::SceneObject::Create("World");
    auto* model = engine::SceneObject::Create("novim-raid", world);
    for (auto [name, at] : {std::pair{"MinionSpawn_1", Vector3(-8, 0.05f, -8)}, {"MinionSpawn_2", Vector3(8, 0.05f, -8)},
                            {"RaidTarget", Vector3(0, 0.25f, 0)}}) {
      engine::SceneObject::Create(name, model)->transform().SetPosition(at);
    }
    handler = engine::SceneObject::Create("Summon")->AddComponent<RaidBattleSummonHandler>();
    handler->Construct(nullptr, ServiceLocator::TryGet<IOnlineUsersManager>(), area->receiver.get(),
                       [] { return std::string("novim-raid"); },
                       RaidBattleMinion::Services{ServiceLocator::Get<UserRepositorySlot>(),
                                                  ServiceLocator::TryGet<IRoomChannel>(),
                                                  ServiceLocator::Get<RoomSenderFilter>()});
    handler->SetMinionTemplate(BuildMinionTemplate(&handler->object()));
    battles = ServiceLocator::Get<QKBattleService>();
    // The presenter ends a battle on its next update while the castle is down, so no test could
    // fight without this.
    battles->SetCastleAlive(true);
    battle = engine::SceneObject::Create("FortressBattle")->AddComponent<QKBattlePresenter>();
    battle->Construct(battles, handler,
                      [this](proto::BattleStartRequest request, engine::CancellationToken) -> engine::Task<proto::BattleStartResponse> {
                        requests.push_back(request);
                        co_return answer;
                      },
                      [] { return std::string("novim-raid"); });
    // Comes after Construct, because the world's target is handed to the summon handler received
    // there.
    battle->SetWorld(&world->transform());
    answer.set_success(true);
    answer.set_battleid("battle-1");
    // Group 0 is the late one and group 1 the immediate one, so list order and spawn order differ;
    // a test that wants a shorter wait replaces group 0.
    answer.mutable_stageinfo()->set_stageid(2);
    *answer.mutable_stageinfo()->add_enemygroups() = Group(6, 2, {"late"});
    *answer.mutable_stageinfo()->add_enemygroups() = Group(0, 1, {"left", "right"});
    // Gives the presenter's OnStart its turn; until it has subscribed, a start would reach nobody.
    RunFrames(1);
  }
  void TearDown() override {
    // The presenter goes first, then the handler it summons through, and the area last, as the
    // handler still points at its receiver.
    for (auto* o : {&battle->object(), &handler->object(), world, ground}) engine::DestroyNow(o);
    area.reset();
  }
  // A battle page's start, as the web view publishes it.
  void Start() {
    BattleActionMessage message;
    message.action = "start";
    message.stageGroupId = 1;
    message.stageId = 2;
    battles->Receive(message);
    RunFrames(1);
  }
  // The name must be one of the nodes made in SetUp.
  Vector3 At(const char* name) { return battle->FindNode(&world->transform(), name)->position(); }

  engine::testing::TestLoop loop;
  testing::ServiceLocatorTestScope services;
  std::optional<testing::OnlinePlayersArea> area;
  engine::SceneObject* ground = nullptr;
  engine::SceneObject* world = nullptr;
  RaidBattleSummonHandler* handler = nullptr;
  QKBattleService* battles = nullptr;
  QKBattlePresenter* battle = nullptr;
  proto::BattleStartResponse answer;
  std::vector<proto::BattleStartRequest> requests;
};

TEST_F(QKBattlePresenterTest, WavesEnterAtTheirSpawnPointsOnTimeAndWalkToTheTargetWithNobodyNear) {
  Start();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].stagegroupid(), 1);
  EXPECT_EQ(requests[0].stageid(), 2);
  EXPECT_EQ(requests[0].worldid(), "novim-raid");
  EXPECT_TRUE(battle->IsFighting());
  // The first wave (spawn time 0, listed second) at once, side by side at point 1.
  ASSERT_EQ(handler->Minions().size(), 2u);
  // Two enemies stand 0.75 to either side of the point, so both lie within 1 of it and 1.5 from
  // each other.
  const Vector3 left = handler->Minions()[0]->Position();
  const Vector3 right = handler->Minions()[1]->Position();
  EXPECT_LT(Horizontal(left, At("MinionSpawn_1")), 1.f);
  EXPECT_LT(Horizontal(right, At("MinionSpawn_1")), 1.f);
  EXPECT_NEAR(Horizontal(left, right), QKBattlePresenter::EnemySpacing, 0.05f);
  for (const auto& m : handler->Minions()) EXPECT_EQ(m->TeamId(), "EnemyAI");

  AdvanceSeconds(5.5);
  EXPECT_EQ(handler->Minions().size(), 2u) << "the second wave waits for its 6 s";
  // Nobody near: the first wave has walked from its spawn point towards the target.
  const float start = Horizontal(At("MinionSpawn_1"), At("RaidTarget"));
  // The way from (-8, -8) to the origin is about 11.3, so a minion must be within about 6.3 by
  // now; 5.5 s at speed 2 allows nearly the whole way.
  for (const auto& m : handler->Minions()) {
    EXPECT_LT(Horizontal(m->Position(), At("RaidTarget")), start - 5.f) << "walking to the arena's target";
  }
  // 6.5 s in all: the late wave has been in for about half a second and can have walked about 1,
  // hence the bound of 1.5 below.
  AdvanceSeconds(1.0);
  ASSERT_EQ(handler->Minions().size(), 3u);
  EXPECT_LT(Horizontal(handler->Minions()[2]->Position(), At("MinionSpawn_2")), 1.5f);
}

TEST_F(QKBattlePresenterTest, AFallenCastleFadesTheMinionsOutAndStopsTheWaves) {
  Start();
  ASSERT_EQ(handler->Minions().size(), 2u);
  battles->SetCastleAlive(false);
  RunFrames(1);
  EXPECT_TRUE(RaidBattleSummonHandler::GetMinions().empty());
  EXPECT_FALSE(battle->IsFighting());
  // Longer than the 6 s of the late group, so its wait would have run out if the lost battle had
  // not cancelled it.
  AdvanceSeconds(8);
  EXPECT_TRUE(handler->Minions().empty()) << "no later wave enters a lost battle";
}

TEST_F(QKBattlePresenterTest, KillingEveryWaveClearsTheStageAndANewStartFightsAgain) {
  *answer.mutable_stageinfo()->mutable_enemygroups(0) = Group(1, 2, {"late"});
  // The late group now comes at 1 s, so both waves are in after 1.5 s. The stage counts as cleared
  // only once every group has entered.
  Start();
  AdvanceSeconds(1.5);
  ASSERT_EQ(handler->Minions().size(), 3u);
  // Walks over a copy, because a killed minion leaves the handler's own list during the loop.
  for (const auto& m : std::vector(handler->Minions())) m->ReceiveDamage(1000, {}, 0, nullptr);
  RunFrames(2);
  EXPECT_FALSE(battle->IsFighting());
  Start();
  EXPECT_EQ(requests.size(), 2u);
  // Two and not three: the late group of the new battle still has its second to wait.
  EXPECT_EQ(handler->Minions().size(), 2u);
}

TEST_F(QKBattlePresenterTest, ARefusedStartSummonsNothingAndAStartDuringABattleIsIgnored) {
  answer.set_success(false);
  Start();
  EXPECT_FALSE(battle->IsFighting());
  EXPECT_TRUE(handler->Minions().empty());
  answer.set_success(true);
  Start();
  Start();
  // The refused start asked once, the accepted one a second time, and the third call found a
  // battle running.
  EXPECT_EQ(requests.size(), 2u) << "the second start of a running battle asks nothing";
  EXPECT_EQ(handler->Minions().size(), 2u);
}

}  // namespace
}  // namespace hv
