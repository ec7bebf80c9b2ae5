/*
 * Checks how points are registered and found, how a respawn or teleport moves the character, and
 * how SpreadPosition picks a place beside a point. Most tests build a SpawnFixture, add points
 * through it, start a task on the spawner and pump the test loop until the task completes. They
 * then read the result from the fake actor, the fake rig and the user repository, whose warp count
 * carries over from one respawn to the next within a test. The spread tests call the static
 * SpreadPosition directly against box colliders, so they need a loop but no spawner.
 */
#include "Core/World/Area/PlayerSpawner.h"
#include "Core/World/Gimmick/Contracts/GimmickTestSupport.h"
#include "Core/Services/InputSettings/InputSettingsRepository.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/World/Area/IAreaScenePreProcesses.h"

#include "Base/ServiceLocatorTestScope.h"
#include "Base/TemplateLifetimeScope.h"

#include "engine/Core/Testing.h"
#include "engine/Physics/Collider.h"
#include "engine/Physics/Physics.h"
#include "engine/Scene/SceneManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace {

using engine::Quaternion;
using engine::Vector3;

// A rig that only stores what is written to it, so a test can read the values in the middle of a
// swing as well as after it.
struct FakeCameraRig final : hv::IPlayerCameraRig {
  bool headingRecentering = false;
  float waitTime = 1.f;
  float recenteringTime = 2.f;
  // Each ring starts with a different damping, which shows the ring a respawn saves:
  // RecenterCamera reads ring 1 alone and writes it back to all three. After a swing ring 0
  // therefore reads 0.5 in x, not 1, and ring 2 reads 0.7 in z, not 3.
  std::array<Vector3, 3> damping{Vector3{1, 1, 1}, Vector3{0.5f, 0.6f, 0.7f}, Vector3{3, 3, 3}};

  void SetHeadingRecentering(bool on) override { headingRecentering = on; }
  float RecenteringWaitTime() const override { return waitTime; }
  void SetRecenteringWaitTime(float s) override { waitTime = s; }
  float RecenteringTime() const override { return recenteringTime; }
  void SetRecenteringTime(float s) override { recenteringTime = s; }
  Vector3 OrbitDamping(int orbit) const override { return damping.at(orbit); }
  void SetOrbitDamping(int orbit, Vector3 d) override { damping.at(orbit) = d; }
};

// Queues the pre-processes without running them, so the test decides when the area change happens.
struct FakePreProcesses final : hv::IAreaScenePreProcesses {
  std::vector<std::function<engine::Task<void>()>> queued;
  void AddPreProcess(std::function<engine::Task<void>()> p) override { queued.push_back(std::move(p)); }
};

struct SpawnFixture {
  // Runs after the member initialisers, so the spawner is injected before this. That works because
  // the spawner keeps the slot and reads its current user at each call.
  SpawnFixture() { hv::UserRepository::Init(); }

  // Members are initialised in the order declared: the loop and the services must stand before the
  // spawner and the actor, which are created in them.
  engine::testing::TestLoop loop;
  hv::testing::ServiceLocatorTestScope services;
  hv::PlayerSpawner* spawner =
      hv::TemplateLifetimeScope::Inject(engine::SceneObject::Create("Spawner")->AddComponent<hv::PlayerSpawner>());
  hv::testing::FakeCharacterActor* actor = hv::testing::FakeCharacterActor::Create("Player");
  engine::SceneObject* pivot = engine::SceneObject::Create("Pivot", &actor->object());
  FakeCameraRig rig;

  // Construct comes before SetSpawnPoint, as a "checkpoint" point leaves the list inside
  // SetSpawnPoint. The other way round it would have no spawner to leave yet, and would then be
  // added for good. The angles are the node's own: the point ends up half a turn from them.
  hv::PlayerSpawnPoint* Point(const char* address, Vector3 at, Vector3 euler = {}) {
    auto* node = engine::SceneObject::Create(address);
    node->transform().SetPosition(at);
    node->transform().SetLocalEulerDegrees(euler);
    auto* point = node->AddComponent<hv::PlayerSpawnPoint>();
    point->Construct(spawner);
    point->SetSpawnPoint(address, node->transform());
    return point;
  }
  // Kept apart from the constructor because searching needs no actor, while a respawn without one
  // places nobody.
  void Construct() { spawner->Constructor(actor, &rig, &pivot->transform()); }
};

