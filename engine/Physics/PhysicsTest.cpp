/*
 * Checks the physics module from the outside: scenes are built from static boxes and balls with
 * bodies, advanced by whole fixed steps, and compared with values worked out by hand. Each test
 * first makes its own TestLoop, because objects, gravity and the layer matrix belong to that
 * loop's world and must not leak into the next test. Recorder components turn contact callbacks
 * into strings, so that tests can check how often and in which order events arrive. Tolerances
 * leave room for the solver, while counts and refused input are mostly compared exactly.
 */
#include "engine/Core/Testing.h"
#include "engine/Physics/Collider.h"
#include "engine/Physics/Joint.h"
#include "engine/Physics/Physics.h"
#include "engine/Physics/PhysicsWorld.h"
#include "engine/Physics/RigidBody.h"
#include "engine/Render/Mesh.h"
#include "engine/Scene/SceneObject.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

using namespace engine;

namespace {

// One frame per fixed step, so that n frames are n steps.
void Steps(int n) { engine::testing::RunFrames(n, Time::fixedDeltaTime()); }

SceneObject* Box(const std::string& name, Vector3 position, Vector3 size, bool trigger = false) {
  auto* o = SceneObject::Create(name);
  o->transform().SetPosition(position);
  auto* c = o->AddComponent<BoxCollider>();
  c->SetSize(size);
  c->SetTrigger(trigger);
  return o;
}

// A dynamic ball falls as soon as steps run; a kinematic one stays where it is put, which suits
// tests about overlap alone.
SceneObject* Ball(const std::string& name, Vector3 position, float radius, bool kinematic = false) {
  auto* o = SceneObject::Create(name);
  o->transform().SetPosition(position);
  o->AddComponent<SphereCollider>()->SetRadius(radius);
  o->AddComponent<RigidBody>()->SetKinematic(kinematic);
  return o;
}

// Records every physics event its object hears, as "<event> <other object>".
struct Recorder : Behaviour, TriggerReceiver, CollisionReceiver {
  std::vector<std::string> log;
  // Optional hook for Begin events of both kinds, used to destroy objects or throw from inside a
  // callback.
  std::function<void()> onEnter;
  void OnTriggerBegin(Collider& other) override {
    // The entry is written before the hook runs, since the hook may destroy the other object or
    // throw.
    log.push_back("trigger-enter " + other.object().name());
    if (onEnter) onEnter();
  }
  void OnTriggerStep(Collider& other) override { log.push_back("trigger-stay " + other.object().name()); }
  void OnTriggerEnd(Collider& other) override { log.push_back("trigger-exit " + other.object().name()); }
  void OnCollisionBegin(const Collision& c) override {
    log.push_back("collision-enter " + c.collider->object().name());
    // Holds the normal of the latest Begin only; further steps of the contact do not update it.
    lastNormal = c.normal;
    if (onEnter) onEnter();
  }
  void OnCollisionStep(const Collision& c) override { log.push_back("collision-stay " + c.collider->object().name()); }
  void OnCollisionEnd(const Collision& c) override { log.push_back("collision-exit " + c.collider->object().name()); }
  // Whole entries are compared, so one count covers one kind of event with objects of one name.
  int Count(const std::string& entry) const { return static_cast<int>(std::count(log.begin(), log.end(), entry)); }
  Vector3 lastNormal;
};

// A flat square in the XZ plane with side 2 * half. Both triangles are wound alike: the cross
// product of their first two edges points to +y, the side from which the rays and the ball come.
std::shared_ptr<Mesh> Quad(float half) {
  auto mesh = std::make_shared<Mesh>();
  mesh->SetVertices({{-half, 0, -half}, {half, 0, -half}, {half, 0, half}, {-half, 0, half}});
  mesh->SetTriangles({0, 2, 1, 0, 3, 2}, 0);
  return mesh;
}

}  // namespace

