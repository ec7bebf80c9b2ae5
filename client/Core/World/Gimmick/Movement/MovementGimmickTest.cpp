/*
 * Checks the movement gimmicks by stepping a test loop through frames and seconds and reading
 * transforms, flags and bodies afterwards. A base fixture supplies the loop, the service scope and
 * a clock whose reading the tests set by hand; a derived one adds a player, a spawner, a brain and
 * a spawn point for the warps. Expected times and angles follow from the settings each test makes,
 * with sample moments placed a little before or after the change they look for.
 */
#include "Core/World/Gimmick/Movement/AuthoredMovementGimmicks.h"
#include "Core/World/Gimmick/Movement/PhysicsGimmick.h"
#include "Core/World/Gimmick/Movement/SwingGimmick.h"
#include "Core/World/Gimmick/Movement/WarpGimmick.h"

#include "Base/ServiceLocatorTestScope.h"
#include "Base/TemplateLifetimeScope.h"
#include "Core/World/Area/PlayerSpawner.h"
#include "Core/World/Gimmick/Contracts/GimmickTestSupport.h"
#include "Core/World/Gimmick/Shared/FadeManager.h"
#include "Core/World/Gimmick/Shared/GimmickWallClockTestSupport.h"
#include "Core/World/Gimmick/Shared/SwitchGimmickManager.h"
#include "Core/World/Gimmick/Movement/IWarpExempt.h"

#include "engine/Core/Testing.h"
#include "engine/Physics/Collider.h"
#include "engine/Physics/RigidBody.h"
#include "engine/Reactive/Operators.h"
#include "engine/Scene/SceneObject.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// What the raid's minions carry, as far as the warp can tell.
class ExemptMarker : public engine::Behaviour, public hv::IWarpExempt {
 public:
  HV_CLONEABLE(ExemptMarker)
};

using namespace hv;

using FixedClock = hv::testing::FixedGimmickClock;

// Signed angle in (−180, 180].
float Signed(float degrees) {
  // The remainder keeps the sign of its input, so it lies between -360 and 360 and one turn either
  // way is enough: 330 becomes -30, and -180 becomes 180.
  float a = std::fmod(degrees, 360.f);
  if (a > 180.f) a -= 360.f;
  if (a <= -180.f) a += 360.f;
  return a;
}

// Common ground for the tests. The constructor body runs after the members are built, so the
// service scope is already in place when the clock is registered in it. The completion flag starts
// out true, which lets a swing's Init pass its wait without further help.
struct MovementFixture : ::testing::Test {
  MovementFixture() { ServiceLocator::Add<GimmickWallClock>(clock); }

  engine::testing::TestLoop loop;
  hv::testing::ServiceLocatorTestScope services;
  FixedClock* clock = new FixedClock();
  engine::ReactiveProperty<bool> complete{true};
};

// An angle of 60 at the default 60 degrees per second takes one second each way, running from +30
// to -30 around the rest pose. The speed is left unset on purpose, so Init has to fill it in.
TEST_F(MovementFixture, SwingWithDefaultSpeedCrossesInOneSecondFromTheClockPhase) {
  auto* swing = hv::testing::Injected(engine::SceneObject::Create("Swing")->AddComponent<SwingGimmick>());
  swing->SetAxis("z");  // the engine's vertical axis
  swing->SetAngle(60);
  swing->Init(complete.AsReadOnly()).Forget();
  EXPECT_FLOAT_EQ(swing->Speed(), 60.f);
  engine::testing::RunFrames(1);
  EXPECT_NEAR(Signed(swing->transform().localEulerDegrees().y), 30.f, 2.f) << "starts at one end";
  engine::testing::AdvanceSeconds(1);
  EXPECT_NEAR(Signed(swing->transform().localEulerDegrees().y), -30.f, 2.f) << "the other end after a second";
  engine::testing::AdvanceSeconds(1);
  EXPECT_NEAR(Signed(swing->transform().localEulerDegrees().y), 30.f, 2.f) << "a period of two seconds";
  ASSERT_NE(swing->GetComponent<engine::RigidBody>(), nullptr);
  EXPECT_TRUE(swing->GetComponent<engine::RigidBody>()->isKinematic());

  // Half a period later on the wall clock, another client starts at the other end.
  clock->seconds = 1;
  // The clock now stands one second into a two-second period, so this swing has to join at -30
  // although it has only just been created.
  auto* late = hv::testing::Injected(engine::SceneObject::Create("Late")->AddComponent<SwingGimmick>());
  late->SetAxis("z");
  late->SetAngle(60);
  late->Init(complete.AsReadOnly()).Forget();
  engine::testing::RunFrames(2);
  EXPECT_NEAR(Signed(late->transform().localEulerDegrees().y), -30.f, 3.f);
}

