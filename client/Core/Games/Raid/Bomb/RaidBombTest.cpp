// Raid bombs: the closed-form flight, lapses, explosions that judge the minions and each
// facility once per collider, models that do not load, fans of the bomb handler and the time bomb.
#include "Core/Games/Raid/Bomb/RaidBattleBomb.h"
#include "Core/Games/Raid/Bomb/RaidBattleBombHandler.h"
#include "Core/Games/Raid/Bomb/RaidBattleProjectileTemplates.h"
#include "Core/Games/Raid/Minion/RaidBattleMinionTemplate.h"
#include "Core/Games/Raid/Minion/RaidBattleSummonHandler.h"
#include "Core/World/Gimmick/Contracts/ICharacterActor.h"
#include "Core/Services/InputSettings/InputSettingsRepository.h"
#include "AV/ISoundEffectService.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/Players/Local/ILocalPlayerAvatar.h"
#include "Core/Room/Socket/RoomChannelTestSupport.h"
#include "Core/QuarryKnights/Fortress/Facility.h"

#include "Base/ServiceLocatorTestScope.h"

#include "engine/Core/Testing.h"
#include "engine/DI/LifetimeScope.h"
#include "engine/Physics/Collider.h"
#include "engine/Render/ParticleRenderer.h"
#include "engine/Render/Renderer.h"
#include "engine/Scene/SceneObject.h"
#include "engine/Scene/Transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <vector>

namespace hv {
namespace {

using engine::testing::AdvanceSeconds;
using engine::testing::RunFrames;

// Gives each test a fake room channel, a flat ground and a pool whose template is set up by hand.
// Tests either take a bomb straight from the pool or build a part and scope of their own beside
// it.
class RaidBombTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Kept as a raw pointer so that tests can move its clock; TearDown does not delete it.
    channel = new testing::FakeRoomChannel();
    ServiceLocator::Add<IRoomChannel>(channel);
    ground = engine::SceneObject::Create("Ground");
    // The box is 1 high and centred at -0.5, so its upper face lies at height 0.
    ground->transform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<engine::BoxCollider>()->SetSize({200, 1, 200});
    ground->AddComponent<engine::ModelRenderer>();
    pool = engine::SceneObject::Create("Bombs")->AddComponent<RaidBattleBombHandlerPart>();
    RaidBattleBomb::Settings settings;
    // Tests count on these 2 seconds, both for the lapse and for the lifetime the handler reports.
    settings.lifetime = 2;
    settings.explosionRadius = 2;
    settings.explosionSeconds = 0.3f;
    bombTemplate = engine::SceneObject::Create("BombTemplate")->AddComponent<RaidBattleBomb>();
    bombTemplate->settings() = settings;
    // Inactive, so only the pool's copies act and the template stays at rest.
    bombTemplate->object().SetActive(false);
    pool->SetTemplate(bombTemplate);
    // No users manager and no local character: a test that wants a character has to supply it
    // through a scope.
    pool->SetBombCollaborators(nullptr, nullptr, AppServices());
  }
  // What the raid presenter hands its pools.
  RaidBattleBomb::Services AppServices() const {
    RaidBattleBomb::Services s;
    s.user = ServiceLocator::Get<UserRepositorySlot>();
    s.input = ServiceLocator::Get<InputSettingsRepository>();
    // Looked up with TryGet because sound is optional here; the throwing code checks it for null
    // before playing.
    s.sound = ServiceLocator::TryGet<ISoundEffectService>();
    s.room = channel;
    return s;
  }
  void TearDown() override {
    // The pool goes first because a test may have hung it below an object in the owned list.
    // Destroying that parent first would leave this pointer dangling.
    engine::DestroyNow(&pool->object());
    for (engine::SceneObject* o : owned) engine::DestroyNow(o);
    engine::DestroyNow(ground);
  }
  // Bypasses the part's Throw, so a test can subscribe before the flight starts and pick its own
  // start, velocity and gravity.
  RaidBattleBomb* Bomb() {
    RaidBattleBomb* bomb = pool->GetObject();
    owned.push_back(&bomb->object());
    bomb->Initialize().Forget();
    return bomb;
  }