// The ball's centre starts at 5.5 with radius 0.5 and the floor's top is at 0, which gives the 5 m
// of fall used below.
TEST(Physics, FallingBodyLandsAtTheComputedTimeAndRests) {
  engine::testing::TestLoop loop;
  Box("Floor", {0, -0.5f, 0}, {10, 1, 10});
  auto* ball = Ball("Ball", {0, 5.5f, 0}, 0.5f);
  auto* rec = ball->AddComponent<Recorder>();
  // Free fall of 5 m: t = sqrt(2 * 5 / 9.81) = 1.0096 s, about 50 steps of 0.02 s.
  int landedAt = -1;
  // One step at a time, so that landedAt is the exact step of the first contact; 80 steps are 1.6
  // s, well past the expected landing.
  for (int step = 1; step <= 80 && landedAt < 0; ++step) {
    Steps(1);
    if (rec->Count("collision-enter Floor") > 0) landedAt = step;
  }
  ASSERT_GT(landedAt, 0);
  // The tolerance of 0.06 s is three steps, for rounding to whole steps and for the solver's
  // integration.
  EXPECT_NEAR(landedAt * 0.02, 1.0096, 0.06);
  EXPECT_NEAR(rec->lastNormal.y, 1.f, 1e-3f);  // from the floor towards the ball
  Steps(100);
  // At rest the centre is one radius above the floor.
  EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.03f);
  EXPECT_NEAR(ball->transform().position().x, 0.f, 1e-3f);
  EXPECT_LT(ball->GetComponent<RigidBody>()->velocity().magnitude(), 0.05f);
  // One Begin and no End over the 100 further steps show that the contact neither bounces nor
  // flickers at rest.
  EXPECT_EQ(rec->Count("collision-enter Floor"), 1);
  EXPECT_EQ(rec->Count("collision-exit Floor"), 0);
  // Nearly every one of the 100 steps after the landing has to report the lasting contact.
  EXPECT_GT(rec->Count("collision-stay Floor"), 90);
}

TEST(Physics, BodySettingsShapeTheMotion) {
  engine::testing::TestLoop loop;
  auto* floating = Ball("NoGravity", {0, 5, 0}, 0.5f);
  floating->GetComponent<RigidBody>()->SetUseGravity(false);
  auto* dragged = Ball("Dragged", {5, 5, 0}, 0.5f);
  dragged->GetComponent<RigidBody>()->SetDrag(5);
  auto* free = Ball("Free", {10, 5, 0}, 0.5f);
  auto* frozen = Ball("Frozen", {15, 5, 0}, 0.5f);
  frozen->GetComponent<RigidBody>()->SetConstraints(RigidBodyConstraints::FreezePositionY);
  frozen->GetComponent<RigidBody>()->SetVelocity({1, 0, 0});
  // A round value for easy numbers: 0.5 s at 10 m/s² gives the free ball -5 m/s. It also shows
  // that bodies already made follow a later change of gravity.
  Physics::SetGravity({0, -10, 0});
  Steps(25);  // 0.5 s
  EXPECT_NEAR(floating->transform().position().y, 5.f, 1e-4f);
  EXPECT_NEAR(free->GetComponent<RigidBody>()->velocity().y, -5.f, 1e-3f);
  // The dragged ball has to fall, yet at less than half the free ball's speed; the two bounds
  // fence in its velocity without fixing the exact damping formula.
  EXPECT_LT(dragged->GetComponent<RigidBody>()->velocity().y, -0.5f);
  EXPECT_GT(dragged->GetComponent<RigidBody>()->velocity().y, -2.5f);
  EXPECT_NEAR(frozen->transform().position().y, 5.f, 1e-4f);
  // Only y is frozen, so 1 m/s along x for 0.5 s still carries the ball from 15 to 15.5.
  EXPECT_NEAR(frozen->transform().position().x, 15.5f, 1e-3f);
  // Impulses change the velocity at the next step.
  floating->GetComponent<RigidBody>()->AddForce({0, 2, 0}, ForceMode::VelocityChange);
  Steps(1);
  // VelocityChange ignores mass, and without gravity nothing else acts: the velocity is the 2 that
  // was added.
  EXPECT_NEAR(floating->GetComponent<RigidBody>()->velocity().y, 2.f, 1e-4f);
}

TEST(Physics, TriggerEnterStayExitOncePerPairAndStep) {
  engine::testing::TestLoop loop;
  auto* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, /*trigger=*/true);
  // Three recorders listen: on the trigger, on the body's object and on the collider's own object.
  auto* zoneRec = zone->AddComponent<Recorder>();
  // The mover's collider sits on a child: the body's object hears too.
  auto* mover = SceneObject::Create("Mover");
  mover->transform().SetPosition({-3, 0, 0});
  auto* body = mover->AddComponent<RigidBody>();
  body->SetKinematic(true);
  auto* shape = SceneObject::Create("Shape", mover);
  shape->AddComponent<SphereCollider>()->SetRadius(0.25f);
  auto* moverRec = mover->AddComponent<Recorder>();
  auto* shapeRec = shape->AddComponent<Recorder>();
  // 0.1 per step along x: inside while |x| < 1.25, that is 24 steps.
  for (int i = 1; i <= 60; ++i) {
    // The target is computed from i rather than added up, so rounding errors do not build up over
    // the 60 steps.
    body->MovePosition({-3 + 0.1f * i, 0, 0});
    Steps(1);
  }
  // The zone hears the name of the collider's object, Shape, not that of the object holding the
  // body.
  EXPECT_EQ(zoneRec->Count("trigger-enter Shape"), 1);
  EXPECT_EQ(zoneRec->Count("trigger-exit Shape"), 1);
  // The first step inside is the Begin, so there is one Step event fewer than steps inside. The
  // tolerance of one covers rounding at the zone's edges.
  EXPECT_NEAR(zoneRec->Count("trigger-stay Shape"), 23, 1);
  EXPECT_EQ(moverRec->Count("trigger-enter Zone"), 1);
  EXPECT_EQ(shapeRec->Count("trigger-enter Zone"), 1);
  EXPECT_EQ(moverRec->Count("trigger-exit Zone"), 1);
  EXPECT_EQ(zoneRec->log.front(), "trigger-enter Shape");
  EXPECT_EQ(zoneRec->log.back(), "trigger-exit Shape");

  // Going out of the world inside the trigger is an exit; coming back, an enter.
  body->MovePosition({0, 0, 0});
  // Two steps put the shape inside the zone with its Begin delivered, so that the cleared log
  // holds only what the deactivation causes.
  Steps(2);
  zoneRec->log.clear();
  shape->SetActive(false);
  Steps(1);
  // Comparing the whole log also rules out a Step event in the same step as the End.
  EXPECT_EQ(zoneRec->log, std::vector<std::string>{"trigger-exit Shape"});
  shape->SetActive(true);
  Steps(1);
  EXPECT_EQ(zoneRec->log.back(), "trigger-enter Shape");
}

