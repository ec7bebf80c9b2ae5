/*
 * Runs whole characters through scripted input in fixed physics steps and compares their position,
 * speed, events and state with numbers worked out by hand. A test builds a CharacterWorld, makes
 * characters in it, writes the wanted actions into a character's script (as plain fields, or as a
 * function of the step number) and then advances the world, so input set between two calls of
 * Steps counts from the next step. Results are read from the actor, the walking state and the
 * listeners. Movement sets, respawn reasons and gravity come from the ServiceLocator and are
 * shared, so the table-driven tests build a new world for each case.
 */
#include "Base/TemplateLifetimeScope.h"
#include "Core/Players/Character/CharacterTestSupport.h"
#include "Core/Players/Character/NormalMovementTestSupport.h"
#include "Core/Players/Character/SitInChair.h"

#include "Core/World/Gimmick/Shared/PhysicsService.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using engine::Vector2;
using engine::Vector3;
using hv::NormalMovement;
using hv::testing::Character;
using hv::testing::CharacterWorld;

// Wide enough for float rounding over many steps, yet far below one step's change: a character at
// 6 m/s moves 0.12 m a step, so an action that comes one step early or late still fails the check.
constexpr float kTol = 2e-3f;

float Yaw(const Character& c) { return c.object->transform().rotation().eulerDegrees().y; }