  // Members are destroyed in reverse order, so the loop and the services declared first outlive
  // the rest of the fixture.
  engine::testing::TestLoop loop;
  testing::ServiceLocatorTestScope services;
  testing::FakeRoomChannel* channel = nullptr;
  engine::SceneObject* ground = nullptr;
  RaidBattleBombHandlerPart* pool = nullptr;
  RaidBattleBomb* bombTemplate = nullptr;
  std::vector<engine::SceneObject*> owned;
};

// At the end of its 2 seconds the height would be 100 + 8 - 19.6 = 88.4, far above the ground, so
// the flight can only end by its lifetime.
TEST_F(RaidBombTest, ABombFliesOnItsClosedFormPathAndLapsesWithoutExplodingWhenItHitsNothing) {
  RaidBattleBomb* bomb = Bomb();
  int explosions = 0;
  bomb->OnExplode().Subscribe([&](engine::Unit) { ++explosions; }).AddTo(bomb);
  // Thrown up and sideways from high above the ground: it never comes down to it in 2 s.
  const engine::Vector3 start{0, 100, 0}, velocity{3, 4, 0}, gravity{0, -9.8f, 0};
  bomb->Throw(nullptr, start, velocity, gravity, 10, 1).Forget();
  double flown = 0;
  // Thirty frames make one second, half of the lifetime. The path is checked in each frame, not
  // just at the end, which stands at x = 3, y = 99.1.
  for (int i = 0; i < 30; ++i) {
    RunFrames(1, 1.0 / 30);
    flown += 1.0 / 30;
    const engine::Vector3 expected = BombFlightPosition(start, velocity, gravity, static_cast<float>(flown));
    ASSERT_LT(engine::Vector3::Distance(bomb->transform().position(), expected), 1e-3f) << "at " << flown << " s";
  }
  EXPECT_TRUE(bomb->IsFlying());
  // Brings the flight to 2.2 seconds, just past the lifetime.
  AdvanceSeconds(1.2);
  EXPECT_FALSE(bomb->IsFlying());
  EXPECT_EQ(explosions, 1) << "a lapse still tells its thrower";
  EXPECT_FALSE(bomb->object().IsActiveSelf());
  // The lapsed bomb has to be free for the next throw, not merely hidden.
  EXPECT_EQ(pool->FreeCount(), 1u);
}

// Checks reach and counting in one blast: with radius 2, the minion 1 away is hit and the one 8
// away is not, while the facility is judged through its colliders.
TEST_F(RaidBombTest, AnExplosionHurtsTheMinionsInReachAndAFacilityOncePerColliderInReach) {
  auto* summon = engine::SceneObject::Create("Summon")->AddComponent<RaidBattleSummonHandler>();
  owned.push_back(&summon->object());
  summon->SetMinionTemplate(BuildMinionTemplate(&summon->object()));
  proto::Enemy enemy;
  enemy.set_hp(100);
  enemy.set_avatarsize(1);
  RaidBattleMinion* near = summon->Summon(enemy, {1, 0, 0}, "EnemyAI", true);
  RaidBattleMinion* far = summon->Summon(enemy, {8, 0, 0}, "EnemyAI", true);

  auto* facilityObject = engine::SceneObject::Create("Castle");
  owned.push_back(facilityObject);
  facilityObject->transform().SetPosition({0, 0, 1});
  auto* facility = facilityObject->AddComponent<Facility>();
  Facility::Setup setup;
  setup.row.set_hp(500);
  setup.row.set_breakable(true);
  setup.ownedByLocalUser = true;
  facility->Initialize(setup, [] { return int64_t{0}; });
  // Three boxes 0.4 wide, set 0.5 apart, leave gaps of 0.1, so they are separate colliders below
  // one facility and all lie within the blast.
  for (float x : {-0.5f, 0.f, 0.5f}) {
    auto* part = engine::SceneObject::Create("Wall", facilityObject);
    part->transform().SetLocalPosition({x, 0.5f, 0});
    part->AddComponent<engine::BoxCollider>()->SetSize({0.4f, 1, 0.4f});
  }
  RunFrames(2);

  RaidBattleBomb* bomb = Bomb();
  // Falling from height 1 at a starting 6 units a second takes about 0.15 seconds, so half a
  // second covers the landing and the blows.
  bomb->Throw(nullptr, {0, 1, 0}, {0, -6, 0}, {0, -9.8f, 0}, 25, 1).Forget();
  AdvanceSeconds(0.5);
  EXPECT_FALSE(bomb->IsFlying());
  // The power of 25 is taken off once here, 100 - 25 = 75, and three times from the facility, 500
  // - 3 * 25 = 425.
  EXPECT_EQ(near->HP(), 75);
  EXPECT_EQ(far->HP(), 100);
  ASSERT_NE(facility->Health(), nullptr);
  EXPECT_EQ(facility->Health()->CurrentHp(), 425) << "one blow for each of its three colliders";
  AdvanceSeconds(0.5);
  EXPECT_EQ(pool->FreeCount(), 1u) << "back in its pool after the explosion";
}