// Compares by the angle between the two, since a rotation composed from a half turn need not equal
// the one built from Euler angles bit for bit.
bool SameRotation(Quaternion a, Quaternion b) { return Quaternion::Angle(a, b) < 0.01f; }

TEST(PlayerSpawnerTest, SearchPrefersTheTargetThenTheLastDefaultAndCheckpointsLeaveTheList) {
  SpawnFixture f;
  auto* a = f.Point("a", {1, 0, 0});
  auto* d1 = f.Point("default", {2, 0, 0});
  auto* b = f.Point("b", {3, 0, 0});
  auto* d2 = f.Point("default", {4, 0, 0});
  auto* check = f.Point("checkpoint", {5, 0, 0});

  // Five points were made; the checkpoint took itself off the list.
  EXPECT_EQ(f.spawner->SpawnPointCount(), 4u);
  struct Case {
    const char* target;
    hv::PlayerSpawnPoint* expected;
  };
  // An exact match returns at once, so "default" gives the first one registered, d1. A fallback
  // goes through the whole list and each default replaces the one before, so "c" gives d2. "2" is
  // an address like any other, not an index. "checkpoint" falls back too, as no checkpoint has
  // been reached yet.
  for (const Case& c : {Case{"a", a}, Case{"b", b}, Case{"c", d2}, Case{"default", d1}, Case{"2", d2},
                        Case{"checkpoint", d2}}) {
    EXPECT_EQ(f.spawner->SearchSpawnPoint(c.target), c.expected) << c.target;
  }
  f.spawner->SetLastCheckPoint(check);
  EXPECT_EQ(f.spawner->SearchSpawnPoint("checkpoint"), check) << "a checkpoint reached, though not in the list";
}

TEST(PlayerSpawnerTest, NoMatchAndNoDefaultFindsNothing) {
  SpawnFixture f;
  f.Point("a", {1, 0, 0});
  EXPECT_EQ(f.spawner->SearchSpawnPoint("b"), nullptr);
  // With no checkpoint reached, the keyword is searched in the list like any address, and there is
  // no default to fall back on.
  EXPECT_EQ(f.spawner->SearchSpawnPoint("checkpoint"), nullptr);
}

TEST(PlayerSpawnerTest, TheSpawnTurnAddsHalfATurnToTheLocalYAngle) {
  SpawnFixture f;
  // The angles wrap: 270 + 180 = 450, which is 90. The tilted case shows x and z staying at 10 and
  // 5.
  struct Case {
    Vector3 euler;
    Vector3 expected;
  };
  // Left-handed, Y up, Euler applied Z, then X, then Y.
  for (const Case& c : {Case{{0, 0, 0}, {0, 180, 0}}, Case{{0, 30, 0}, {0, 210, 0}}, Case{{0, 270, 0}, {0, 90, 0}},
                        Case{{10, 30, 5}, {10, 210, 5}}}) {
    auto* point = f.Point("p", {}, c.euler);
    EXPECT_TRUE(SameRotation(point->SpawnPoint()->localRotation(), Quaternion::Euler(c.expected)))
        << c.euler.x << "," << c.euler.y << "," << c.euler.z << " gives "
        << point->SpawnPoint()->localEulerDegrees().y;
  }
  // An upright node at 0°: the character looks down the node's −Z.
  auto* straight = f.Point("s", {});
  EXPECT_NEAR(straight->SpawnPoint()->forward().z, -1.f, 1e-5f);
}