// With the defaults (base 6 m/s, ground acceleration 50, deceleration 40, air 20/5,
// jump 10 m/s, air fall at 2 × 9.81, one air jump, turning 10/s) and 0.02 s steps:
// the planar velocity changes by at most 1 m/s (0.8 braking) per step, the vertical one
// by 0.3924 m/s per step in the air, and the character moves by the step's velocity.
TEST(NormalMovementTest, AScriptedRunTurnJumpDoubleJumpCrouchAndReleaseFollowsTheComputedPath) {
  CharacterWorld world;
  Character c = world.MakeCharacter("Player");
  // airLeft starts at -1 because 0 is the value expected later; a listener that never ran would
  // otherwise look right.
  int grounded = 0, air = 0, jumps = 0, airLeft = -1;
  c.walk->OnGroundedJumpPerformed([&](bool) { ++grounded; }).AddTo(c.walk);
  c.walk->OnNotGroundedJumpPerformed([&](int left) {
    ++air;
    airLeft = left;
  }).AddTo(c.walk);
  c.walk->OnJumpPerformed([&] { ++jumps; }).AddTo(c.walk);
  // Forward through step 25, right through 149, then nothing. The jump is released in steps 56 to
  // 60 and 90 to 99 because only a new press asks for another jump; holding the button through the
  // first rise must not use up the air jump.
  c.script->script = [&](int step) {
    c.script->movement = step <= 25 ? Vector2{0, 1} : step < 150 ? Vector2{1, 0} : Vector2{};
    c.script->jump = (step >= 36 && step < 56) || (step >= 61 && step < 90) || (step >= 100 && step < 105);
    c.script->crouch = step >= 120 && step < 150;
  };
  world.Steps(1);  // the first frame starts the behaviours
  // Later heights are measured from here and not from zero, so the small gap the actor keeps above
  // the floor drops out of the sums.
  const float y0 = c.Position().y;
  // Takes an absolute step number and runs only the difference to the script's counter. The calls
  // must therefore come in rising order.
  auto at = [&](int step) { world.Steps(step - c.script->step); };

  // Forward: 1, 2, … 6 m/s, then 6: z = 0.02 × (1+2+3+4+5 + 6×20).
  at(25);
  EXPECT_NEAR(c.Position().z, 2.70f, kTol);
  EXPECT_NEAR(c.Position().x, 0.f, kTol);

  // Right: the velocity walks 1 m/s a step from (0,0,6) to (6,0,0), 8.49 m apart: k/√2 on
  // each axis for k = 1..8, then (6,0,0). The yaw closes 20 % of the gap each step.
  at(35);
  // Steps 26 to 35 are eight blending steps and two at full speed. 1+2+…+8 = 36 and 36/√2 ≈
  // 25.456, so x = 0.02 × 25.456 + 0.24 ≈ 0.74912, the number the later x checks start from.
  EXPECT_NEAR(c.Position().x, 0.02f * 36 / std::sqrt(2.f) + 0.02f * 6 * 2, kTol);
  // The forward speed in blending step k is 6 − k/√2, which sums to 48 − 25.456 = 22.544 and adds
  // about 0.451 m.
  EXPECT_NEAR(c.Position().z, 2.70f + 0.02f * (48 - 36 / std::sqrt(2.f)), kTol);
  // Turning at 10/s closes 10 × 0.02 = 0.2 of the gap per step. After ten steps 0.8^10 ≈ 0.107 of
  // the 90° is left, so the yaw is about 80.3°.
  EXPECT_NEAR(Yaw(c), 90.f * (1 - std::pow(0.8f, 10)), 0.05f);

  // Jump pressed at step 36 and held 0.4 s (past the cancel window): after n more steps
  // y = y0 + 0.02 × (10 (n+1) − 0.3924 n (n+1) / 2).
  at(36);
  EXPECT_NEAR(c.Position().y, y0 + 0.2f, kTol);
  EXPECT_EQ(grounded, 1);
  at(60);
  // Here n = 24, giving 250 − 0.3924 × 300 = 132.28 and a height of about 2.65 m. The button went
  // up at step 56 while the body was still rising at about 2.15 m/s, so this also fails if a
  // release after the cancel window cuts the jump.
  EXPECT_NEAR(c.Position().y, y0 + 0.02f * (250 - 0.3924f * 300), kTol);
  EXPECT_NEAR(c.Position().x, 0.74912f + 0.12f * 25, kTol) << "6 m/s kept in the air";
  ASSERT_EQ(c.walk->notGroundedJumpsLeft(), 1);

  // The air jump at step 61 replaces the vertical speed with 10 m/s.
  at(61);
  EXPECT_NEAR(c.actor->verticalVelocity(), 10.f, kTol);
  // The jump step moves the full 10 × 0.02 = 0.2 m; gravity first takes its share in the step
  // after.
  EXPECT_NEAR(c.Position().y, y0 + 0.02f * (250 - 0.3924f * 300) + 0.2f, kTol);
  EXPECT_EQ(air, 1);
  EXPECT_EQ(airLeft, 0);
  EXPECT_EQ(jumps, 2);

  // A third press (step 100) finds no jump left: the fall goes on.
  at(101);
  // Forty steps of gravity after the air jump give 10 − 15.696 ≈ −5.7 m/s. A jump accepted at step
  // 100 would show about 9.6 here.
  EXPECT_NEAR(c.actor->verticalVelocity(), 10.f - 0.3924f * 40, kTol);
  EXPECT_EQ(jumps, 2);

  // Landing: crouch was held from step 120 but only counts on the ground. On the ground
  // the body shrinks to 0.75 × 2 m and the limit drops to 6 × 0.3: 5, 4, 3, 2, 1.8.
  world.Steps(1);
  while (!c.actor->isGrounded() && c.script->step < 140) world.Steps(1);
  const int landed = c.script->step;
  // The free path is still about 0.2 m above y0 after step 122 and would be about 0.08 m below it
  // after step 123, so the ground is met within step 123.
  EXPECT_EQ(landed, 123);
  // The steps 36 to 123, 88 in all for a landing at 123, each cover 0.12 m, because the input
  // keeps pointing right and the air takes nothing off the 6 m/s.
  const float xLanded = 0.74912f + 0.12f * (landed - 35);
  EXPECT_NEAR(c.Position().x, xLanded, kTol);
  EXPECT_NEAR(c.Position().y, y0, kTol);
  at(128);
  EXPECT_NEAR(c.actor->bodySize().y, 1.5f, 1e-4f);
  EXPECT_TRUE(c.walk->isCrouched());
  EXPECT_NEAR(c.Position().x, xLanded + 0.02f * (5 + 4 + 3 + 2 + 1.8f), kTol);
  EXPECT_NEAR(c.actor->planarVelocity().magnitude(), 1.8f, kTol);

  // Everything released at step 150: braking 0.8 a step from 1.8 (1.0, 0.2, 0), standing up.
  at(160);
  // 15.8 is the sum of the five slowing steps above, 21 counts steps 129 to 149 at the crouched
  // 1.8 m/s, and 1.0 and 0.2 are the braking steps. Together that is 54.8 × 0.02 ≈ 1.096 m past
  // the landing point.
  EXPECT_NEAR(c.Position().x, xLanded + 0.02f * (15.8f + 21 * 1.8f + 1.0f + 0.2f), kTol);
  EXPECT_NEAR(c.actor->planarVelocity().magnitude(), 0.f, kTol);
  EXPECT_NEAR(c.actor->bodySize().y, 2.f, 1e-4f);
  // The press at step 100 was 0.46 s old on landing, too old to be remembered, so no second ground
  // jump may have followed.
  EXPECT_EQ(grounded, 1);
  EXPECT_EQ(jumps, 2);
}