// A swing linked to a tag stays at its rest angle until the switch goes on, and must come back to
// that angle without a remainder, hence the tight tolerance of 0.001 degrees.
TEST_F(MovementFixture, SwitchedSwingReturnsToRestExactlyWhenSwitchedOff) {
  auto* swing = hv::testing::Injected(engine::SceneObject::Create("Swing")->AddComponent<SwingGimmick>());
  swing->SetAxis("z");
  swing->SetAngle(40);
  swing->SetSpeed(40);
  swing->SetTag("ride");
  swing->Init(complete.AsReadOnly()).Forget();
  engine::testing::RunFrames(1);
  EXPECT_NEAR(Signed(swing->transform().localEulerDegrees().y), 0.f, 1e-3f) << "rests until switched";
  auto& switches = *ServiceLocator::Get<SwitchGimmickManager>();
  switches.SetSwitchState("ride", true);
  // A pass takes 40 / 40 = 1 second and crosses the rest angle in its middle, so a sample at half
  // a second could read near zero even on a moving swing.
  engine::testing::AdvanceSeconds(0.7);
  EXPECT_GT(std::fabs(Signed(swing->transform().localEulerDegrees().y)), 1.f);
  switches.SetSwitchState("ride", false);
  // The way back to rest also takes one second, and the extra tenth lets it finish.
  engine::testing::AdvanceSeconds(1.1);
  EXPECT_NEAR(Signed(swing->transform().localEulerDegrees().y), 0.f, 1e-3f);
}

// With a start of 10 and a width of 30 the limits are -20 and 40. The flap is put beyond each
// limit in turn, and the physics steps must bring it back to the limit it passed.
TEST_F(MovementFixture, PhysicsGimmickIsHeldWithinItsAngleEitherSideOfTheStart) {
  for (const char* axis : {"z", "z-reverse"}) {  // both name the vertical axis
    auto* flap = engine::SceneObject::Create("Flap")->AddComponent<PhysicsGimmick>();
    flap->transform().SetLocalEulerDegrees({0, 10, 0});
    flap->SetAxis(axis);
    flap->SetMass(5);
    flap->SetMaxAngle(30);
    flap->Init();
    EXPECT_EQ(flap->MinAngle(), -20) << axis;
    EXPECT_EQ(flap->MaxAngle(), 40) << axis;
    flap->transform().SetLocalEulerDegrees({0, 55, 0});
    engine::testing::RunFrames(3);
    EXPECT_NEAR(Signed(flap->transform().localEulerDegrees().y), 40.f, 0.5f) << axis;
    // Read back in the 0..360 range this is 325, so the case also covers the folding to a signed
    // angle before the comparison with -20.
    flap->transform().SetLocalEulerDegrees({0, -35, 0});
    engine::testing::RunFrames(3);
    EXPECT_NEAR(Signed(flap->transform().localEulerDegrees().y), -20.f, 0.5f) << axis;
  }
}

// A fade view that fades for the requested time.
struct FadeView {
  // Stands in for the screen: it answers a request by raising the fading flag and lowers it again
  // when a timer of the requested length fires. The subscription holds this object's address, so
  // the view must stay where it was built while requests can arrive.
  explicit FadeView(FadeManager& fades) {
    sub = fades.OnFadeChanged().Subscribe([&fades, this](const FadeRequest& r) {
      // A notice that arrives while a fade is running is neither recorded nor allowed to restart
      // the timer, so the list holds one entry for each fade begun.
      if (fades.IsFading()) return;
      requests.push_back(r);
      fades.SetFading(true);
      timer = engine::Observables::Timer(r.time).Subscribe([&fades](int64_t) { fades.SetFading(false); });
    });
  }
  std::vector<FadeRequest> requests;
  engine::Disposable sub, timer;
};

// Sets up a complete route for a warp: the spawn point at x 20 carries the same id, gate-b, that
// Warp gives its gimmick. The actor and spawner come from member initializers, which run before
// the constructor body uses them.
struct WarpFixture : MovementFixture {
  WarpFixture() {
    spawner->SetCharacterActor(actor);
    auto* target = engine::SceneObject::Create("Target");
    target->transform().SetPosition({20, 0, 0});
    auto* point = target->AddComponent<PlayerSpawnPoint>();
    point->Construct(spawner);
    point->SetSpawnPoint("gate-b", target->transform());
  }
  // The collider has to be added before Init, which throws without one.
  WarpGimmick* Warp(float delay, bool fade) {
    auto* node = engine::SceneObject::Create("Warp");
    node->AddComponent<engine::BoxCollider>();
    auto* warp = hv::testing::Injected(node->AddComponent<WarpGimmick>());
    warp->SetId("gate-b");
    warp->SetDelay(delay);
    warp->SetFade(fade);
    warp->SetPlayerSpawner(spawner);
    warp->SetLocalPlayerCharacterBrain(brain);
    warp->Init();
    return warp;
  }
  float X() const { return actor->transform().position().x; }