// Two players arriving at one spawn point stand apart on its ground; a place behind a
// wall, off the edge of a pillar or inside a trigger the point is not in is passed over.
TEST(PlayerSpawnerTest, PlayersArrivingTogetherStandApartButNeverBehindAWallOffAnEdgeOrInATrigger) {
  engine::testing::TestLoop loop;
  // Boxes are placed by their centre: the floor at y -0.5 with height 1 has its top at 0, just
  // under the point at 0.05.
  auto box = [](const char* name, Vector3 at, Vector3 size, bool trigger = false) {
    auto* o = engine::SceneObject::Create(name);
    o->transform().SetPosition(at);
    auto* collider = o->AddComponent<engine::BoxCollider>();
    collider->SetSize(size);
    collider->SetTrigger(trigger);
    return o;
  };
  auto* floor = box("Floor", {0, -0.5f, 0}, {20, 1, 20});
  auto* zone = box("WorldZone", {0, 1, 0}, {20, 4, 20}, true);  // the point is in it too: no bar
  engine::Physics::SyncTransforms();
  const Vector3 spawn(0, 0.05f, 0);
  // The place is the id modulo 8, in steps of 45 degrees: 1001 gives 1, at 45 degrees, and 1002
  // gives 2, at 90. Neighbours on a ring of 1 m are 2 sin(22.5°) = 0.77 m apart, hence the 0.7
  // below.
  const Vector3 a = hv::PlayerSpawner::SpreadPosition(spawn, 1001, nullptr);
  const Vector3 b = hv::PlayerSpawner::SpreadPosition(spawn, 1002, nullptr);
  EXPECT_GT(Vector3::Distance(a, b), 0.7f) << "two players, two places";
  for (const Vector3& p : {a, b}) {
    EXPECT_NEAR(Vector3::Distance(p, spawn), hv::PlayerSpawner::SpreadRadius, 1e-3f);
    EXPECT_NEAR(p.y, spawn.y, 1e-3f) << "on the point's ground";
  }
  EXPECT_EQ(hv::PlayerSpawner::SpreadPosition(spawn, 0, nullptr), spawn) << "no account yet: the point";

  // A kiosk's page trigger where 1001's place was: it takes another place, outside it.
  auto* kiosk = box("KioskTrigger", a + Vector3(0, 1, 0), {0.6f, 2, 0.6f}, true);
  engine::Physics::SyncTransforms();
  // The next place, at 90 degrees, is refused as well: its 0.5 m spheres reach the trigger's side
  // at about x = 0.41. The account ends up at 135 degrees.
  const Vector3 moved = hv::PlayerSpawner::SpreadPosition(spawn, 1001, nullptr);
  EXPECT_GT(Vector3::Distance(moved, a), 0.5f);
  EXPECT_NEAR(Vector3::Distance(moved, spawn), hv::PlayerSpawner::SpreadRadius, 1e-3f);
  engine::DestroyNow(kiosk);
  engine::DestroyNow(zone);

  // Walled in: no place on the ring is reached without crossing a wall.
  for (const Vector3& at : {Vector3{0.7f, 1, 0}, Vector3{-0.7f, 1, 0}, Vector3{0, 1, 0.7f}, Vector3{0, 1, -0.7f}}) {
    // Each wall is thin along the axis it stands on and 3 m long across it, so the four close a
    // square. The ray from the point is 1.3 m long and meets a wall after 0.65 m along an axis and
    // 0.92 m on a diagonal.
    box("Wall", at, {std::abs(at.x) > 0 ? 0.1f : 3.f, 2, std::abs(at.z) > 0 ? 0.1f : 3.f});
  }
  engine::Physics::SyncTransforms();
  EXPECT_EQ(hv::PlayerSpawner::SpreadPosition(spawn, 1001, nullptr), spawn);

  // A pillar: no ground around the point.
  engine::DestroyNow(floor);
  // The walls have to go too, or they would refuse every place before its ground is looked for.
  for (auto* wall : engine::SceneManager::Instance().FindObjectsByType<engine::BoxCollider>()) {
    engine::DestroyNow(&wall->object());
  }
  // The pillar reaches only 0.3 m from its centre. The point itself has ground, so the search does
  // go round the ring, but the downward rays 1 m out find nothing.
  box("Pillar", {0, -0.5f, 0}, {0.6f, 1, 0.6f});
  engine::Physics::SyncTransforms();
  EXPECT_EQ(hv::PlayerSpawner::SpreadPosition(spawn, 1001, nullptr), spawn);
}

// A stand-in for a gimmick that acts on contact (a launch pad, a kiosk's page).
struct ContactListener : engine::Behaviour, engine::CollisionReceiver {};