TEST(NormalMovementTest, TheAnimatorParametersFollowTheCharacter) {
  CharacterWorld world;
  Character c = world.MakeCharacter("Player");
  c.script->movement = {0.5f, 1};
  c.script->crouch = true;
  world.Steps(10);
  engine::Animator& a = *c.animator;
  EXPECT_TRUE(a.GetBool("Grounded"));
  EXPECT_TRUE(a.GetBool("Stable"));
  EXPECT_FLOAT_EQ(a.GetFloat("HorizontalAxis"), 0.5f);
  EXPECT_FLOAT_EQ(a.GetFloat("VerticalAxis"), 1.f);
  EXPECT_NEAR(a.GetFloat("Height"), 1.5f, 1e-4f);
  // The input is about 1.12 long, but the speed still stops at the crouched limit of 6 × 0.3.
  EXPECT_NEAR(a.GetFloat("PlanarSpeed"), 1.8f, kTol);

  c.script->crouch = false;
  c.script->jump = true;
  world.Steps(3);
  EXPECT_FALSE(a.GetBool("Grounded"));
  EXPECT_FALSE(a.GetBool("Stable"));
  // Comparing with the velocity after the step shows that the parameter is not a step behind; a
  // stale value would be off by 0.3924.
  EXPECT_NEAR(a.GetFloat("VerticalSpeed"), c.actor->localVelocity().y, 1e-4f);
  EXPECT_GT(a.GetFloat("VerticalSpeed"), 8.f);
  EXPECT_NEAR(a.GetFloat("Height"), 2.f, 1e-4f);

  // Without the planar speed switch the parameter stays where it was.
  c.walk->planarMovementParameters->updatePlanarSpeedParameter = false;
  // Read after the switch is off and before the input goes. Air braking then changes the real
  // speed by up to 0.1 m/s a step for 20 steps, so an unchanged parameter means the write was
  // skipped.
  const float speed = a.GetFloat("PlanarSpeed");
  c.script->movement = {};
  world.Steps(20);
  EXPECT_FLOAT_EQ(a.GetFloat("PlanarSpeed"), speed);
}

TEST(NormalMovementTest, TheGroundSpeedLimitFollowsRunCrouchAndTheSharedRunLimit) {
  struct Case {
    const char* name;
    bool run, crouch, canRun;
    float boost;
    float speed;
  };
  for (const Case& k : {Case{"walk", false, false, true, 8, 6}, Case{"run", true, false, true, 8, 8},
                        Case{"run, limit raised by world code", true, false, true, 12, 12},
                        Case{"crouch", false, true, true, 8, 1.8f}, Case{"run and crouch", true, true, true, 8, 1.8f},
                        Case{"running not allowed", true, false, false, 8, 6}}) {
    CharacterWorld world;
    Character c = world.MakeCharacter("Player");
    // The limit lives in the shared set and is written in every case, so no case relies on what
    // another one left there.
    hv::ServiceLocator::Get<hv::PlanarMovementLimits>()->BoostSpeedLimit = k.boost;
    c.walk->planarMovementParameters->canRun = k.canRun;
    c.script->movement = {0, 1};
    c.script->run = k.run;
    c.script->crouch = k.crouch;
    // The highest limit, 12 m/s, takes 12 steps at 1 m/s each; 30 steps leave room for every case
    // to settle.
    world.Steps(30);
    EXPECT_NEAR(c.actor->planarVelocity().magnitude(), k.speed, kTol) << k.name;
    EXPECT_EQ(c.walk->isCrouched(), k.crouch) << k.name;
  }
}

// Steps until the step's script sees the character on stable ground.
int StepsUntilStable(CharacterWorld& world, const Character& c, int limit = 200) {
  int n = 0;
  while (!c.actor->isStable() && n++ < limit) world.Steps(1);
  // This is the script's absolute step, not the number of steps taken. Running into `limit` ends
  // the loop without a failure, and the step reached is returned just the same.
  return c.script->step;
}

TEST(NormalMovementTest, AJumpPressedJustBeforeLandingHappensOnLanding) {
  // The landing step of a drop from 3 m, found once without pressing.
  int landing = 0;
  {
    CharacterWorld world;
    Character c = world.MakeCharacter("Player", {0, 3, 0});
    world.Steps(1);
    // The script of a step runs before that step moves the body, so ground gained in step N is
    // first seen by the input of step N + 1.
    landing = StepsUntilStable(world, c) + 1;  // the first step that sees the ground
  }
  struct Case {
    int stepsBefore;
    bool jumps;
  };
  for (const Case& k : {Case{7, true}, Case{13, false}}) {  // 0.14 s and 0.26 s; the window is 0.2 s
    CharacterWorld world;
    // With air jumps available, the early press would be spent at once in the air and nothing
    // would be left to remember until landing.
    hv::ServiceLocator::Get<hv::VerticalMovementParameters>()->availableNotGroundedJumpsCount = 0;
    Character c = world.MakeCharacter("Player", {0, 3, 0});
    int jumps = 0;
    c.walk->OnGroundedJumpPerformed([&](bool) { ++jumps; }).AddTo(c.walk);
    // The button stays down from the press on. In the 13-step case it is therefore still held at
    // landing and no jump may follow: the age of the press decides, not whether the button is
    // down.
    c.script->script = [&](int step) { c.script->jump = step >= landing - k.stepsBefore; };
    world.Steps(1);
    while (c.script->step < landing) world.Steps(1);
    EXPECT_EQ(jumps, k.jumps ? 1 : 0) << k.stepsBefore;
    EXPECT_EQ(c.actor->verticalVelocity() > 5.f, k.jumps) << k.stepsBefore;
  }
}

