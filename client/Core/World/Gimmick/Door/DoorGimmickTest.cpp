/*
 * Exercises the door, bounce, chair, checkpoint and run-detector gimmicks by feeding them
 * character touches, switch changes and simulated time, then reading back positions, velocities
 * and flags. Tests build a gimmick on a fresh scene object, set its options, and call its setup
 * method where it has one, because options are meant to be in place before setup runs. After that
 * a touch enters through CharacterTriggerEnter, and the test loop's frames carry timed behaviour
 * forward. The fixture shares one test loop, one service scope and one fake character among the
 * steps of a test. Waits are chosen on either side of an expected change, so the timing is checked
 * as well as the end state.
 */
#include "Core/World/Gimmick/Door/BounceGimmick.h"
#include "Core/World/Gimmick/Door/ChairGimmick.h"
#include "Core/World/Gimmick/Door/CheckPointGimmick.h"
#include "Core/World/Gimmick/Door/DoorGimmick.h"
#include "Core/World/Gimmick/Door/GameMarkerGimmicks.h"

#include "Base/ServiceLocatorTestScope.h"
#include "Base/TemplateLifetimeScope.h"
#include "Core/World/Area/PlayerSpawner.h"
#include "Core/World/Gimmick/Contracts/GimmickTestSupport.h"
#include "Core/World/Gimmick/Contracts/MovementParameters.h"
#include "Core/World/Gimmick/Shared/ActionGimmickManager.h"
#include "Core/World/Gimmick/Shared/SwitchGimmickManager.h"
#include "Localize/StandInLocalizationService.h"

#include "engine/Core/Testing.h"
#include "engine/Physics/Joint.h"
#include "engine/Physics/RigidBody.h"
#include "engine/Scene/SceneObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace hv;

struct GimmickFixture : ::testing::Test {
  // Builds a door of the given type and initializes it. The configure callback runs between
  // SetType and Init, so Init already sees the distance, angle, tag and auto-close options.
  DoorGimmick* Door(const char* type, std::function<void(DoorGimmick*)> configure = {}) {
    auto* door = hv::testing::Injected(engine::SceneObject::Create(std::string("Door-") + type)->AddComponent<DoorGimmick>());
    door->SetType(type);
    // An empty std::function tests false here; calling it would throw std::bad_function_call.
    if (configure) configure(door);
    door->Init();
    return door;
  }
  void Set(const char* tag, bool on) { ServiceLocator::Get<SwitchGimmickManager>()->SetSwitchState(tag, on); }

  // Members are constructed in this order and destroyed in reverse, so the loop and the service
  // scope exist before the actor is created and outlive its pointer.
  engine::testing::TestLoop loop;
  hv::testing::ServiceLocatorTestScope services;
  hv::testing::FakeCharacterActor* actor = hv::testing::FakeCharacterActor::Create("Player");
};

// Turning the door 90 degrees about Y carries local +X onto world -Z, so a distance of 2 ends at z
// = -2 with x unchanged. The door is still closed after 1 s and open after 2.1 s. A second touch
// must not add another 2 units.
TEST_F(GimmickFixture, TouchedSlideDoorOpensAlongItsTurnedAxisOnceAndStaysOpen) {
  // "move_x-reverse" names local +X in the engine's axes.
  auto* door = Door("move_x-reverse", [](DoorGimmick* d) {
    d->SetDistance(2);
    d->transform().SetLocalEulerDegrees({0, 90, 0});
  });
  door->CharacterTriggerEnter(*actor, nullptr);
  engine::testing::AdvanceSeconds(1);
  EXPECT_FALSE(door->IsOpen());
  engine::testing::AdvanceSeconds(1.1);
  EXPECT_TRUE(door->IsOpen());
  const engine::Vector3 p = door->transform().localPosition();
  EXPECT_NEAR(p.z, -2.f, 1e-3f);
  EXPECT_NEAR(p.x, 0.f, 1e-3f);

  engine::testing::RunFrames(1);
  door->CharacterTriggerEnter(*actor, nullptr);
  engine::testing::AdvanceSeconds(5);
  EXPECT_NEAR(door->transform().localPosition().z, -2.f, 1e-3f) << "no auto-close: stays open";
}

