/*
 * Drives a CharacterActor through small built scenes, one fixed step at a time, and checks where
 * it ends up and what it reports. A test makes a Stage (loop, optional floor, player), adds
 * blocks, sets the driver's planar velocity and runs steps. In a step the driver's velocity goes
 * in first, then the actor moves. Expected heights include a gap of about 0.01 that the actor
 * keeps above what it stands on, and distances follow from a step of 0.02 s, so 50 steps are one
 * second.
 */
#include "engine/Core/Testing.h"
#include "engine/Physics/CharacterActor.h"
#include "engine/Physics/Collider.h"
#include "engine/Physics/Joint.h"
#include "engine/Physics/Physics.h"
#include "engine/Physics/RigidBody.h"
#include "engine/Scene/Layers.h"
#include "engine/Scene/SceneObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Each frame is given the length of one fixed step, so n frames stand for n steps and expected
// distances can be worked out as speed * n * 0.02.
void ActorSteps(int n) { engine::testing::RunFrames(n, Time::fixedDeltaTime()); }

SceneObject* Block(const std::string& name, Vector3 position, Vector3 size, Vector3 euler = {}) {
  auto* o = SceneObject::Create(name);
  o->transform().SetPosition(position);
  o->transform().SetEulerDegrees(euler);
  o->AddComponent<BoxCollider>()->SetSize(size);
  return o;
}

// Drives an actor the way movement code does: a planar velocity, gravity while in the air.
struct Driver : Behaviour, TriggerReceiver, CollisionReceiver {
  Vector3 planar;
  std::vector<std::string> log;
  void OnFixedStep() override {
    auto* actor = GetComponent<CharacterActor>();
    actor->SetPlanarVelocity(planar);
    // Gravity is added on unstable ground too, not only in the air; without it the actor would
    // have nothing to drive it down a steep slope.
    if (!actor->isStable()) {
      actor->SetVerticalVelocity(actor->verticalVelocity() + Physics::gravity().y * static_cast<float>(Time::fixedDeltaTime()));
    }
  }
  void OnTriggerBegin(Collider& other) override { log.push_back("enter " + other.object().name()); }
  void OnTriggerEnd(Collider& other) override { log.push_back("exit " + other.object().name()); }
  void OnCollisionBegin(const Collision& c) override { log.push_back("hit " + c.collider->object().name()); }
};

// The loop is the first member, so it exists before the constructor body creates any object and is
// destroyed after the other members. The pointers do not own what they point to; after a test
// destroys the player they must not be used, nor pos().
struct Stage {
  engine::testing::TestLoop loop;
  SceneObject* player = nullptr;
  CharacterActor* actor = nullptr;
  Driver* driver = nullptr;

  explicit Stage(Vector3 at = {0, 0.02f, 0}, bool floor = true) {
    if (floor) Block("Floor", {0, -0.5f, 0}, {100, 1, 100});
    player = SceneObject::Create("Player");
    player->transform().SetPosition(at);
    actor = player->AddComponent<CharacterActor>();
    driver = player->AddComponent<Driver>();
  }
  Vector3 pos() const { return player->transform().position(); }
};

}  // namespace

TEST(CharacterActor, WalksOnAFloorStably) {
  Stage s;
  ActorSteps(3);
  EXPECT_EQ(s.actor->groundState(), GroundState::StableGrounded);
  EXPECT_EQ(s.actor->groundCollider()->object().name(), "Floor");
  s.actor->groundCollider()->object().SetTag("Ground");
  s.driver->planar = {2, 0, 0};
  ActorSteps(50);  // 1 s at 2 m/s
  EXPECT_NEAR(s.pos().x, 2.f, 0.05f);
  EXPECT_NEAR(s.pos().y, 0.01f, 0.01f);
  EXPECT_TRUE(s.actor->isStable());
  EXPECT_EQ(s.actor->groundTag(), "Ground");
  EXPECT_EQ(s.actor->notGroundedTime(), 0.f);
  EXPECT_EQ(s.actor->verticalVelocity(), 0.f);
  EXPECT_EQ(std::count(s.driver->log.begin(), s.driver->log.end(), "hit Floor"), 1) << "one enter for the floor";
}