TEST(NormalMovementTest, AJumpJustAfterWalkingOffAnEdgeIsAGroundedJumpThatKeepsTheAirJump) {
  CharacterWorld world;
  auto* ledge = engine::SceneObject::Create("Ledge");
  ledge->transform().SetPosition({0, 4.5f, 0});
  // The top of the ledge is at 4.5 + 0.5 = 5 m and it ends at z = 2, so the character starts just
  // above it and walks off forwards.
  ledge->AddComponent<engine::BoxCollider>()->SetSize({4, 1, 4});
  Character c = world.MakeCharacter("Player", {0, 5.02f, 0});
  int grounded = 0;
  std::vector<int> air;
  c.walk->OnGroundedJumpPerformed([&](bool) { ++grounded; }).AddTo(c.walk);
  c.walk->OnNotGroundedJumpPerformed([&](int left) { air.push_back(left); }).AddTo(c.walk);
  int leftAt = 0;
  c.script->script = [&](int step) {
    c.script->movement = {0, 1};
    // The first steps are left out because the character starts slightly above the ledge and must
    // not count as having walked off before it has settled. Zero in leftAt means it is still on
    // the ledge.
    if (!leftAt && step > 5 && !c.actor->isGrounded()) leftAt = step;
    // Pressed 0.06 s after leaving the ledge, then again later in the air.
    c.script->jump = (leftAt && step >= leftAt + 3 && step < leftAt + 6) || (leftAt && step >= leftAt + 30);
  };
  world.Steps(1);
  while (!leftAt && c.script->step < 100) world.Steps(1);
  ASSERT_NE(leftAt, 0);
  // Runs through leftAt + 4. The jump comes at leftAt + 3, so one step of gravity has already
  // acted and the speed is about 9.6, inside the 0.5 allowed below.
  world.Steps(4);
  EXPECT_EQ(grounded, 0) << "no longer on the ground when it jumped";
  ASSERT_EQ(air, std::vector<int>{1}) << "raised with the unchanged air-jump count";
  EXPECT_NEAR(c.actor->verticalVelocity(), 10.f, 0.5f);
  EXPECT_EQ(c.walk->notGroundedJumpsLeft(), 1);
  world.Steps(30);
  EXPECT_EQ(air, (std::vector<int>{1, 0})) << "the air jump is still there";
}

// The release step takes its own gravity off first and halves afterwards. Held for 10 steps: 10 −
// 3.924 = 6.076, halved to 3.038; the other order would give 6.468 × 0.5 − 0.392 = 2.842. Held for
// 16 steps, the 3.72 m/s stays whole.
TEST(NormalMovementTest, ReleasingTheJumpEarlyCutsTheRiseInHalfOnlyInsideTheWindow) {
  struct Case {
    int heldSteps;
    float factor;  // on the vertical speed of the release step
  };
  for (const Case& k : {Case{10, 0.5f}, Case{12, 0.5f}, Case{16, 1.f}}) {  // 0.2 s, 0.24 s, 0.32 s
    CharacterWorld world;
    Character c = world.MakeCharacter("Player");
    c.script->script = [&](int step) { c.script->jump = step <= k.heldSteps; };
    world.Steps(1);
    world.Steps(k.heldSteps + 1);  // pressed at step 1, released at step heldSteps + 1
    const float rising = 10.f - 0.3924f * k.heldSteps;
    EXPECT_NEAR(c.actor->verticalVelocity(), rising * k.factor, kTol) << k.heldSteps;
    // One more step with the button up may only subtract gravity; a cut repeated while released
    // would halve the speed again.
    world.Steps(1);
    EXPECT_NEAR(c.actor->verticalVelocity(), rising * k.factor - 0.3924f, kTol) << "cut once" << k.heldSteps;
  }
}