// Giving the door a tag binds it to that switch, and from then on touches no longer open it.
// Counted from switching on, the door is open at 2.1 s, the switch has gone off by 5.1 s, and the
// door is back at y = 0 by 5.7 s.
TEST_F(GimmickFixture, SwitchDoorOpensOnlyByItsSwitchAndAutoCloseTurnsTheSwitchOff) {
  auto* door = Door("move_z", [](DoorGimmick* d) {  // "move_z" is local +Y
    d->SetDistance(3);
    d->SetTag("gate");
    d->SetAutoClose(true);
  });
  door->CharacterTriggerEnter(*actor, nullptr);
  engine::testing::AdvanceSeconds(2.5);
  EXPECT_FALSE(door->IsOpen()) << "a switch door ignores touches";

  Set("gate", true);
  engine::testing::AdvanceSeconds(2.1);
  EXPECT_TRUE(door->IsOpen());
  EXPECT_NEAR(door->transform().localPosition().y, 3.f, 1e-3f);
  engine::testing::AdvanceSeconds(3);
  // Auto-close shows up in the shared switch state, so anything else that reads "gate" sees it go
  // off too.
  EXPECT_FALSE(ServiceLocator::Get<SwitchGimmickManager>()->GetSwitchState("gate"));
  engine::testing::AdvanceSeconds(0.6);
  EXPECT_FALSE(door->IsOpen());
  EXPECT_NEAR(door->transform().localPosition().y, 0.f, 1e-3f);
}

// This type works by deactivating the door's own object. The object must come back by itself about
// 3 s later, so the timer has to keep running while the object is inactive. IsOpen is false
// afterwards, since hiding is not counted as opening.
TEST_F(GimmickFixture, HideDoorVanishesAndComesBackWithoutEverBeingOpen) {
  auto* door = Door("hide", [](DoorGimmick* d) { d->SetAutoClose(true); });
  door->CharacterTriggerEnter(*actor, nullptr);
  engine::testing::RunFrames(2);
  EXPECT_FALSE(door->object().IsActiveSelf());
  engine::testing::AdvanceSeconds(3.1);
  EXPECT_TRUE(door->object().IsActiveSelf());
  EXPECT_FALSE(door->IsOpen());
}

TEST_F(GimmickFixture, TurningDoorWithoutSwitchIsAHingeAndNoneNeverMoves) {
  auto* push = Door("rotate_left", [](DoorGimmick* d) {
    d->SetAngle(90);
    d->SetAutoClose(true);
  });
  EXPECT_TRUE(push->IsPushDoor());
  auto* hinge = push->GetComponent<engine::HingeJoint>();
  ASSERT_NE(hinge, nullptr);
  // An angle of 90 to the left becomes the range -90 to 0: the door can be pushed one way only,
  // and 0 is its rest position.
  EXPECT_FLOAT_EQ(hinge->limits().min, -90.f);
  EXPECT_FLOAT_EQ(hinge->limits().max, 0.f);
  EXPECT_TRUE(hinge->useLimits());
  EXPECT_TRUE(hinge->useSpring());
  auto* body = push->GetComponent<engine::RigidBody>();
  ASSERT_NE(body, nullptr);
  EXPECT_FLOAT_EQ(body->mass(), 20.f);
  EXPECT_FALSE(body->useGravity());

  // "sideways" matches no known movement, so neither the switch nor a touch may move the door,
  // although a distance of 5 is set.
  auto* none = Door("sideways", [](DoorGimmick* d) {
    d->SetTag("n");
    d->SetDistance(5);
  });
  Set("n", true);
  none->CharacterTriggerEnter(*actor, nullptr);
  engine::testing::AdvanceSeconds(3);
  EXPECT_EQ(none->transform().localPosition(), engine::Vector3{});
}

// The speed is the square root of the power times the jump speed: sqrt(4) * 10 = 20. The direction
// runs from the pad at the origin to the actor at (0, 3, 4), which normalizes to (0, 0.6, 0.8) and
// gives y = 12 and z = 16.
TEST_F(GimmickFixture, BounceThrowsAwayWithRootPowerTimesJumpSpeed) {
  auto* pad = hv::testing::Injected(engine::SceneObject::Create("Pad")->AddComponent<BounceGimmick>());
  pad->SetPower(4);
  ServiceLocator::Get<VerticalMovementParameters>()->jumpSpeed = 10;
  actor->transform().SetPosition({0, 3, 4});

  pad->BounceIfStay(*actor);
  EXPECT_NEAR(actor->velocity.magnitude(), 20.f, 1e-4f);
  EXPECT_NEAR(actor->velocity.y, 12.f, 1e-4f);
  EXPECT_NEAR(actor->velocity.z, 16.f, 1e-4f);

  pad->CharacterTriggerEnter(*actor, nullptr);  // nothing in the physics world: from the pad
  EXPECT_EQ(actor->notGroundedSteps, 3);
  EXPECT_NEAR(actor->velocity.magnitude(), 20.f, 1e-4f);

  // The velocity was 20 just before this call, so zero here means that the bounce overwrites the
  // velocity even when it has no direction to throw in.
  actor->transform().SetPosition({0, 0, 0});
  pad->BounceIfStay(*actor);
  EXPECT_EQ(actor->velocity, engine::Vector3{}) << "at the pad's centre: no direction";
  pad->SetPower(-1);
  actor->transform().SetPosition({0, 1, 0});
  pad->BounceIfStay(*actor);
  EXPECT_EQ(actor->velocity, engine::Vector3{}) << "a negative power throws nothing";
}