  hv::testing::FakeCharacterActor* actor = hv::testing::FakeCharacterActor::Create("Player");
  PlayerSpawner* spawner = TemplateLifetimeScope::Inject(engine::SceneObject::Create("Spawner")->AddComponent<PlayerSpawner>());
  hv::testing::FakeCharacterBrain* brain =
      engine::SceneObject::Create("Brain")->AddComponent<hv::testing::FakeCharacterBrain>();
};

// Follows one warp along its timeline: fade out until 0.5 s, delay until 2.5 s, respawn, then fade
// in for 1.1 s until about 3.6 s. The body is released at the respawn, but input comes back only
// after the fade in.
TEST_F(WarpFixture, FadedWarpFreezesFadesWaitsRespawnsAndGivesControlBack) {
  FadeView view(*ServiceLocator::Get<FadeManager>());
  auto* warp = Warp(2, true);
  EXPECT_TRUE(warp->GetComponent<engine::Collider>()->isTrigger());
  actor->velocity = {1, 2, 3};
  warp->CharacterTriggerEnter(*actor, nullptr);
  EXPECT_EQ(actor->velocity, engine::Vector3{});
  EXPECT_FALSE(brain->IsInputEnabled());
  EXPECT_TRUE(actor->Body()->isKinematic());

  // At 2.4 s the respawn is still a tenth of a second away.
  engine::testing::AdvanceSeconds(2.4);  // fade out (0.5) + most of the delay
  EXPECT_NEAR(X(), 0.f, 1e-4f);
  warp->CharacterTriggerEnter(*actor, nullptr);  // ignored: one warp at a time
  // Now at 2.7 s, past the respawn and well inside the fade in.
  engine::testing::AdvanceSeconds(0.3);
  EXPECT_NEAR(X(), 20.f, 1e-4f) << "respawned after 0.5 + 2 s";
  EXPECT_FALSE(actor->Body()->isKinematic());
  EXPECT_FALSE(brain->IsInputEnabled()) << "still fading in";
  // At 3.9 s the fade in is over too.
  engine::testing::AdvanceSeconds(1.2);
  EXPECT_TRUE(brain->IsInputEnabled());
  EXPECT_FALSE(warp->IsWarping());
  ASSERT_EQ(view.requests.size(), 2u);
  EXPECT_TRUE(view.requests[0].isFadeOut);
  EXPECT_FLOAT_EQ(view.requests[0].time, 0.5f);
  EXPECT_FALSE(view.requests[1].isFadeOut);
  EXPECT_FLOAT_EQ(view.requests[1].time, 1.1f);
  // The second entry during the delay would have shown here as another teleport.
  EXPECT_EQ(actor->teleports, 1);
}

// Covers the ways a warp does not run to its end: an exempt actor never starts one, destroying the
// warp's object ends it during the delay, and a failing teleport ends it at the respawn. In the
// last two the player must get body or input back.
TEST_F(WarpFixture, MinionsAreNotWarpedAndACutShortOrFailedWarpReleasesThePlayer) {
  auto* minion = hv::testing::FakeCharacterActor::Create("Minion");
  minion->object().AddComponent<ExemptMarker>();
  auto* warp = Warp(1, false);
  warp->CharacterTriggerEnter(*minion, nullptr);
  EXPECT_FALSE(warp->IsWarping());

  warp->CharacterTriggerEnter(*actor, nullptr);
  // Halfway through the one-second delay, so the object is destroyed while the warp is waiting and
  // before any respawn.
  engine::testing::AdvanceSeconds(0.5);
  engine::DestroyNow(&warp->object());
  EXPECT_TRUE(brain->IsInputEnabled());
  EXPECT_FALSE(actor->Body()->isKinematic());
  EXPECT_EQ(actor->teleports, 0);

  actor->failTeleport = true;
  // Without delay and fade the warp goes straight to the respawn, and a few frames are enough to
  // see it fail.
  auto* failing = Warp(0, false);
  failing->CharacterTriggerEnter(*actor, nullptr);
  engine::testing::RunFrames(2);
  EXPECT_TRUE(brain->IsInputEnabled());
  EXPECT_FALSE(failing->IsWarping());
  EXPECT_FALSE(spawner->IsRespawning()) << "a failed respawn clears the flag";
}

TEST_F(MovementFixture, WarpWithoutColliderFailsItsSetUp) {
  auto* warp = engine::SceneObject::Create("Bare")->AddComponent<WarpGimmick>();
  EXPECT_THROW(warp->Init(), engine::InvalidOperationException);
}