// Covers both kinds of load, the item model at initialisation and the weapon model at a throw; a
// failure in either must not stop the bomb from flying.
TEST_F(RaidBombTest, AModelThatDoesNotLoadLeavesTheTemplatesModelAndThrowsStillFly) {
  // Added before the pool makes its first copy, so the copy has a model to fall back on.
  auto* model = engine::SceneObject::Create("BulletModel", &bombTemplate->object());
  (void)model;
  bombTemplate->settings().useItemAddress = true;
  bombTemplate->settings().useWeaponItem = true;
  RaidBattleBomb::Services services = AppServices();
  // The unreachable co_return makes this lambda a coroutine. Without it the exception would leave
  // the call itself instead of coming out of the awaited task.
  services.loader = [](std::string address, engine::CancellationToken) -> engine::Task<engine::SceneObject*> {
    throw std::runtime_error("no model at " + address);
    co_return nullptr;
  };
  // Must precede the first Bomb() call, because a bomb gets its services when the pool creates it.
  pool->SetBombCollaborators(nullptr, nullptr, services);
  RaidBattleBomb* bomb = Bomb();
  RunFrames(1);
  ASSERT_TRUE(bomb->IsInitialized());
  ASSERT_NE(bomb->BulletModel(), nullptr);
  EXPECT_EQ(bomb->BulletModel()->name(), "BulletModel");

  // A weapon that does not load is not taken for loaded: the next throw tries again.
  auto weapon = bomb->SetWeaponItem("common::item::Item::missing");
  RunFrames(1);
  // The address still being the default shows that the failed one was not recorded.
  EXPECT_EQ(bomb->ItemAddress(), RaidBattleBomb::kDefaultItemAddress);
  // Level flight at height 50 without gravity meets nothing, so one frame later only a failed
  // throw could have it not flying.
  bomb->Throw(nullptr, {0, 50, 0}, {1, 0, 0}, {0, 0, 0}, 1, 1).Forget();
  RunFrames(1);
  EXPECT_TRUE(bomb->IsFlying());
}

// Runs the handler against a single part, so one attack type has a pool and another has none.
TEST_F(RaidBombTest, APartThrowsItsFanFromOnePointAndAMissingPartIsNoThrow) {
  auto* handler = engine::SceneObject::Create("Handler")->AddComponent<RaidBattleBombHandler>();
  owned.push_back(&handler->object());
  // CollectParts searches below the handler, so the pool must hang there before it is called.
  pool->object().transform().SetParent(&handler->transform());
  pool->settings().type = AttackType::Soybean;
  pool->settings().gravity = {0, 0, 0};
  pool->settings().multiBombAngles = {{0, 15, 0}, {0, -15, 0}};
  handler->CollectParts();
  // No part has this type, so the getters give zero; the Soybean part reports its template's 2
  // seconds.
  EXPECT_EQ(handler->GetLifetime(AttackType::WaterBomb), 0.f);
  EXPECT_TRUE(handler->GetGravity(AttackType::WaterBomb) == engine::Vector3::Zero());
  EXPECT_EQ(handler->GetLifetime(AttackType::Soybean), 2.f);

  ThrowData throwData(AttackType::Soybean, {0, 0, 10}, {0, 20, 0}, engine::Quaternion::Identity(), 0, "", 3);
  handler->Throw(nullptr, throwData, {});
  // Finds no part and ends without touching a pool, so the count below stays at the first throw's
  // three bombs.
  handler->Throw(nullptr, ThrowData(AttackType::WaterBomb, {0, 0, 10}, {}, {}, 0, "", 3), {});
  // One frame of 0.1 seconds is well inside the lifetime, so the three bombs are still out when
  // counted.
  RunFrames(1, 0.1);
  EXPECT_EQ(pool->ActiveCount(), 3u) << "straight, and one for each fan angle";
  // With a null owner the throw cannot count as the local user's.
  EXPECT_FALSE(handler->IsThrowing()) << "only the local player's throw locks";

  std::vector<float> yaws;
  for (const engine::Vector3& v : FanOf({0, 0, 10}, pool->settings().multiBombAngles)) {
    EXPECT_NEAR(v.magnitude(), 10.f, 1e-4f);
    // Yaw is measured from +Z towards +X: 15 degrees turns {0, 0, 10} into about x = 2.59, z =
    // 9.66. Rounding lets the exact comparison below ignore float noise.
    yaws.push_back(std::round(std::atan2(v.x, v.z) * 180.f / 3.14159265f));
  }
  EXPECT_EQ(yaws, (std::vector<float>{0, 15, -15}));
}