// Follows one sitting from touch to standing up. Entering offers the button, running its action
// seats the character and withdraws the button, and leaving starts a delay before the chair counts
// as free.
TEST_F(GimmickFixture, ChairOffersTheButtonSitsOnItAndStandsUpHalfASecondAfterLeaving) {
  StandInLocalizationService::Install().SetTable({{"K-TQTH", "Sit down"}});
  auto* actions = engine::SceneObject::Create("Actions");
  actions->SetTag("Actions");
  // The chair is given no pointer to this fake; the later checks on it show that the chair finds
  // it by itself.
  auto* sit = actions->AddComponent<hv::testing::FakeSittingCharacter>();
  auto* chair = hv::testing::Injected(engine::SceneObject::Create("Chair")->AddComponent<ChairGimmick>());
  chair->SetAnimationType(ExtraOptions::CharacterAnimation::AnimationType::Sit);
  auto& button = *ServiceLocator::Get<ActionGimmickManager>();

  chair->CharacterTriggerEnter(*actor, nullptr);
  EXPECT_TRUE(button.IsActionButtonEnabled());
  ASSERT_TRUE(button.CurrentActionButtonData());
  EXPECT_EQ(button.CurrentActionButtonData()->Text, "Sit down");
  EXPECT_EQ(sit->animationType, ExtraOptions::CharacterAnimation::AnimationType::Sit);

  button.CurrentActionButtonData()->Action();
  EXPECT_TRUE(sit->canSit);
  EXPECT_EQ(sit->Chair(), chair);
  EXPECT_TRUE(chair->IsSitting());
  EXPECT_FALSE(button.IsActionButtonEnabled());

  engine::testing::RunFrames(1);
  chair->CharacterTriggerEnter(*actor, nullptr);
  EXPECT_FALSE(button.IsActionButtonEnabled()) << "entering while sitting does nothing";
  chair->CharacterTriggerExit(*actor);
  EXPECT_EQ(button.CurrentActionButtonData(), nullptr);
  // 0.4 s and then 0.6 s after the exit lie on either side of the half second, so both standing up
  // too early and too late would fail.
  engine::testing::AdvanceSeconds(0.4);
  EXPECT_TRUE(chair->IsSitting());
  engine::testing::AdvanceSeconds(0.2);
  EXPECT_FALSE(chair->IsSitting());
}

TEST_F(GimmickFixture, RespawnToCheckpointUsesTheLastOneTouched) {
  auto* spawner = TemplateLifetimeScope::Inject(engine::SceneObject::Create("Spawner")->AddComponent<PlayerSpawner>());
  spawner->SetCharacterActor(actor);
  // Position and spawner are set before Initialize, which throws when the spawner is missing, as
  // the end of this test shows.
  auto checkpoint = [&](float x) {
    auto* c = engine::SceneObject::Create("Check")->AddComponent<CheckPointGimmick>();
    c->transform().SetPosition({x, 0, 0});
    c->SetPlayerSpawner(spawner);
    c->Initialize();
    return c;
  };
  auto* first = checkpoint(5);
  auto* second = checkpoint(9);
  EXPECT_EQ(spawner->SpawnPointCount(), 0u) << "checkpoints are not addressed points";
  first->CharacterTriggerEnter(*actor, nullptr);
  second->CharacterTriggerEnter(*actor, nullptr);
  auto respawn = spawner->Respawn("checkpoint");
  // Respawn finishes asynchronously, so frames are run until it completes. The assertion ends the
  // test if it never does, before the position is read.
  ASSERT_TRUE(engine::testing::RunUntil([&] { return respawn.IsCompleted(); }));
  // Both checkpoints were touched, at x = 5 and then x = 9; only the later one may decide the
  // position.
  EXPECT_NEAR(actor->transform().position().x, 9.f, 1e-5f);
  EXPECT_NEAR(second->transform().localEulerDegrees().y, 180.f, 1e-3f) << "the checkpoint is turned half a turn";

  auto* noSpawner = engine::SceneObject::Create("Lonely")->AddComponent<CheckPointGimmick>();
  EXPECT_THROW(noSpawner->Initialize(), engine::InvalidOperationException);
}

// The touch reaches ProcessEnterAction, which emits the stored type. Init only prepares the
// collider, so the event does not depend on it and the test leaves it out.
TEST_F(GimmickFixture, RunDetectorReportsItsType) {
  auto* goal = engine::SceneObject::Create("Goal")->AddComponent<NovimRunDetector>();
  goal->SetType("goal");
  std::vector<std::string> seen;
  auto sub = goal->OnEnter().Subscribe([&](const std::string& t) { seen.push_back(t); });
  goal->CharacterTriggerEnter(*actor, nullptr);
  EXPECT_EQ(seen, (std::vector<std::string>{"goal"}));
}

}  // namespace