// Neither object has a body. The wall lies wholly inside the zone, yet two static colliders must
// not form a pair.
TEST(Physics, StaticCollidersInsideTriggersAreNoPair) {
  engine::testing::TestLoop loop;
  auto* zone = Box("Zone", {0, 0, 0}, {4, 4, 4}, true);
  auto* rec = zone->AddComponent<Recorder>();
  Box("Wall", {0, 0, 0}, {1, 1, 1});
  Steps(3);
  EXPECT_TRUE(rec->log.empty());
}

TEST(Physics, DestroyingObjectsInsideACallbackIsSafe) {
  engine::testing::TestLoop loop;
  auto* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
  auto* a = Ball("A", {0, 0, 0}, 0.3f, true);
  auto* b = Ball("B", {0.2f, 0, 0}, 0.3f, true);
  auto* rec = zone->AddComponent<Recorder>();
  // Both recorders sit on the zone, and the test relies on the one added first being called first.
  auto* second = zone->AddComponent<Recorder>();
  int afterDestroy = 0;
  // Counts calls that reach the second receiver; its object is gone by then, so the count must
  // stay 0.
  second->onEnter = [&] { ++afterDestroy; };
  // The first receiver destroys the zone and both balls: nothing after it may run.
  rec->onEnter = [&] {
    // DestroyNow acts during the callback: the world loses the pair being delivered and the zone's
    // other pair, still waiting for its turn.
    DestroyNow(a);
    DestroyNow(b);
    DestroyNow(zone);
  };
  Steps(1);
  EXPECT_EQ(afterDestroy, 0);
  Steps(3);  // the pairs of the destroyed colliders are dropped quietly
}

TEST(Physics, LayerMatrixDecidesWhatCollides) {
  engine::testing::TestLoop loop;
  Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
  auto* ghost = Ball("Ghost", {0, 2, 0}, 0.5f);
  ghost->SetLayer(9);
  auto* solid = Ball("Solid", {3, 2, 0}, 0.5f);
  solid->SetLayer(10);
  // Set as (9, 0) and read back below as (0, 9): the matrix is symmetric. The floor keeps its
  // default layer 0.
  Physics::IgnoreLayerCollision(9, 0);
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(0, 9));
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(10, 0));
  // 60 steps are 1.2 s, about 7 m of free fall: the ghost ends far below -2, while the solid ball
  // lands after 1.5 m.
  Steps(60);
  EXPECT_LT(ghost->transform().position().y, -2.f);
  EXPECT_NEAR(solid->transform().position().y, 0.5f, 0.03f);
  // Allowed again: a body dropped now lands.
  Physics::IgnoreLayerCollision(9, 0, false);
  // Setting the transform of a dynamic body moves it but does not stop it; the velocity gathered
  // in the fall, nearly 12 m/s, has to be cleared separately.
  ghost->transform().SetPosition({0, 2, 0});
  ghost->GetComponent<RigidBody>()->SetVelocity({});
  Steps(60);
  EXPECT_NEAR(ghost->transform().position().y, 0.5f, 0.03f);
}