// Uses the time bomb directly, without a pool, to set its start time against the fake server
// clock.
TEST_F(RaidBombTest, ATimeBombExplodesWhenTheServerClockReachesItsThrowPlusItsFuse) {
  auto* timeTemplate = engine::SceneObject::Create("TimeBomb")->AddComponent<RaidBattleTimeBomb>();
  owned.push_back(&timeTemplate->object());
  timeTemplate->SetServices(AppServices());
  timeTemplate->settings().lifetime = 1.5f;
  timeTemplate->settings().explosionSeconds = 0.1f;
  // Thrown 1000 ms ago with a fuse of 1500 ms, so 500 ms are left.
  timeTemplate->SetStartMsec(channel->nowMs - 1000);
  EXPECT_EQ(timeTemplate->ExplodeMsec(), channel->nowMs + 500);
  int explosions = 0;
  timeTemplate->OnExplode().Subscribe([&](engine::Unit) { ++explosions; }).AddTo(timeTemplate);
  timeTemplate->Throw(nullptr, {0, 30, 0}, {0, 0, 0}, {}, 1, 1).Forget();
  // Frames pass but the fake server clock stands still, so a bomb that counted frame time from its
  // start stamp would be caught here.
  AdvanceSeconds(0.3);
  EXPECT_EQ(explosions, 0);
  // Takes the clock 100 ms past the moment of explosion; the next frames only let the bomb notice
  // it.
  channel->nowMs += 600;
  AdvanceSeconds(0.1);
  EXPECT_EQ(explosions, 1);
}

// The local character as a bomb sees it: a body that lands when the test says so.
class FakeLocalCharacter final : public ICharacterActor, public ILocalPlayerAvatar {
 public:
  // The body comes from its member initialiser, which runs before this constructor body, so the
  // pivot can be hung below it.
  FakeLocalCharacter() { pivot = engine::SceneObject::Create("Pivot", body); }
  // Takes the pivot with it, since that is the body's child.
  ~FakeLocalCharacter() override { engine::DestroyNow(body); }
  engine::SceneObject& ActorObject() override { return *body; }
  engine::Vector3 WorldCenter() const override { return body->transform().position(); }
  engine::Vector3 Velocity() const override { return velocity; }
  void SetVelocity(engine::Vector3 v) override { velocity = v; }
  bool IsGrounded() const override { return grounded; }
  // Ignores the count it is given: the character stays in the air until a test sets grounded
  // again.
  void ForceNotGrounded(int) override { grounded = false; }
  void Teleport(engine::Vector3 p, engine::Quaternion) override { body->transform().SetPosition(p); }
  engine::RigidBody* Body() override { return nullptr; }
  engine::Transform* PlayerPivotTransform() const override { return &pivot->transform(); }
  void UpdateScale(float) override {}

  engine::SceneObject* body = engine::SceneObject::Create("LocalPlayer");
  engine::SceneObject* pivot = nullptr;
  engine::Vector3 velocity;
  bool grounded = true;
};

// The raid's scope as far as bombs care: it knows the local character.
class LocalCharacterScope final : public engine::LifetimeScope {
 public:
  // Has to be set before the scope wakes, because Configure registers the pointer as it is then.
  // Tests therefore keep the raid object inactive until they have filled it in.
  FakeLocalCharacter* character = nullptr;