TEST(NormalMovementTest, CrouchingBlocksJumpsAndDropsThroughAOneWayPlatform) {
  CharacterWorld world;
  auto* platform = engine::SceneObject::Create("Platform");
  platform->transform().SetPosition({0, 2.5f, 0});
  // The tag is the only difference in kind between the two boxes. The untagged one shows that the
  // same input neither jumps nor drops on ordinary ground.
  platform->SetTag(engine::CharacterActor::kOneWayPlatformName);
  platform->AddComponent<engine::BoxCollider>()->SetSize({4, 1, 4});
  auto* solid = engine::SceneObject::Create("Solid");
  solid->transform().SetPosition({10, 2.5f, 0});
  solid->AddComponent<engine::BoxCollider>()->SetSize({4, 1, 4});
  Character onPlatform = world.MakeCharacter("A", {0, 3.02f, 0});
  Character onSolid = world.MakeCharacter("B", {10, 3.02f, 0});
  world.Steps(5);
  for (Character* c : {&onPlatform, &onSolid}) {
    c->script->crouch = true;
    c->script->jump = true;
  }
  // Crouch and jump arrive in the same step, so crouching has to count before the jump is
  // considered; otherwise the speed would be 10 here.
  world.Steps(1);
  EXPECT_LT(onSolid.actor->verticalVelocity(), 1.f) << "crouched: no jump";
  // Falling 3 m at 19.62 m/s² takes about 0.55 s, or 28 steps, so 60 leave time to land. Both
  // heights checked include the 0.01 m kept above a surface.
  world.Steps(60);
  EXPECT_NEAR(onSolid.Position().y, 3.01f, 0.02f);
  EXPECT_NEAR(onPlatform.Position().y, 0.01f, 0.02f) << "dropped through onto the floor";
}

TEST(NormalMovementTest, WithoutSizeChangesCrouchIsWantedButTheBodyStays) {
  CharacterWorld world;
  Character c = world.MakeCharacter("Player");
  c.walk->CanSizeChange = false;
  c.script->crouch = true;
  world.Steps(5);
  // The wish and the result are held apart: the input still registers, but isCrouched stays false
  // as long as the body keeps its size.
  EXPECT_TRUE(c.walk->wantToCrouch());
  EXPECT_FALSE(c.walk->isCrouched());
  EXPECT_FLOAT_EQ(c.actor->bodySize().y, 2.f);
}

TEST(NormalMovementTest, TurningReachesTheLookingDirectionAndKeepsTheCharacterUpright) {
  struct Case {
    const char* name;
    hv::LookingDirectionMode mode;
    Vector2 input;
    Vector3 expected;
    Vector3 targetAt{5, 0.01f, 0};
  };
  using M = hv::LookingDirectionMode;
  for (const Case& k : {Case{"straight back: the turn takes a side", M::Movement, {0, -1}, {0, 0, -1}},
                        Case{"towards a target", M::Target, {}, {1, 0, 0}},
                        // The first-person view's point a metre in front of the eyes.
                        Case{"towards a target above the feet", M::Target, {}, {1, 0, 0}, {1, 1.5f, 0}},
                        Case{"with the camera", M::ExternalReference, {}, {1, 0, 0}}}) {
    CharacterWorld world;
    auto* camera = engine::SceneObject::Create("Camera");
    // The camera looks 30° off the horizontal as well as 90° to the side. Only the sideways part
    // may reach the character, which has to stay upright.
    camera->transform().SetEulerDegrees({30, 90, 0});
    auto* target = engine::SceneObject::Create("Target");
    target->transform().SetPosition(k.targetAt);
    Character c = world.MakeCharacter("Player");
    c.controller->SetExternalReference(&camera->transform());
    if (k.mode == M::ExternalReference) c.controller->SetMovementReferenceMode(hv::MovementReferenceMode::External);
    c.walk->lookingDirectionParameters.lookingDirectionMode = k.mode;
    c.walk->lookingDirectionParameters.target = engine::Ref(&target->transform());
    c.script->movement = k.input;
    // With a fifth of the gap closed per step, 0.8^60 ≈ 0.0000015 of it remains, far below the
    // tolerance.
    world.Steps(60);
    const Vector3 forward = c.actor->forward();
    EXPECT_NEAR(forward.x, k.expected.x, 1e-2f) << k.name;
    EXPECT_NEAR(forward.z, k.expected.z, 1e-2f) << k.name;
    EXPECT_NEAR(c.actor->up().y, 1.f, 1e-4f) << k.name;
  }
}

TEST(NormalMovementTest, ATeleportEndsTheJumpCutAndLooksWhereTheCharacterFaces) {
  CharacterWorld world;
  Character c = world.MakeCharacter("Player");
  c.script->jump = true;
  world.Steps(3);
  // Without the cut being open at this point, the check after the teleport would pass for nothing.
  ASSERT_TRUE(c.walk->isAllowedToCancelJump());
  c.actor->Teleport({0, 10, 0}, engine::Quaternion::Euler(0, 90, 0));
  // No step runs between the teleport and these checks, so the state has to react within the call
  // itself.
  EXPECT_FALSE(c.walk->isAllowedToCancelJump());
  EXPECT_NEAR(c.walk->targetLookingDirection().x, 1.f, 1e-4f);
}