TEST(CharacterActor, FallsAndCountsTimeWithoutGround) {
  Stage s({0, 3, 0});
  ActorSteps(5);
  EXPECT_FALSE(s.actor->isGrounded());
  // Five steps of 0.02 s without ground make 0.1 s.
  EXPECT_NEAR(s.actor->notGroundedTime(), 0.1f, 1e-4f);
  EXPECT_LT(s.pos().y, 3.f);
  // Falling 3 m takes about sqrt(2 * 3 / 9.81) = 0.78 s, or 39 steps, so the limit of 200 leaves
  // ample room.
  ASSERT_TRUE(engine::testing::RunUntil([&] { return s.actor->isGrounded(); }, 200));
  EXPECT_NEAR(s.pos().y, 0.01f, 0.015f);
  EXPECT_EQ(s.actor->notGroundedTime(), 0.f);
}

TEST(CharacterActor, SlidesDownASteepSlope) {
  // A slope of 60 degrees facing -x: walking is not possible there, sliding is.
  Stage s({0, 4, 0}, /*floor=*/false);
  // Turning the block 60 degrees about z tilts its top normal from +y to about (-0.87, 0.5, 0).
  // That is steeper than the default slope limit of 45 degrees, so the ground counts as unstable.
  Block("Slope", {0, 0, 0}, {10, 1, 10}, {0, 0, 60});
  ASSERT_TRUE(engine::testing::RunUntil([&] { return s.actor->isGrounded(); }, 200));
  ActorSteps(2);
  EXPECT_EQ(s.actor->groundState(), GroundState::UnstableGrounded);
  EXPECT_FALSE(s.actor->isStable());
  const Vector3 before = s.pos();
  ActorSteps(10);
  EXPECT_LT(s.pos().y, before.y - 0.05f);
  EXPECT_LT(s.pos().x, before.x) << "down the slope, towards -x";
}

TEST(CharacterActor, StandsOnAGentleSlope) {
  Stage g({0, 4, 0}, false);
  // 20 degrees is under the default limit of 45, so the same kind of block now gives stable ground
  // and the driver stops adding gravity.
  Block("Ramp", {0, 0, 0}, {10, 1, 10}, {0, 0, 20});
  ASSERT_TRUE(engine::testing::RunUntil([&] { return g.actor->isGrounded(); }, 200));
  ActorSteps(5);
  EXPECT_EQ(g.actor->groundState(), GroundState::StableGrounded);
  const Vector3 rest = g.pos();
  ActorSteps(10);
  EXPECT_NEAR(g.pos().y, rest.y, 0.02f) << "stable ground holds the actor";
}

TEST(CharacterActor, StepsUpSmallStepsAndStopsAtWalls) {
  Stage s;
  // 0.28 high: under the 0.3 step offset, too steep an edge for the capsule's round end.
  Block("Step", {2, 0.14f, 0}, {1, 0.28f, 4});
  Block("Wall", {5, 1, 0}, {1, 2, 4});          // 2 high
  s.driver->planar = {2, 0, 0};
  ActorSteps(60);  // 2.4 m at 2 m/s: on top of the step
  EXPECT_NEAR(s.pos().x, 2.4f, 0.05f);
  EXPECT_NEAR(s.pos().y, 0.29f, 0.01f);
  EXPECT_TRUE(s.actor->isStable());
  // Another 60 steps would bring the actor to x = 4.8 if nothing were in the way. The wall's face
  // is at 5 - 0.5 = 4.5, and a capsule of radius 0.5 has to stop near 4.
  ActorSteps(60);
  EXPECT_LT(s.pos().x, 4.5f - 0.49f) << "stopped by the wall, its radius away";
  EXPECT_NEAR(s.pos().x, 4.f, 0.05f);
  EXPECT_TRUE(s.actor->isStable());
  EXPECT_NE(std::find(s.driver->log.begin(), s.driver->log.end(), "hit Wall"), s.driver->log.end());
  // Along the wall at an angle: the actor slides along it instead of stopping.
  s.driver->planar = {2, 0, 2};
  // 20 steps at 2 m/s along z give 0.8 m. The check for more than 0.7 therefore allows only a
  // small loss of speed from pressing against the wall.
  ActorSteps(20);
  EXPECT_NEAR(s.pos().x, 4.f, 0.05f);
  EXPECT_GT(s.pos().z, 0.7f);
}