 protected:
  void Configure(engine::ScopeBuilder& b) override {
    // The same object is registered under both interfaces, so a bomb that moves the actor and one
    // that turns the avatar meet the same character.
    b.AddInstance<ICharacterActor>(character);
    b.AddInstance<ILocalPlayerAvatar>(character);
  }
};

// Follows one blast from the scope's wiring through the hit and the push to the tumble and its end
// at the landing.
TEST_F(RaidBombTest, APooledCopyTakesTheLocalCharacterFromItsScopeAndABlastTumblesItUntilItLands) {
  UserRepository::Init();
  // The local user is 42 and the thrower below is 7, so the bomb comes from somebody else.
  ServiceLocator::Get<UserRepositorySlot>()->current->SetUID(42);
  FakeLocalCharacter character;
  auto* raid = engine::SceneObject::Create("Raid");
  owned.push_back(raid);
  // Inactive while the character is assigned, so the scope does not wake with a null character.
  raid->SetActive(false);
  raid->AddComponent<LocalCharacterScope>()->character = &character;
  raid->SetActive(true);
  auto* part = engine::SceneObject::Create("Part", raid)->AddComponent<RaidBattleBombHandlerPart>();
  auto* scoped = engine::SceneObject::Create("ScopedBomb", &part->object())->AddComponent<RaidBattleBomb>();
  scoped->settings().knockBackPower = 5;
  scoped->settings().explosionSeconds = 0.1f;
  scoped->object().SetActive(false);
  scoped->object().AddComponent<RaidBattleBombLifetimeScope>();
  part->SetTemplate(scoped);
  // The local actor is null here, so the character can reach the bomb only through the scope.
  part->SetBombCollaborators(nullptr, nullptr, AppServices());

  RaidBattleBomb* bomb = part->GetObject();
  std::vector<BombHit> hits;
  bomb->OnLocalPlayerHit().Subscribe([&hits](const BombHit& h) { hits.push_back(h); }).AddTo(bomb);
  auto enemy = std::make_shared<UserData>();
  enemy->SetUID(7);
  // From a height whose frame steps cross the ground's face, not end on it.
  bomb->Throw(enemy, {0.5f, 1.1f, 0}, {0, -6, 0}, {}, 12, 1).Forget();
  // Falling 1.1 at 6 units a second takes about 0.18 seconds, and the explosion lasts 0.1, so half
  // a second leaves time for the tumble to show.
  AdvanceSeconds(0.5);
  ASSERT_EQ(hits.size(), 1u) << "the copy judged the blast for the scope's character";
  EXPECT_EQ(hits[0].power, 12);
  // The blast is at x = 0.5 and the character at 0, so the knock-back of 5 pushes towards -X, and
  // equally far up.
  EXPECT_NEAR(character.velocity.x, -5.f, 1e-3f);  // away from the blast, as high as it is hard
  EXPECT_NEAR(character.velocity.y, 5.f, 1e-3f);
  EXPECT_TRUE(ServiceLocator::Get<UserRepositorySlot>()->current->IsBlowingAway());
  const engine::Quaternion spun = character.pivot->transform().localRotation();
  // A w of 1 or -1 means no turn, since a quaternion and its negative are the same rotation; hence
  // the absolute value here and after landing.
  EXPECT_LT(std::abs(spun.w), 0.9999f) << "the avatar tumbles while in the air";

  // Stands for the landing, which the fake does not detect; the frames after it let the tumble see
  // the flag and finish.
  character.grounded = true;
  RunFrames(2);
  EXPECT_FALSE(ServiceLocator::Get<UserRepositorySlot>()->current->IsBlowingAway());
  EXPECT_NEAR(std::abs(character.pivot->transform().localRotation().w), 1.f, 1e-5f) << "upright again once landed";
}