// What lies just beside a place or under it: a solid kiosk a body's width off the ring
// (no wall between, yet touched on arrival), a pad on the ground that acts on contact,
// and a plain one that does not (stood on).
TEST(PlayerSpawnerTest, APlaceTouchingASolidOrOnAPadThatHearsContactsIsPassedOver) {
  const Vector3 spawn(0, 0.05f, 0);
  constexpr std::uint32_t kUserId = 7;
  struct Case {
    const char* name;
    Vector3 along;  // the fixture's offset from the account's first place, along the ring's outward direction
    Vector3 size;
    bool listens;
    bool passedOver;
  };
  // The kiosk's nearest corner is 0.33 m from the place, inside the 0.5 m spheres, yet 1.33 m from
  // the point, just past the 1.3 m wall ray: only the touch check can refuse it, listener or not.
  // The pad's top is at 0.1, within the 0.4 step, so there the listener alone decides.
  for (const Case& c : {Case{"kiosk beside", {0.75f, 1, 0}, {0.6f, 2, 0.6f}, true, true},
                        Case{"quiet solid beside", {0.75f, 1, 0}, {0.6f, 2, 0.6f}, false, true},
                        Case{"launch pad under", {0, 0.05f, 0}, {0.8f, 0.1f, 0.8f}, true, true},
                        Case{"plain step under", {0, 0.05f, 0}, {0.8f, 0.1f, 0.8f}, false, false}}) {
    SCOPED_TRACE(c.name);
    engine::testing::TestLoop loop;
    auto* floor = engine::SceneObject::Create("Floor");
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<engine::BoxCollider>()->SetSize({20, 1, 20});
    // Asked before the thing exists, to learn the account's undisturbed place; the thing is then
    // put relative to it.
    const Vector3 first = hv::PlayerSpawner::SpreadPosition(spawn, kUserId, nullptr);
    const Vector3 out = (first - spawn).normalized();
    auto* thing = engine::SceneObject::Create("Thing");
    // Heights count from the floor's top at 0, not from the place, which is 0.05 above it.
    thing->transform().SetPosition(Vector3(first.x, 0, first.z) + out * c.along.x + Vector3(0, c.along.y, 0));
    thing->AddComponent<engine::BoxCollider>()->SetSize(c.size);
    if (c.listens) thing->AddComponent<ContactListener>();
    const Vector3 placed = hv::PlayerSpawner::SpreadPosition(spawn, kUserId, nullptr);
    const float across = std::hypot(placed.x - first.x, placed.z - first.z);
    if (c.passedOver) {
      EXPECT_GT(across, 0.5f);
      // The distance from the first place is not enough: the point itself is 1 m from it and would
      // pass. This shows that another place on the ring was taken, not the fallback.
      EXPECT_NEAR(std::hypot(placed.x - spawn.x, placed.z - spawn.z), hv::PlayerSpawner::SpreadRadius, 1e-3f);
    } else {
      EXPECT_LT(across, 1e-4f);
      EXPECT_NEAR(placed.y, spawn.y + c.size.y, 1e-3f) << "on the step";
    }
  }
}

// Accounts made one after another stand on different places, each on its own at every
// launch.
TEST(PlayerSpawnerTest, ConsecutiveAccountsTakeDifferentPlacesAndEachTheSameOneEachTime) {
  engine::testing::TestLoop loop;
  // This floor stays at the origin, so its top is at 0.5, the height of the point below.
  engine::SceneObject::Create("Floor")->AddComponent<engine::BoxCollider>()->SetSize({20, 1, 20});
  std::vector<Vector3> places;
  // Eight ids in a row cover all eight remainders, so every place is used once; a ninth would
  // share the first one's.
  for (std::uint32_t id = 1; id <= 8; ++id) {
    const Vector3 p = hv::PlayerSpawner::SpreadPosition({0, 0.5f, 0}, id, nullptr);
    EXPECT_EQ(hv::PlayerSpawner::SpreadPosition({0, 0.5f, 0}, id, nullptr), p);
    for (const Vector3& q : places) EXPECT_GT(Vector3::Distance(p, q), 0.7f) << id;
    places.push_back(p);
  }
}