// Half speed and half acceleration underfoot; a volume that halves the fall.
class Mud : public engine::Component, public hv::ICharacterMaterialController {
 public:
  // The walking checks expect half of 50 for the acceleration and half of 6 for the speed, while
  // the deceleration stays at 40.
  hv::CharacterSurfaceMultipliers CurrentSurface() const override { return {0.5f, 0.5f, 1.f}; }
  hv::CharacterVolumeMultipliers CurrentVolume() const override { return {1.f, 1.f, 1.f, 1.f, 0.5f}; }
};

TEST(NormalMovementTest, TheGroundAndTheVolumeScaleSpeedAccelerationAndTheFall) {
  CharacterWorld world;
  // The material controller is looked up when the state is made: it comes first.
  auto* object = engine::SceneObject::Create("Walker");
  object->transform().SetPosition({0, 3, 0});
  auto* actor = object->AddComponent<engine::CharacterActor>();
  object->AddComponent<Mud>();
  auto* brain = object->AddComponent<hv::CharacterBrain>();
  brain->Construct(hv::ServiceLocator::Get<hv::InputSettingsRepository>());
  auto* script = object->AddComponent<hv::testing::ScriptedActions>();
  script->SetBrain(brain);
  auto* controller = object->AddComponent<hv::CharacterStateController>();
  auto* walk = hv::testing::WireNormalMovement(controller->AddState<NormalMovement>());
  controller->SetInitialState(walk);
  // The fall is then measured as the difference between two steps in a row, so the speed already
  // gained does not matter. The expected change is 2 × 0.5 × 9.81 × 0.02 ≈ 0.196 m/s.
  world.Steps(3);
  const float v = actor->verticalVelocity();
  world.Steps(1);
  EXPECT_NEAR(actor->verticalVelocity() - v, -2 * 0.5f * 9.81f * 0.02f, 1e-4f) << "falling at half the rate";

  while (!actor->isStable() && script->step < 200) world.Steps(1);
  script->movement = {0, 1};
  world.Steps(2);
  EXPECT_FLOAT_EQ(walk->currentMotion().acceleration, 50.f * 0.5f);
  EXPECT_FLOAT_EQ(walk->currentMotion().deceleration, 40.f);
  // At 25 m/s² the speed grows by 0.5 m/s a step and reaches 3 m/s after six steps, so it has long
  // settled here.
  world.Steps(20);
  EXPECT_NEAR(actor->planarVelocity().magnitude(), 6.f * 0.5f, kTol);
}

// Does nothing per step, so what a test sees comes from NormalMovement entering and leaving. The
// name matters: it is compared as StateName in the table below.
class WallSlide : public hv::CharacterState {
  HV_CHARACTER_STATE(WallSlide)
 public:
  void UpdateBehaviour(float) override {}
};

TEST(NormalMovementTest, ComingBackFromAWallSlideGivesAnAirJumpAndRampsAirControl) {
  CharacterWorld world;
  Character c = world.MakeCharacter("Player", {0, 20, 0});
  auto* slide = c.controller->AddState<WallSlide>();
  slide->Enable = false;  // keeps the fall from queueing it
  c.script->movement = {1, 0};
  world.Steps(2);
  c.controller->ForceState(slide, false);
  c.controller->ForceState(c.walk, false);
  // One is the usual air jump and the second is the one given for coming from the wall slide. No
  // step runs between the two forced changes, so nothing can have spent either.
  EXPECT_EQ(c.walk->notGroundedJumpsLeft(), 2);
  world.Steps(12);  // about 0.24 s of the 0.5 s ramp
  // 0.24 s of a 0.5 s ramp is 48 % of 20, or 9.6. One step is worth 0.8, so the tolerance of 1
  // allows the ramp to start a step earlier or later.
  EXPECT_NEAR(c.walk->currentMotion().acceleration, 20.f * 12 * 0.02f / 0.5f, 1.f);
  world.Steps(20);
  EXPECT_FLOAT_EQ(c.walk->currentMotion().acceleration, 20.f) << "full air control after the ramp";
}

class Named : public hv::CharacterState {
 public:
  void UpdateBehaviour(float) override {}
};
// Every state needs a class of its own because HV_CHARACTER_STATE takes its name from the type,
// and that name is what the test compares.
#define HV_TEST_STATE(Type)    \
  class Type : public Named {  \
    HV_CHARACTER_STATE(Type)   \
  };