TEST(Physics, QueriesHonourMasksAndTriggers) {
  engine::testing::TestLoop loop;
  // Along +z from the origin: a trigger at 2, a box on layer 8 at 5, a box on layer 0 at 10.
  auto* zone = Box("Zone", {0, 0, 2}, {1, 1, 1}, true);
  auto* near = Box("Near", {0, 0, 5}, {1, 1, 1});
  near->SetLayer(8);
  auto* far = Box("Far", {0, 0, 10}, {1, 1, 1});
  const Ray ahead({0, 0, 0}, {0, 0, 1});
  // A mask has one bit per layer; clearing bit 8 leaves the others set.
  const int notLayer8 = ~(1 << 8);

  struct Case {
    const char* what;
    int mask;
    QueryTriggers q;
    bool globalHitsTriggers;
    const char* first;
    float distance;
  };
  // Distances run to the face nearest to the origin, half a metre before the centre: 2 - 0.5 =
  // 1.5, 5 - 0.5 = 4.5 and 10 - 0.5 = 9.5.
  const Case cases[] = {
      {"all, triggers by default", ~0, QueryTriggers::UseGlobal, true, "Zone", 1.5f},
      {"global setting off", ~0, QueryTriggers::UseGlobal, false, "Near", 4.5f},
      {"ignore triggers", ~0, QueryTriggers::Ignore, true, "Near", 4.5f},
      {"collide overrides the setting", ~0, QueryTriggers::Collide, false, "Zone", 1.5f},
      {"mask leaves layer 8 out", notLayer8, QueryTriggers::Ignore, true, "Far", 9.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Physics::SetQueriesHitTriggers(c.globalHitsTriggers);
    RayHit hit;
    ASSERT_TRUE(Physics::CastRay(ahead, 100, &hit, c.mask, c.q));
    EXPECT_EQ(hit.collider->object().name(), c.first);
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    // The ray starts at the origin and runs along +z, so the hit's z equals its distance.
    EXPECT_NEAR(hit.point.z, c.distance, 1e-3f);
    // The normal points out of the face that was hit, back towards the ray's start.
    EXPECT_NEAR(hit.normal.z, -1.f, 1e-3f);
  }
  Physics::SetQueriesHitTriggers(true);

  RayHit hit;
  // The first face is at 1.5, beyond the end of a ray of length 1.
  EXPECT_FALSE(Physics::CastRay(ahead, 1.0f, &hit));  // too short
  EXPECT_FALSE(Physics::CastRay(ahead, -1.f, &hit));
  EXPECT_FALSE(Physics::CastRay(Ray({0, 0, 0}, {0, 1, 0}), 100, &hit));

  std::array<RayHit, 8> all;
  ASSERT_EQ(Physics::CastRayAll(ahead, 100, all), 3);
  EXPECT_EQ(all[0].collider->object().name(), "Zone");
  EXPECT_EQ(all[1].collider->object().name(), "Near");
  EXPECT_EQ(all[2].collider->object().name(), "Far");
  // Three colliders lie on the ray but the span has room for one; the return value counts what was
  // written, not what was there.
  EXPECT_EQ(Physics::CastRayAll(ahead, 100, std::span<RayHit>(all.data(), 1)), 1);  // fits the buffer

  // A sphere of radius 0.6 passing beside the boxes at x = 1 still grazes them.
  ASSERT_TRUE(Physics::CastSphere(Ray({1, 0, 0}, {0, 0, 1}), 0.6f, 100, &hit, ~0, QueryTriggers::Ignore));
  // The box's side is at x = 0.5, a gap of 0.5 to the sphere's path and less than its radius of
  // 0.6.
  EXPECT_EQ(hit.collider->object().name(), "Near");
  // From x = 1.2 the gap is 0.7, and the sphere passes without touching.
  EXPECT_FALSE(Physics::CastSphere(Ray({1.2f, 0, 0}, {0, 0, 1}), 0.6f, 100, &hit, ~0, QueryTriggers::Ignore));

  std::array<Collider*, 8> found{};
  // The sphere spans z = 2.3 to 4.7, reaching Zone's far face at 2.5 and Near's front face at 4.5.
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 3.5f}, 1.2f, found), 2);  // Zone and Near
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 3.5f}, 1.2f, found, ~0, QueryTriggers::Ignore), 1);
  EXPECT_EQ(found[0], near->GetComponent<Collider>());
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 3.5f}, 1.2f, found, notLayer8, QueryTriggers::Ignore), 0);
  // A thin box turned 90° about y reaches along z only then.
  const Vector3 thin{3, 0.1f, 0.1f};
  EXPECT_EQ(Physics::OverlapBox({0, 0, 7.5f}, thin, Quaternion::Identity(), found), 0);
  // The values are half extents. Unturned, the box covers only z = 7.4 to 7.6; turned, it covers
  // 4.5 to 10.5 and so meets Near and Far.
  EXPECT_EQ(Physics::OverlapBox({0, 0, 7.5f}, thin, Quaternion::Euler(0, 90, 0), found), 2);

  // A point above the box is moved down to its top face at y = 0.5.
  EXPECT_EQ(Physics::ClosestPoint({0, 3, 5}, *near->GetComponent<Collider>()), Vector3(0, 0.5f, 5));
  // A point inside the box comes back unchanged.
  EXPECT_EQ(Physics::ClosestPoint({0, 0, 5.2f}, *near->GetComponent<Collider>()), Vector3(0, 0, 5.2f));
  EXPECT_NEAR(far->GetComponent<Collider>()->bounds().max().z, 10.5f, 1e-3f);

  // A moved collider is found where it was until the poses are synced (or a step runs).
  far->transform().SetPosition({0, 0, 20});
  // The transform already says 20, but the world still holds the old pose, so Far is found at 9.5.
  ASSERT_EQ(Physics::CastRayAll(ahead, 100, all), 3);
  EXPECT_NEAR(all[2].distance, 9.5f, 1e-3f);
  Physics::SyncTransforms();
  ASSERT_EQ(Physics::CastRayAll(ahead, 100, all), 3);
  EXPECT_NEAR(all[2].distance, 19.5f, 1e-3f);

  // Out of the world: no longer found.
  far->SetActive(false);
  // Unlike a moved transform, deactivating an object or disabling a collider shows in the next
  // query without a step or a sync.
  EXPECT_EQ(Physics::CastRayAll(ahead, 100, all), 2);
  zone->GetComponent<Collider>()->SetEnabled(false);
  EXPECT_EQ(Physics::CastRayAll(ahead, 100, all), 1);
}