TEST(CharacterActor, PassesAOneWayPlatformFromBelowAndStandsOnIt) {
  Stage s;
  // The actor knows such a layer by its name, not its number, so the name has to be set before the
  // platform's layer can count as one-way.
  Layers::SetName(12, CharacterActor::kOneWayPlatformName);
  auto* platform = Block("Platform", {0, 2.5f, 0}, {4, 0.2f, 4});
  platform->SetLayer(12);
  // Jump: 10 m/s up reaches 5 m, through the platform at 2.6.
  s.actor->ForceNotGrounded(2);
  s.actor->SetVerticalVelocity(10);
  float highest = 0;
  // The rise takes about 1 s and the fall from 5.1 m to the platform's top at 2.6 about 0.7 s,
  // roughly 87 steps in all; 150 leave time to settle.
  for (int i = 0; i < 150; ++i) {
    ActorSteps(1);
    highest = std::max(highest, s.pos().y);
  }
  EXPECT_GT(highest, 3.f);
  EXPECT_TRUE(s.actor->isStable());
  EXPECT_EQ(s.actor->groundCollider(), platform->GetComponent<Collider>());
  EXPECT_NEAR(s.pos().y, 2.61f, 0.02f);
  EXPECT_TRUE(s.actor->isGroundOneWayPlatform());
  // Dropping through: below its top the platform no longer holds the actor.
  s.actor->ForceNotGrounded(3);
  // The feet go from 2.61 to 2.21, below the platform's underside at 2.4, while the 2 m body still
  // reaches through it. SetPosition does no sweep, so the platform cannot block the move.
  s.actor->SetPosition(s.pos() - Vector3(0, 0.4f, 0));
  ASSERT_TRUE(engine::testing::RunUntil([&] { return s.actor->isGrounded(); }, 200));
  EXPECT_EQ(s.actor->groundCollider()->object().name(), "Floor");
  Layers::SetName(12, "");
}

TEST(CharacterActor, TeleportRaisesItsEvent) {
  Stage s;
  std::vector<std::pair<Vector3, Vector3>> moves;
  // The handle is kept so that the callback can be disposed of by hand below; the second teleport
  // must then leave the list at one entry.
  auto sub = s.actor->OnTeleport([&](Vector3 from, Vector3 to) { moves.emplace_back(from, to); });
  ActorSteps(2);
  const Vector3 from = s.pos();
  s.actor->Teleport({10, 5, 0}, Quaternion::Euler(0, 90, 0));
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0].first, from);
  EXPECT_EQ(moves[0].second, Vector3(10, 5, 0));
  EXPECT_NEAR(s.player->transform().eulerDegrees().y, 90.f, 1e-3f);
  // No step has run since the teleport, so the call itself has to drop the old ground.
  EXPECT_FALSE(s.actor->isGrounded());
  sub.Dispose();
  s.actor->Teleport({0, 5, 0});
  EXPECT_EQ(moves.size(), 1u);
}

TEST(CharacterActor, RefusesToGrowUnderALowCeiling) {
  Stage s;
  Block("Ceiling", {0, 1.75f, 0}, {10, 0.5f, 10});  // underside at 1.5
  // The default body is 2 high and would reach into the ceiling, so it is first made to fit. Later
  // 1.4 still fits under 1.5 while 2 does not, and a refused size must leave both bodySize() and
  // the collider as they were.
  ASSERT_TRUE(s.actor->SetBodySize({1, 1.2f}));
  ActorSteps(2);
  EXPECT_FALSE(s.actor->SetBodySize({1, 2}));
  EXPECT_EQ(s.actor->bodySize(), Vector2(1, 1.2f));
  EXPECT_EQ(s.actor->bodyCollider()->height(), 1.2f);
  EXPECT_TRUE(s.actor->SetBodySize({0.8f, 1.4f}));
  // A width of zero is refused for the size itself, however much room there is.
  EXPECT_FALSE(s.actor->SetBodySize({0, 1}));
  // Out from under the ceiling it may stand up.
  s.actor->Teleport({20, 0.02f, 0});
  // The ceiling ends at x = 5 and the floor at x = 50, so x = 20 is open. The overlap test must
  // use the new position at once, as no step runs in between.
  EXPECT_TRUE(s.actor->SetBodySize({1, 2}));
}