HV_TEST_STATE(JetPack)
HV_TEST_STATE(Dash)
HV_TEST_STATE(Emote)
HV_TEST_STATE(Attack)
HV_TEST_STATE(Dead)
HV_TEST_STATE(LedgeHanging)
HV_TEST_STATE(LadderClimbing)
#undef HV_TEST_STATE

TEST(NormalMovementTest, ActionsAndSurroundingsChooseTheStateToLeaveFor) {
  struct Case {
    const char* expected;
    bool jetPack, dash, emote, attack, dead, airborne, crouch, trigger;
  };
  // The cases also pin the order of choice by asking for several things at once: JetPack wins over
  // Dash and Dead, Dash over Emote, Emote over Attack, Attack over Dead, and Dead over the wall
  // slide of a falling character. In the air, crouching leads to LedgeHanging and a trigger around
  // the body to LadderClimbing.
  for (const Case& k : {Case{"JetPack", true, true, false, false, true, false, false, false},
                        Case{"Dash", false, true, true, false, false, false, false, false},
                        Case{"Emote", false, false, true, true, false, false, false, false},
                        Case{"Attack", false, false, false, true, true, false, false, false},
                        Case{"Dead", false, false, false, false, true, true, false, false},
                        Case{"WallSlide", false, false, false, false, false, true, false, false},
                        Case{"LedgeHanging", false, false, false, false, false, true, true, false},
                        Case{"LadderClimbing", false, false, false, false, false, true, false, true},
                        Case{"NormalMovement", false, false, false, false, false, false, false, false}}) {
    CharacterWorld world;
    Character c = world.MakeCharacter("Player", k.airborne ? Vector3{0, 30, 0} : Vector3{0, 0.02f, 0});
    c.controller->AddState<JetPack>();
    c.controller->AddState<Dash>();
    c.controller->AddState<Emote>();
    c.controller->AddState<Attack>();
    hv::TemplateLifetimeScope::Inject(c.controller->AddState<Dead>());
    c.controller->AddState<WallSlide>();
    c.controller->AddState<LedgeHanging>();
    c.controller->AddState<LadderClimbing>();
    if (k.trigger) {
      auto* zone = engine::SceneObject::Create("Zone");
      zone->transform().SetPosition({0, 30, 0});
      auto* box = zone->AddComponent<engine::BoxCollider>();
      box->SetSize({10, 10, 10});
      // As a trigger the box surrounds the character without pushing it; its centre is the
      // airborne start position.
      box->SetTrigger(true);
    }
    c.script->jetPack = k.jetPack;
    c.script->dash = k.dash;
    c.script->emote = k.emote;
    c.script->attack = k.attack;
    c.script->dead = k.dead;
    c.script->crouch = k.crouch;
    world.Steps(2);  // the start, then the first step's check
    EXPECT_EQ(c.controller->CurrentState()->StateName(), k.expected);
  }
}

TEST(NormalMovementTest, AJumpVibratesAndPlaysTheJumpSoundUnlessTurnedOff) {
  CharacterWorld world;
  Character loud = world.MakeCharacter("Loud");
  loud.walk->vibration = true;
  Character quiet = world.MakeCharacter("Quiet", {5, 0.02f, 0});
  world.Steps(2);
  loud.script->jump = true;
  quiet.script->jump = true;
  world.Steps(1);
  // Proves that the quiet character did jump, so the single vibration and single sound below mean
  // its feedback was off. The one flag governs both.
  EXPECT_GT(quiet.actor->verticalVelocity(), 5.f);
  // An assertion that stops the test, because the next line reads element 0.
  ASSERT_EQ(world.vibration->Calls().size(), 1u);
  EXPECT_EQ(world.vibration->Calls()[0], hv::VibrationType::ImpactMedium);
  ASSERT_EQ(world.sounds->Calls().size(), 1u);
  EXPECT_EQ(world.sounds->Calls()[0].seId, NormalMovement::SeActionJump);
  EXPECT_FLOAT_EQ(world.sounds->Calls()[0].volumeScale, 1.f);
}

/* RESPAWN */