TEST(Physics, MeshCollidersUseTheWorldScale) {
  engine::testing::TestLoop loop;
  auto* ground = SceneObject::Create("Ground");
  ground->transform().SetLocalScale({3, 1, 3});
  ground->AddComponent<MeshCollider>()->SetMesh(Quad(1));  // 6 x 6 after scale
  RayHit hit;
  // The quad reaches ±1 locally and ±3 after the scale, so 2.5 is on it and 3.5 is off. Without
  // the scale the first ray would miss.
  EXPECT_TRUE(Physics::CastRay(Ray({2.5f, 1, 2.5f}, {0, -1, 0}), 5, &hit));
  EXPECT_FALSE(Physics::CastRay(Ray({3.5f, 1, 0}, {0, -1, 0}), 5, &hit));
  auto* hull = SceneObject::Create("Hull");
  hull->transform().SetPosition({10, 0, 0});
  auto* mc = hull->AddComponent<MeshCollider>();
  auto cube = std::make_shared<Mesh>();
  cube->SetVertices({{-1, -1, -1}, {1, -1, -1}, {1, 1, -1}, {-1, 1, -1}, {-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}});
  // Twelve triangles, two for each face of a cube with side 2.
  cube->SetTriangles({0, 1, 2, 0, 2, 3, 4, 6, 5, 4, 7, 6, 0, 4, 5, 0, 5, 1, 3, 2, 6, 3, 6, 7, 0, 3, 7, 0, 7, 4, 1, 5, 6, 1, 6, 2}, 0);
  mc->SetMesh(cube);
  // Made convex before the body is added: the triangles themselves serve static and kinematic
  // colliders, while this body is dynamic.
  mc->SetConvex(true);
  hull->AddComponent<RigidBody>()->SetUseGravity(false);
  ASSERT_TRUE(Physics::CastRay(Ray({10, 5, 0}, {0, -1, 0}), 10, &hit));
  // The cube's top is at y = 1; the wider tolerance allows for a hull that does not follow the
  // corners exactly.
  EXPECT_NEAR(hit.point.y, 1.f, 0.05f);
  // A ball lands on the scaled quad.
  auto* ball = Ball("Ball", {2, 2, 2}, 0.5f);
  Steps(80);
  // The ball comes down at x = z = 2, which only the scaled quad covers.
  EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.05f);
}