// The entry into the area takes the user's place on the ring; a later respawn (a fall,
// a gate, a game's slot) and the next area's entry of a user with no account take the point.
TEST(PlayerSpawnerTest, OnlyTheEntryIntoTheAreaSpreadsTheUserAroundThePoint) {
  SpawnFixture f;
  f.Construct();
  auto* floor = engine::SceneObject::Create("Floor");
  floor->transform().SetPosition({0, -0.5f, 0});
  floor->AddComponent<engine::BoxCollider>()->SetSize({20, 1, 20});
  engine::Physics::SyncTransforms();
  f.Point("default", {2, 0.05f, 5});
  const Vector3 point(2, 0.05f, 5);
  hv::UserRepository::GetInstance()->SetUserID(1001);
  // How far from the point, across the ground (the fake's body falls meanwhile).
  const auto placed = [&] {
    auto respawn = f.spawner->Respawn("default");
    EXPECT_TRUE(engine::testing::RunUntil([&] { return respawn.IsCompleted(); }));
    const Vector3 at = f.actor->transform().position();
    return std::hypot(at.x - point.x, at.z - point.z);
  };
  // The order of these calls matters: the entry finds the count at 0 and raises it to 1, so the
  // next respawn no longer spreads.
  EXPECT_NEAR(placed(), hv::PlayerSpawner::SpreadRadius, 1e-3f) << "the entry";
  EXPECT_LT(placed(), 1e-4f) << "a respawn after it";
  // With the count back at 0 the respawn is an entry again, which leaves the missing id as the
  // only reason to take the point.
  hv::UserRepository::GetInstance()->SetWarpCount(0);  // the next area
  hv::UserRepository::GetInstance()->SetUserID(0);
  EXPECT_LT(placed(), 1e-4f) << "no account yet";
}

TEST(PlayerSpawnerTest, RespawnPlacesResetsThePivotSwingsTheCameraCountsAWarpAndOpensMoving) {
  SpawnFixture f;
  f.Construct();
  // Nothing solid lies under this point, so even this first respawn, with the count at 0, keeps to
  // the point itself. The node's 90 degrees become 270.
  f.Point("gate", {2, 1, 5}, {0, 90, 0});
  f.pivot->transform().SetLocalEulerDegrees({0, 45, 0});
  auto& input = *hv::ServiceLocator::Get<hv::InputSettingsRepository>();
  // Blocks moving first, so that IsMovable at the end can only come from the respawn.
  input.AddMovableFilterCount();
  ASSERT_FALSE(input.IsMovable());

  // The respawn runs up to its camera wait before the call returns. The flag is therefore set when
  // the second call comes, and the rig can be checked before a frame has passed.
  auto first = f.spawner->Respawn("gate");
  auto dropped = f.spawner->Respawn("gate");
  EXPECT_TRUE(dropped.IsCompleted()) << "a second respawn in the same frame is dropped";
  EXPECT_TRUE(f.spawner->IsRespawning());
  EXPECT_TRUE(f.rig.headingRecentering);
  EXPECT_EQ(f.rig.waitTime, 0.f);
  EXPECT_EQ(f.rig.damping[0].x, 0.f);
  ASSERT_TRUE(engine::testing::RunUntil([&] { return first.IsCompleted(); }));
  ASSERT_EQ(first.Status(), engine::TaskStatus::Succeeded);

  EXPECT_EQ(f.actor->teleports, 1);
  EXPECT_NEAR(f.actor->transform().position().z, 5.f, 1e-5f);
  EXPECT_TRUE(SameRotation(f.actor->transform().rotation(), Quaternion::Euler({0, 270, 0})));
  EXPECT_TRUE(SameRotation(f.pivot->transform().localRotation(), Quaternion::Identity()));
  // The rig gets its times back and every orbit the middle orbit's damping.
  EXPECT_FALSE(f.rig.headingRecentering);
  EXPECT_EQ(f.rig.waitTime, 1.f);
  EXPECT_EQ(f.rig.recenteringTime, 2.f);
  for (const Vector3& d : f.rig.damping) EXPECT_NEAR(d.z, 0.7f, 1e-6f);
  EXPECT_EQ(hv::UserRepository::GetInstance()->WarpCount(), 1);
  EXPECT_TRUE(input.IsMovable());
  EXPECT_FALSE(f.spawner->IsRespawning());

  // The search gives no point, so the character, the camera and the count are left alone, but the
  // flag must still be cleared.
  auto nowhere = f.spawner->Respawn("nowhere");
  ASSERT_TRUE(engine::testing::RunUntil([&] { return nowhere.IsCompleted(); }));
  EXPECT_EQ(f.actor->teleports, 1) << "no point and no default: the character stays";
  EXPECT_EQ(f.spawner->WarpCount(), 1);
  EXPECT_FALSE(f.spawner->IsRespawning());
}