TEST(CharacterActor, ForceNotGroundedIgnoresTheGroundForThoseSteps) {
  Stage s;
  ActorSteps(2);
  ASSERT_TRUE(s.actor->isGrounded());
  s.actor->ForceNotGrounded(3);
  // The state changes in the call, before any step, so code that runs right after a jump already
  // sees the actor in the air.
  EXPECT_FALSE(s.actor->isGrounded());
  ActorSteps(3);
  EXPECT_FALSE(s.actor->isGrounded());
  ActorSteps(2);
  EXPECT_TRUE(s.actor->isGrounded());
  s.actor->SetAlwaysNotGrounded(true);
  ActorSteps(10);
  EXPECT_FALSE(s.actor->isGrounded());
  // The time starts from 0 because the actor was on stable ground just before; ten steps of 0.02 s
  // then add up to 0.2 s.
  EXPECT_NEAR(s.actor->notStableGroundedTime(), 0.2f, 1e-4f);
  s.actor->SetAlwaysNotGrounded(false);
  ASSERT_TRUE(engine::testing::RunUntil([&] { return s.actor->isStable(); }, 100));
}

TEST(CharacterActor, SimulationHooksRunAroundTheMoveAndKinematicActorsStayPut) {
  Stage s;
  std::vector<std::string> order;
  s.actor->OnPreSimulation([&](float dt) {
    EXPECT_FLOAT_EQ(dt, 0.02f);
    order.push_back("pre " + std::to_string(s.pos().x));
  }).AddTo(s.actor);
  s.actor->OnPostSimulation([&](float) { order.push_back("post " + std::to_string(s.pos().x)); }).AddTo(s.actor);
  ActorSteps(2);  // the driver starts
  order.clear();
  s.driver->planar = {1, 0, 0};
  ActorSteps(1);
  // The hook before the move sees the old x and the one after it sees 1 m/s * 0.02 s = 0.02. That
  // the new planar velocity counts in this very step shows that the driver runs before the actor
  // moves.
  EXPECT_EQ(order, (std::vector<std::string>{"pre 0.000000", "post 0.020000"}));
  s.actor->SetKinematic(true);
  ActorSteps(5);
  // The driver still sets 1 m/s in each step, which would add 0.1 m over five steps if the actor
  // were not kinematic.
  EXPECT_NEAR(s.pos().x, 0.02f, 1e-5f);
  // A hook may destroy the actor's object.
  s.actor->OnPreSimulation([&](float) { DestroyNow(s.player); }).AddTo(s.actor);
  ActorSteps(2);
}

TEST(CharacterActor, RidesAMovingPlatform) {
  Stage s({0, 1.02f, 0}, false);
  auto* platform = Block("Platform", {0, 0.5f, 0}, {3, 1, 3});
  auto* body = platform->AddComponent<RigidBody>();
  body->SetKinematic(true);
  ActorSteps(3);
  ASSERT_TRUE(s.actor->isStable());
  // 1 m/s along +x and 0.5 m/s up for 1 s.
  for (int i = 1; i <= 50; ++i) {
    // The targets are absolute, not increments: at i = 50 the platform's centre is at (1, 1, 0)
    // and its top at 1.5, which puts the rider at about 1.51. The driver's planar velocity is
    // zero, so the platform alone carries the actor.
    body->MovePosition({0.02f * i, 0.5f + 0.01f * i, 0});
    ActorSteps(1);
  }
  EXPECT_NEAR(s.pos().x, 1.f, 0.03f);
  EXPECT_NEAR(s.pos().y, 1.51f, 0.03f);
  EXPECT_TRUE(s.actor->isStable());
  // Turning the platform turns the rider about it.
  for (int i = 1; i <= 45; ++i) {
    // 45 steps of 2 degrees make the 90 degrees that the actor's own yaw must follow.
    body->MoveRotation(Quaternion::Euler(0, 2.f * i, 0));
    ActorSteps(1);
  }
  EXPECT_NEAR(s.player->transform().eulerDegrees().y, 90.f, 1.f);
}