TEST(Physics, BadInputIsRefusedAndTheSimulationGoesOn) {
  engine::testing::TestLoop loop;
  Box("Floor", {0, -0.5f, 0}, {20, 1, 20});
  auto* ball = Ball("Ball", {0, 3, 0}, 0.5f);
  auto* body = ball->GetComponent<RigidBody>();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();

  auto* empty = SceneObject::Create("Empty")->AddComponent<MeshCollider>();
  // A mesh without triangles keeps its collider out of the world; the steps below have to run
  // regardless.
  empty->SetMesh(std::make_shared<Mesh>());
  auto* brokenObject = SceneObject::Create("Broken");
  brokenObject->transform().SetPosition({-5, 2, 0});
  auto* broken = brokenObject->AddComponent<MeshCollider>();
  auto mesh = Quad(1);
  // Only the vertices are replaced and the triangles stay valid, so the single NaN is the reason
  // for the refusal.
  mesh->SetVertices({{nan, 0, 0}, {1, 0, 0}, {1, 0, 1}, {0, 0, 1}});
  broken->SetMesh(mesh);
  auto* box = Box("Box", {5, 0, 0}, {1, 1, 1})->GetComponent<BoxCollider>();
  box->SetSize({-1, 1, 1});
  box->SetSize({nan, 1, 1});
  // Neither the negative nor the NaN size got through: the last good size is still there.
  EXPECT_EQ(box->size(), Vector3(1, 1, 1));
  // Zero in all three sizes: this box must stay out of the world. At the default size its top
  // would be at 3.5, within reach of the ray cast at it below.
  auto* flat = Box("Flat", {8, 3, 0}, {0, 0, 0})->GetComponent<BoxCollider>();
  auto* sphereObject = SceneObject::Create("S");
  sphereObject->transform().SetPosition({-8, 0, 0});
  auto* sphere = sphereObject->AddComponent<SphereCollider>();
  sphere->SetRadius(0);
  sphere->SetRadius(-2);
  // Both zero and negative radii are refused, so the default of 0.5 remains.
  EXPECT_EQ(sphere->radius(), 0.5f);
  body->SetVelocity({inf, 0, 0});
  body->MovePosition({nan, 0, 0});
  body->SetMass(0);
  body->SetMass(-1);
  EXPECT_EQ(body->mass(), 1.f);
  // A refused target must not stay queued, or the next step would move the body to NaN.
  EXPECT_FALSE(body->HasPendingMove());
  Physics::SetGravity({0, nan, 0});
  // One bad component refuses the whole vector; gravity keeps its default.
  EXPECT_EQ(Physics::gravity(), Vector3(0, -9.81f, 0));

  // The ball needs about 0.7 s for its 2.5 m of fall; 80 steps are 1.6 s. Had a refused value
  // slipped in, it would show in the resting position.
  Steps(80);
  EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.03f);
  EXPECT_NEAR(ball->transform().position().x, 0.f, 1e-3f);
  RayHit hit;
  // The ray runs from y = 3 to 1.5 and crosses y = 2, the height of the object, so a mesh in the
  // world would be hit.
  EXPECT_FALSE(Physics::CastRay(Ray({-5.5f, 3, 0.5f}, {0, -1, 0}), 1.5f, &hit)) << "a broken mesh stays out";
  EXPECT_FALSE(Physics::CastRay(Ray({8, 5, 0}, {0, -1, 0}), 2.5f, &hit)) << "an empty box stays out";
  (void)empty;
  (void)flat;
  // Non-finite poses: a static collider leaves the world until its pose is finite, a
  // dynamic body stays where the simulation had it.
  auto* wall = Box("Wall", {0, 0, -5}, {1, 1, 1});
  // Shows that the wall can be hit before its pose is spoiled; otherwise finding it again later
  // would prove little.
  ASSERT_TRUE(Physics::CastRay(Ray({0, 0, 0}, {0, 0, -1}), 10, &hit));
  wall->transform().SetPosition({nan, 0, 0});
  // Saved first, because the next line overwrites the transform with an infinite height.
  const Vector3 rest = ball->transform().position();
  ball->transform().SetPosition({0, inf, 0});
  Steps(3);
  EXPECT_NEAR(ball->transform().position().y, rest.y, 0.01f);
  wall->transform().SetPosition({0, 0, -5});
  // A finite pose set on the transform is taken in by the next step, which brings the wall back.
  Steps(1);
  EXPECT_TRUE(Physics::CastRay(Ray({0, 0, 0}, {0, 0, -1}), 10, &hit));
  EXPECT_EQ(hit.collider->object().name(), "Wall");

  // A good mesh later brings the collider in.
  broken->SetMesh(Quad(1));
  // The same ray that missed before now hits, with no step in between: the query itself brings the
  // new shape in.
  EXPECT_TRUE(Physics::CastRay(Ray({-5.5f, 3, 0.5f}, {0, -1, 0}), 1.5f, &hit));
  EXPECT_EQ(hit.collider, broken);
}