// A quit in mid-air: the app's services end before the scene, so the tumble's end must
// not reach the input repository it blocked.
TEST_F(RaidBombTest, ATumbleCutShortByAQuitLeavesTheGoneInputRepositoryAlone) {
  FakeLocalCharacter character;
  // Not put in the owned list, because this test destroys it itself and TearDown would do so
  // again.
  auto* raid = engine::SceneObject::Create("Raid");
  raid->SetActive(false);
  raid->AddComponent<LocalCharacterScope>()->character = &character;
  raid->SetActive(true);
  auto* part = engine::SceneObject::Create("Part", raid)->AddComponent<RaidBattleBombHandlerPart>();
  auto* scoped = engine::SceneObject::Create("ScopedBomb", &part->object())->AddComponent<RaidBattleBomb>();
  scoped->settings().knockBackPower = 5;
  scoped->settings().explosionSeconds = 0.1f;
  scoped->object().SetActive(false);
  scoped->object().AddComponent<RaidBattleBombLifetimeScope>();
  part->SetTemplate(scoped);
  part->SetBombCollaborators(nullptr, nullptr, AppServices());
  // Fetched while the locator is alive; the pointer must not be used after the shutdown below.
  auto* input = ServiceLocator::Get<InputSettingsRepository>();

  auto enemy = std::make_shared<UserData>();
  enemy->SetUID(7);
  part->GetObject()->Throw(enemy, {0.5f, 1.1f, 0}, {0, -6, 0}, {}, 12, 1).Forget();
  AdvanceSeconds(0.5);
  // Proves that a tumble is really under way; without one the rest of the test would show nothing.
  ASSERT_FALSE(input->IsMovable()) << "the blast blocks movement while the avatar tumbles";

  // The order is the point: services end first and the scene second, so the tumble is cancelled
  // when its repository no longer exists.
  ServiceLocator::Shutdown();
  engine::DestroyNow(raid);  // the sanitizer build fails here on a freed repository
  EXPECT_EQ(ServiceLocator::TryGet<InputSettingsRepository>(), nullptr);
}

// Drives the decoration through its particle effect alone: the test never calls Throw, and each
// Play stands for one launch.
TEST_F(RaidBombTest, ADecorativeBombLaunchesOnEachStartOfItsEffectAndRestsWhereItExplodes) {
  auto* launcher = engine::SceneObject::Create("Launcher");
  owned.push_back(launcher);
  launcher->transform().SetPosition({5, 0.2f, 5});
  auto* effect = engine::SceneObject::Create("Effect", launcher)->AddComponent<engine::ParticleRenderer>();
  // Stopped before the decoration watches it, so the first Play below is a real start.
  effect->Stop();
  auto* decoObject = engine::SceneObject::Create("Decoration", launcher);
  auto* model = engine::SceneObject::Create("BulletModel", decoObject);
  model->AddComponent<engine::ModelRenderer>();
  auto* flash = engine::SceneObject::Create("Explosion", decoObject);
  auto* deco = decoObject->AddComponent<RaidBattleBombExtension>();
  deco->SetServices(AppServices());
  deco->settings().explosionSeconds = 0.1f;
  // Equal bounds take the chance out of the throw power, so the flight is the same on each run.
  deco->minThrowPower = deco->maxThrowPower = 8;
  deco->gravityMultiplier = 1;
  deco->SetDummyParticleSystem(effect);
  int hits = 0;
  deco->OnLocalPlayerHit().Subscribe([&hits](const BombHit&) { ++hits; }).AddTo(deco);
  // Lets the decoration run with a stopped effect, to show that being active is not enough to
  // launch.
  RunFrames(2);
  EXPECT_EQ(deco->Launches(), 0);
  EXPECT_TRUE(model->IsActiveSelf()) << "shown at rest before any launch";
  EXPECT_FALSE(flash->IsActiveSelf());

  effect->Play();
  RunFrames(2);
  EXPECT_EQ(deco->Launches(), 1);
  EXPECT_GT(decoObject->transform().position().y, 0.2f) << "off up the launcher's up axis";
  // Long enough for the bomb to come down; a launch count that is still 1 shows that it does not
  // relaunch itself after landing.
  AdvanceSeconds(3);
  EXPECT_EQ(deco->Launches(), 1) << "one launch per start of the effect";
  EXPECT_TRUE(decoObject->IsActiveSelf());
  EXPECT_TRUE(model->IsActiveSelf()) << "it rests where it came down";
  EXPECT_LT(decoObject->transform().position().y, 0.5f);
  EXPECT_FALSE(effect->isPlaying()) << "the landing quiets the watched effect";

  // The landing stopped the effect, so this is a fresh start and counts as the second launch.
  effect->Play();
  RunFrames(2);
  EXPECT_EQ(deco->Launches(), 2);
  EXPECT_EQ(hits, 0) << "a decoration hurts nobody";
}

}  // namespace
}  // namespace hv