TEST(PlayerSpawnerTest, AFailedOrCutShortRespawnClearsTheFlagAndRestoresTheRig) {
  SpawnFixture f;
  f.Construct();
  f.Point("default", {1, 0, 1});
  f.actor->failTeleport = true;
  // The actor throws before the camera swing and the warp count are reached, so neither has
  // happened.
  auto failed = f.spawner->Respawn("default");
  ASSERT_TRUE(engine::testing::RunUntil([&] { return failed.IsCompleted(); }));
  EXPECT_TRUE(failed.IsFaulted());
  EXPECT_FALSE(f.spawner->IsRespawning());
  EXPECT_EQ(f.spawner->WarpCount(), 0);

  // The area scene ends while the camera swings: the rig is not left without damping.
  f.actor->failTeleport = false;
  auto cut = f.spawner->Respawn("default");
  ASSERT_TRUE(f.rig.headingRecentering);
  // Destroying the spawner cancels the delay through its DestroyToken. RecenterCamera catches
  // that, restores the rig and throws on, which ends the respawn as well.
  engine::Destroy(&f.spawner->object());
  engine::testing::RunFrames(2);
  ASSERT_TRUE(cut.IsCompleted());
  EXPECT_TRUE(cut.IsFaulted() || cut.IsCanceled());
  // The spawner is gone by now, so only the task and the fixture's own rig are read.
  EXPECT_FALSE(f.rig.headingRecentering);
  EXPECT_EQ(f.rig.waitTime, 1.f);
  EXPECT_NEAR(f.rig.damping[0].x, 0.5f, 1e-6f);
}

TEST(PlayerSpawnerTest, TeleportEndsWithinHalfAUnitOnTheGroundPlaneWhateverTheHeight) {
  SpawnFixture f;
  f.Construct();
  f.pivot->transform().SetLocalEulerDegrees({0, 45, 0});
  // The kit stops short: 0.4 off on x and z and well below.
  struct ShortActor final : hv::testing::FakeCharacterActor {
    // Arrival compares x and z one by one against 0.5, so 0.4 on both passes although the actor
    // stands 0.57 m away. The 3 m of height are not compared; if they were, the wait would not
    // end.
    void Teleport(Vector3 p, Quaternion r) override {
      transform().SetPositionAndRotation(p + Vector3{0.4f, -3, 0.4f}, r);
    }
  };
  auto* actor = f.actor->object().AddComponent<ShortActor>();
  // A second Constructor call replaces the fixture's plain fake with this actor.
  f.spawner->Constructor(actor, &f.rig, &f.pivot->transform());

  auto teleport = f.spawner->Teleport({10, 5, 10}, Quaternion::Identity());
  auto dropped = f.spawner->Respawn("default");
  EXPECT_TRUE(dropped.IsCompleted());
  ASSERT_TRUE(engine::testing::RunUntil([&] { return teleport.IsCompleted(); }, 3));
  ASSERT_EQ(teleport.Status(), engine::TaskStatus::Succeeded);
  EXPECT_FALSE(f.spawner->IsRespawning());
  EXPECT_TRUE(SameRotation(f.pivot->transform().localRotation(), Quaternion::Identity()));
  EXPECT_FALSE(f.rig.headingRecentering);
  EXPECT_EQ(f.rig.waitTime, 1.f) << "a teleport does not swing the camera";
  EXPECT_EQ(f.spawner->WarpCount(), 0) << "nor count a warp";
}

TEST(PlayerSpawnerTest, TheNextAreaChangeResetsTheWarpCount) {
  SpawnFixture f;
  auto* scenes = new FakePreProcesses();
  hv::ServiceLocator::Add<hv::IAreaScenePreProcesses>(scenes);
  hv::TemplateLifetimeScope::Inject(engine::SceneObject::Create("Next")->AddComponent<hv::PlayerSpawner>());
  // Only the second spawner queued one: the fixture's was injected before the service was added.
  ASSERT_EQ(scenes->queued.size(), 1u);
  // Set after the pre-process was queued, which shows that it looks up the user when it runs, not
  // when it is added.
  hv::UserRepository::GetInstance()->SetWarpCount(4);
  auto run = scenes->queued.front()();
  ASSERT_TRUE(engine::testing::RunUntil([&] { return run.IsCompleted(); }));
  EXPECT_EQ(hv::UserRepository::GetInstance()->WarpCount(), 0);
}

}  // namespace