TEST(Physics, KinematicMovesPushDynamicBodies) {
  engine::testing::TestLoop loop;
  Box("Floor", {0, -0.5f, 0}, {40, 1, 40});
  auto* crate = SceneObject::Create("Crate");
  crate->transform().SetPosition({2, 0.5f, 0});
  crate->AddComponent<BoxCollider>();
  crate->AddComponent<RigidBody>();
  auto* pusher = SceneObject::Create("Pusher");
  pusher->transform().SetPosition({0, 0.5f, 0});
  pusher->AddComponent<BoxCollider>();
  auto* body = pusher->AddComponent<RigidBody>();
  body->SetKinematic(true);
  // Lets the crate settle on the floor before the push begins.
  Steps(10);
  // 2 m/s along +x for 2 s: the crate is ahead of the pusher the whole way.
  for (int i = 1; i <= 100; ++i) {
    // 0.04 m per step of 0.02 s is 2 m/s. Both boxes are 1 m wide, so the pusher, starting at 0,
    // reaches the crate at 2 once it is at x = 1, in step 25.
    body->MovePosition({0.04f * i, 0.5f, 0});
    Steps(1);
  }
  EXPECT_NEAR(pusher->transform().position().x, 4.f, 1e-4f);
  // Centres of touching boxes are 1 m apart, which puts the crate at about 5 when the pusher is at
  // 4; 4.9 allows a little overlap.
  EXPECT_GT(crate->transform().position().x, 4.9f);
  EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.1f);
  EXPECT_EQ(body->velocity(), Vector3::Zero()) << "a kinematic body's velocity is what was set";
}

TEST(Physics, HingeLimitsHoldAndInvertedLimitsAreSwapped) {
  engine::testing::TestLoop loop;
  auto* door = SceneObject::Create("Door");
  door->AddComponent<BoxCollider>()->SetSize({1, 2, 0.1f});
  auto* hinge = door->AddComponent<HingeJoint>();
  // Fetched after the hinge is added, because the joint's creation is what adds the body.
  auto* body = door->GetComponent<RigidBody>();
  ASSERT_NE(body, nullptr) << "the joint brings its body";
  body->SetUseGravity(false);
  // The door is 1 wide, so -0.5 puts the hinge on its edge.
  hinge->SetAnchor({-0.5f, 0, 0});
  hinge->SetAxis({0, 1, 0});
  hinge->SetLimits({30, 0});  // inverted: swapped to 0..30
  EXPECT_EQ(hinge->limits().min, 0.f);
  EXPECT_EQ(hinge->limits().max, 30.f);
  hinge->SetUseLimits(true);
  // Builds the joint in the starting pose, which becomes angle 0, before the torque acts.
  Steps(1);
  float maxAngle = 0, minAngle = 0;
  for (int i = 0; i < 100; ++i) {
    // Torque is applied again before each step, pressing the door against the limit for 2 s.
    body->AddTorque({0, 2, 0});
    Steps(1);
    // The absolute value keeps the check independent of the sign convention of the angle.
    maxAngle = std::max(maxAngle, std::fabs(hinge->angle()));
  }
  EXPECT_NEAR(maxAngle, 30.f, 3.f);
  // The anchor stays put: the door turns about its edge.
  const Vector3 edge = door->transform().TransformPoint({-0.5f, 0, 0});
  EXPECT_NEAR(edge.x, -0.5f, 0.02f);
  EXPECT_NEAR(edge.z, 0.f, 0.02f);
  for (int i = 0; i < 100; ++i) {
    body->AddTorque({0, -2, 0});
    Steps(1);
    minAngle = std::min(minAngle, std::fabs(hinge->angle()));
  }
  EXPECT_LT(minAngle, 2.f);
}

TEST(Physics, ConfigurableJointLimitsTheLinearAxis) {
  engine::testing::TestLoop loop;
  auto* button = SceneObject::Create("Button");
  button->transform().SetPosition({0, 1, 0});
  button->AddComponent<BoxCollider>();
  button->AddComponent<RigidBody>();  // falls under gravity, down to the limit
  auto* joint = button->AddComponent<ConfigurableJoint>();
  joint->SetMotion(JointAxis::X, JointMotion::Locked);
  joint->SetMotion(JointAxis::Y, JointMotion::Limited);
  joint->SetMotion(JointAxis::Z, JointMotion::Locked);
  // With rotations locked as well, the button can only slide along y.
  for (auto a : {JointAxis::X, JointAxis::Y, JointAxis::Z}) joint->SetAngularMotion(a, JointMotion::Locked);
  joint->SetLinearLimit(0.2f);
  // A sideways push against the locked x axis; unhindered, it would carry the button 6 m in the 2
  // s that follow.
  button->GetComponent<RigidBody>()->SetVelocity({3, 0, 0});
  Steps(100);
  // Gravity holds the button at the lower end of its range: 1 - 0.2 = 0.8.
  EXPECT_NEAR(button->transform().position().y, 0.8f, 0.02f);
  EXPECT_NEAR(button->transform().position().x, 0.f, 0.02f);
}