TEST(NormalMovementTest, RespawnReturnsToTheLastStableGroundUnlessBlocked) {
  CharacterWorld world;
  Character c = world.MakeCharacter("Player");
  c.script->movement = {0, 1};
  world.Steps(20);
  c.script->movement = {};
  // Braking from 6 m/s at 0.8 a step takes eight steps. The body stands still for the last ones,
  // so the remembered ground equals its position.
  world.Steps(10);
  const Vector3 stood = c.walk->lastStableGroundPosition();
  EXPECT_NEAR(stood.z, c.Position().z, kTol);
  c.actor->Teleport({50, 30, 50});
  // Steps without ground must leave the remembered place alone; otherwise Respawn would lead back
  // to somewhere near x = 50, z = 50.
  world.Steps(5);
  ASSERT_FALSE(c.actor->isGrounded());

  auto* respawn = hv::ServiceLocator::Get<hv::RespawnAvailability>();
  respawn->SetRespawnAvailable(false, NormalMovement::RespawnAvailableFilters::JumpCount);
  respawn->SetRespawnAvailable(false, NormalMovement::RespawnAvailableFilters::Debug);
  respawn->SetRespawnAvailable(true, NormalMovement::RespawnAvailableFilters::Debug);
  c.walk->Respawn();
  EXPECT_GT(c.Position().y, 20.f) << "one reason of two cleared: still blocked";
  respawn->SetRespawnAvailable(true, NormalMovement::RespawnAvailableFilters::JumpCount);
  c.walk->Respawn();
  EXPECT_NEAR(c.Position().z, stood.z, kTol);
  EXPECT_NEAR(c.Position().y, stood.y, kTol);
}

TEST(NormalMovementTest, ACharacterThatGoesTakesOnlyItsOwnRespawnBlocks) {
  CharacterWorld world;
  using Filters = NormalMovement::RespawnAvailableFilters;
  auto* respawn = hv::ServiceLocator::Get<hv::RespawnAvailability>();
  Character player = world.MakeCharacter("Player");
  Character minion = world.MakeCharacter("Minion", {5, 0.02f, 0});
  player.walk->SetOwnRespawnAvailable(false, Filters::SitInChair);
  minion.walk->SetOwnRespawnAvailable(false, Filters::DozerozRaid);
  // Set on the service and not through a character, so no character owns it and none takes it
  // along when it goes.
  hv::ServiceLocator::Get<hv::RespawnAvailability>()->SetRespawnAvailable(false, Filters::JumpCount);

  engine::Destroy(minion.object);
  world.Steps(1);
  EXPECT_TRUE(respawn->IsBlockedBy(Filters::SitInChair)) << "the player's own block stays";
  EXPECT_TRUE(respawn->IsBlockedBy(Filters::JumpCount)) << "and so does the world's";
  EXPECT_FALSE(respawn->IsBlockedBy(Filters::DozerozRaid));

  // The same reason held by two: one lifting its hold leaves the other's.
  Character second = world.MakeCharacter("Second", {-5, 0.02f, 0});
  second.walk->SetOwnRespawnAvailable(false, Filters::SitInChair);
  second.walk->SetOwnRespawnAvailable(true, Filters::SitInChair);
  EXPECT_TRUE(respawn->IsBlockedBy(Filters::SitInChair));

  // The last character going ends the world: every block goes.
  engine::Destroy(second.object);
  engine::Destroy(player.object);
  world.Steps(1);
  // Even the JumpCount block is gone, although nobody lifted it.
  EXPECT_TRUE(respawn->IsRespawnAvailable());
}

TEST(NormalMovementTest, TheGravityWatchBlocksRespawningWhileGravityIsNotTheDefault) {
  CharacterWorld world;
  using Filters = NormalMovement::RespawnAvailableFilters;
  auto* respawn = hv::ServiceLocator::Get<hv::RespawnAvailability>();
  auto* physics = hv::ServiceLocator::Get<hv::PhysicsService>();
  NormalMovement::Init(respawn, hv::ServiceLocator::Get<hv::VerticalMovementParameters>(), physics);
  EXPECT_TRUE(respawn->IsBlockedBy(Filters::Default));
  EXPECT_FALSE(respawn->IsBlockedBy(Filters::Gravity));
  physics->SetGravity(1.62f, hv::PhysicsService::PriorityType::Admin);
  EXPECT_TRUE(respawn->IsBlockedBy(Filters::Gravity));
  // 0.06 off 9.81 still counts as the default, so the watch compares with a margin and lifts its
  // own block again.
  physics->SetGravity(9.75f, hv::PhysicsService::PriorityType::Admin);
  EXPECT_FALSE(respawn->IsBlockedBy(Filters::Gravity));

  // The process gravity is what the character falls by, twice over.
  physics->SetGravity(1.62f, hv::PhysicsService::PriorityType::Admin);
  Character c = world.MakeCharacter("Player", {0, 30, 0});
  world.Steps(2);
  const float v = c.actor->verticalVelocity();
  world.Steps(1);
  // Twice 1.62 over one step is 0.0648 m/s, against 0.3924 under the default gravity.
  EXPECT_NEAR(c.actor->verticalVelocity() - v, -2 * 1.62f * 0.02f, 1e-4f);
}

}  // namespace