// Checks the step count by itself first, then the references a real ladder makes at start.
TEST_F(MovementFixture, LadderCountsItsClimbingStepsByHeight) {
  struct Case {
    float scale;
    double steps;
  };
  // The first two heights are ties that round to 2 and 4; the others fall in the bands above 7.1,
  // 10 and 15, one in each.
  for (Case c : {Case{2.5f, 13.0}, Case{3.5f, 4 * 6.5}, Case{8.f, 8 * 6.5 * 1.1749999475479127},
                 Case{12.f, 12 * 6.5 * 1.1899999380111694}, Case{16.f, 16 * 6.5 * 1.254999945871532}}) {
    EXPECT_DOUBLE_EQ(LadderStart::ClimbingAnimationsFor(c.scale), c.steps) << c.scale;
  }
  auto* ladder = engine::SceneObject::Create("Ladder");
  ladder->transform().SetPosition({1, 5, 2});
  ladder->transform().SetLocalScale({1, 2, 1});
  auto* start = ladder->AddComponent<LadderStart>();
  engine::testing::RunFrames(1);
  ASSERT_NE(start->TopReference(), nullptr);
  // The height scale of 2 is added to and taken from the trigger's y of 5.
  EXPECT_NEAR(start->TopReference()->position().y, 7.f, 1e-4f);
  EXPECT_NEAR(start->BottomReference()->position().y, 3.f, 1e-4f);
  EXPECT_NEAR(start->BottomReference()->position().z, 2.32f, 1e-4f);
  EXPECT_NEAR(ladder->transform().position().z, 2.12f, 1e-4f);
  // No direction has been set, so this is the default Back, the opposite of forward.
  EXPECT_NEAR(start->FacingDirectionVector().z, -1.f, 1e-5f);
}

// Both scrolls are touched alike, and the name alone decides which one moves. The scale is set
// before the first frame because the scroll takes its full height from it at start.
TEST_F(MovementFixture, HangingScrollRollsUpAndDownOnlyWhenNamedSo) {
  auto* actor = hv::testing::FakeCharacterActor::Create("Player");
  auto* plain = engine::SceneObject::Create("Scroll")->AddComponent<HangingScrollGimmick>();
  auto* scroll = engine::SceneObject::Create("Scroll(hanging-scroll)")->AddComponent<HangingScrollGimmick>();
  scroll->transform().SetLocalScale({1, 2, 1});
  engine::testing::RunFrames(1);
  plain->CharacterTriggerEnter(*actor, nullptr);
  scroll->CharacterTriggerEnter(*actor, nullptr);
  // Just after the one-second roll, when the height is 0.3 × 2 = 0.6 and the pause has begun.
  engine::testing::AdvanceSeconds(1.05);
  EXPECT_FLOAT_EQ(plain->transform().localScale().y, 1.f);
  EXPECT_NEAR(scroll->transform().localScale().y, 0.6f, 1e-3f);
  EXPECT_TRUE(scroll->IsShrinking());
  // At 5.15 s, past the roll, the three-second pause and the one-second unroll.
  engine::testing::AdvanceSeconds(4.1);
  EXPECT_NEAR(scroll->transform().localScale().y, 2.f, 1e-3f);
  EXPECT_FALSE(scroll->IsShrinking());
}

// The loop waits for a second divisible by ten: 7 leaves the node alone and 10 starts it. The
// clock then stays at 10, so the later rounds come from the loop itself.
TEST_F(MovementFixture, ScalableStartsOnATenthSecondAndCyclesEveryTenSeconds) {
  clock->second = 7;
  auto* node = hv::testing::Injected(
      engine::SceneObject::Create("Tree(loop-scale)(all)")->AddComponent<ScalableGimmick>());
  engine::testing::RunFrames(2);
  EXPECT_FALSE(node->HasStarted());
  clock->second = 10;
  engine::testing::RunFrames(1);
  EXPECT_TRUE(node->HasStarted());
  // The growth from 1 to 1 + 4 = 5 ends at 2.5 s, and the node holds that size until 4.5 s.
  engine::testing::AdvanceSeconds(2.6);
  EXPECT_NEAR(node->transform().localScale().x, 5.f, 0.05f);
  // At 7.6 s the node is back at 1, in the pause between 7 and 10 s.
  engine::testing::AdvanceSeconds(5);
  EXPECT_NEAR(node->transform().localScale().x, 1.f, 0.05f);
  engine::testing::AdvanceSeconds(5);
  EXPECT_NEAR(node->transform().localScale().x, 5.f, 0.2f) << "the next cycle, ten seconds on";
}

}  // namespace