TEST(Physics, ContinuousDetectionStopsFastBodiesAtThinWalls) {
  engine::testing::TestLoop loop;
  // The wall spans z = 4.95 to 5.05. The discrete ball is at 4 after one step and at 8 after the
  // next; with radius 0.2 it overlaps the wall at neither.
  Box("Wall", {0, 0, 5}, {100, 10, 0.1f});
  // 200 m/s is 4 m per step: a discrete ball steps over the wall, a continuous one hits it.
  struct Case {
    CollisionDetectionMode mode;
    bool stopped;
  };
  // Each ball gets its own lane, 5 m apart, so that the second does not meet the first.
  float x = -20;
  for (Case c : {Case{CollisionDetectionMode::Discrete, false}, Case{CollisionDetectionMode::Continuous, true}}) {
    auto* ball = Ball("Ball", {x, 0, 0}, 0.2f);
    auto* body = ball->GetComponent<RigidBody>();
    body->SetUseGravity(false);
    body->SetCollisionDetectionMode(c.mode);
    body->SetVelocity({0, 0, 200});
    Steps(3);
    // Three steps are up to 12 m of flight, so the side of z = 5 tells whether the wall held the
    // ball.
    EXPECT_EQ(ball->transform().position().z < 5.f, c.stopped) << static_cast<int>(c.mode);
    x += 5;
  }
}

TEST(Physics, HingeSpringSwingsTheDoorBackToItsTarget) {
  engine::testing::TestLoop loop;
  auto* door = SceneObject::Create("Door");
  door->AddComponent<BoxCollider>()->SetSize({1, 2, 0.1f});
  auto* hinge = door->AddComponent<HingeJoint>();
  auto* body = door->GetComponent<RigidBody>();
  body->SetUseGravity(false);
  body->SetMass(20);
  hinge->SetAnchor({-0.5f, 0, 0});
  hinge->SetAxis({0, 1, 0});
  hinge->SetLimits({-90, 90});
  hinge->SetUseLimits(true);
  hinge->SetSpring(true, 2.f, 0.5f, 0.f);
  // Builds the joint while the door is closed, so that angle 0 is both its starting pose and the
  // spring's target.
  Steps(1);
  // A swing about the hinged edge: 3 rad/s, the centre 0.5 m from the edge.
  body->SetAngularVelocity({0, 3, 0});
  // The centre's velocity is the cross product of angular velocity and arm, here (0, 0, -1.5).
  // Together with the spin it is a pure turn about the edge, which the joint does not have to
  // correct.
  body->SetVelocity(Vector3::Cross({0, 3, 0}, {0.5f, 0, 0}));
  float widest = 0;
  // 20 steps are 0.4 s; at a steady 3 rad/s that is about 69°, inside the limits of ±90. The
  // spring slows the swing, so only 20° are asked for.
  for (int i = 0; i < 20; ++i) {
    Steps(1);
    widest = std::max(widest, std::fabs(hinge->angle()));
  }
  EXPECT_GT(widest, 20.f);
  // 8 s for the spring to bring the door back and the damper to calm it.
  Steps(400);
  EXPECT_LT(std::fabs(hinge->angle()), 3.f);
}

TEST(Physics, CopiesOfATemplateJoinTheWorldOnTheirOwn) {
  engine::testing::TestLoop loop;
  Box("Floor", {0, -0.5f, 0}, {40, 1, 40});
  auto* original = Ball("Ball", {0, 3, 0}, 0.5f);
  auto* copy = Instantiate(original, nullptr, {5, 3, 0}, Quaternion::Identity());
  ASSERT_NE(copy->GetComponent<RigidBody>(), nullptr);
  // Destroyed before any step, so a body or collider still tied to the original would fail in the
  // steps that follow.
  DestroyNow(original);  // the copy owns nothing of the original's
  Steps(80);
  EXPECT_NEAR(copy->transform().position().y, 0.5f, 0.03f);
  EXPECT_NEAR(copy->transform().position().x, 5.f, 1e-3f);
  RayHit hit;
  ASSERT_TRUE(Physics::CastRay(Ray({5, 5, 0}, {0, -1, 0}), 10, &hit));
  // The collider found has to be the copy's own, which shows that it joined the world under its
  // own identity.
  EXPECT_EQ(hit.collider, copy->GetComponent<Collider>());
}

TEST(Physics, AThrowingReceiverDoesNotStopTheOthers) {
  engine::testing::TestLoop loop;
  auto* zone = Box("Zone", {0, 0, 0}, {2, 2, 2}, true);
  auto* first = zone->AddComponent<Recorder>();
  auto* second = zone->AddComponent<Recorder>();
  first->onEnter = [] { throw std::runtime_error("gimmick failed"); };
  // Kinematic, so the ball stays inside the zone for both steps.
  Ball("Ball", {0, 0, 0}, 0.3f, true);
  Steps(2);
  // The Begin reaches the second receiver although the first one threw on the same event; the Step
  // event follows in the second step.
  EXPECT_EQ(second->Count("trigger-enter Ball"), 1);
  EXPECT_EQ(second->Count("trigger-stay Ball"), 1);
}