TEST(CharacterActor, KnowsTheTriggersItIsIn) {
  Stage s;
  auto* zone = Block("Zone", {3, 1, 0}, {2, 2, 2});
  zone->GetComponent<Collider>()->SetTrigger(true);
  s.driver->planar = {2, 0, 0};
  // The zone spans x = 2 to 4. With a radius of 0.5 the actor enters near 1.5 and leaves near 4.5,
  // after about 38 and 75 more steps.
  ASSERT_TRUE(engine::testing::RunUntil([&] { return !s.actor->triggers().empty(); }, 100));
  EXPECT_EQ(s.actor->triggers()[0], zone->GetComponent<Collider>());
  ASSERT_TRUE(engine::testing::RunUntil([&] { return s.actor->triggers().empty(); }, 100));
  EXPECT_EQ(std::count(s.driver->log.begin(), s.driver->log.end(), "enter Zone"), 1);
  EXPECT_EQ(std::count(s.driver->log.begin(), s.driver->log.end(), "exit Zone"), 1);
  EXPECT_GT(s.pos().x, 4.4f);
  // A trigger destroyed while the actor is in it drops out of the list at once.
  auto* pad = Block("Pad", s.pos(), {1, 1, 1});
  // Block makes a solid collider, so it is turned into a trigger before the next step can treat it
  // as an obstacle around the actor.
  pad->GetComponent<Collider>()->SetTrigger(true);
  s.driver->planar = {};
  ActorSteps(2);
  ASSERT_EQ(s.actor->triggers().size(), 1u);
  DestroyNow(pad);
  // Checked without a step in between: the list has to leave out the destroyed collider when it is
  // read, not when it is next rebuilt.
  EXPECT_TRUE(s.actor->triggers().empty());
  ActorSteps(2);
}

TEST(CharacterActor, PushesAHingedDoorOpen) {
  Stage s;
  // A door 2 m ahead across the path, hinged at its left edge (x = -1) about y.
  auto* door = Block("Door", {0, 1.05f, 2}, {2, 2, 0.1f});
  auto* hinge = door->AddComponent<HingeJoint>();
  // Only the box and the hinge were added here, so the body comes with the joint and has to be
  // fetched after it.
  auto* body = door->GetComponent<RigidBody>();
  body->SetUseGravity(false);
  body->SetMass(20);
  hinge->SetAnchor({-1, 0, 0});
  hinge->SetAxis({0, 1, 0});
  hinge->SetLimits({-90, 90});
  hinge->SetUseLimits(true);
  s.driver->planar = {0, 0, 1.5f};
  ActorSteps(150);
  // The sign depends on which way the door swings about its axis, so only the size of the angle is
  // checked.
  EXPECT_GT(std::fabs(hinge->angle()), 30.f);
  EXPECT_GT(s.pos().z, 2.f) << "through the doorway";
}

TEST(CharacterActor, IsPushedAsideByAMovingWall) {
  Stage s;
  auto* wall = Block("Wall", {2, 1, 0}, {1, 2, 4});
  auto* body = wall->AddComponent<RigidBody>();
  body->SetKinematic(true);
  ActorSteps(2);
  // The wall sweeps 3 m along -x through where the actor stands.
  for (int i = 1; i <= 60; ++i) {
    // The wall's leading face starts at x = 1.5 and moves 0.05 per step, so it meets the actor's
    // side at 0.5 after 20 steps and pushes it for the other 40.
    body->MovePosition({2 - 0.05f * i, 1, 0});
    ActorSteps(1);
  }
  EXPECT_NEAR(s.pos().x, -2.f, 0.1f) << "its radius ahead of the wall's face at x = -1.5";
  EXPECT_TRUE(s.actor->isGrounded());
}
