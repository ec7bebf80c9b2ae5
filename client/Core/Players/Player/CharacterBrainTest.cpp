/*
 * Drives a CharacterBrain frame by frame and checks the action record it hands out. BrainFixture
 * puts a scripted input, the brain and a probe on one character; a test changes the input or the
 * brain's settings, runs frames and then compares two views. The brain's own record shows the
 * state after the whole frame, while the probe's copies show what was visible inside each physics
 * step. The difference matters for Started flags, which a later update in the same frame can
 * already have cleared.
 */
#include "Core/Players/Player/CharacterBrain.h"

#include "Core/Services/InputSettings/InputSettingsRepository.h"

#include "Base/ServiceLocatorTestScope.h"

#include "engine/Core/Testing.h"
#include "engine/Input/Input.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::Vector2;

// Input whose answers a test sets.
class ScriptedInput : public hv::InputHandler {
 public:
  bool jump = false;
  Vector2 movement;
  // Answers only to "Jump", so no other button can set an action and blur what a test observes.
  bool GetBool(std::string_view name) override { return name == "Jump" && jump; }
  float GetFloat(std::string_view) override { return 0.f; }
  Vector2 GetVector2(std::string_view name) override { return name == "Movement" ? movement : Vector2{}; }
};

// What the states would see: the brain's record in each physics step (it runs after
// the brain, being added later).
class StepProbe : public engine::Behaviour {
 public:
  engine::Ref<hv::CharacterBrain> brain;
  std::vector<hv::CharacterActions> seen;

 protected:
  void OnFixedStep() override { seen.push_back(brain->GetCharacterActions()); }
};

// Writes only the movement value into its own record, so a test can tell that the brain took it
// from there. The counters separate entering from updating.
class FixedMovement : public hv::CharacterAIBehaviour {
 public:
  Vector2 direction{0, 1};
  int entered = 0;
  int updates = 0;
  void EnterBehaviour(float) override { ++entered; }
  void UpdateBehaviour(float) override {
    ++updates;
    characterActions.movement.value = direction;
  }
};

// Derives run from the movement already in its record and never sets movement itself. Run can
// therefore come on only if the brain passes the current actions to the global behaviour before
// updating it.
class ForceRun : public hv::CharacterAIBehaviour {
 public:
  void UpdateBehaviour(float) override { characterActions.run.value = characterActions.movement.Detected(); }
};

struct BrainFixture {
  // The body runs after all members below are built, so the step length is set once the loop and
  // components exist but before a test runs its first frame.
  explicit BrainFixture(double fixedStep) { engine::Time::SetFixedDeltaTime(fixedStep); }

  // Declaration order is construction order here: the loop and services must exist before the
  // character, the input before the brain that refers to it, and the brain before the probe.
  // Destruction runs the other way.
  engine::testing::TestLoop loop;
  hv::testing::ServiceLocatorTestScope services;
  engine::SceneObject* character = engine::SceneObject::Create("Character");
  ScriptedInput* input = character->AddComponent<ScriptedInput>();
  hv::CharacterBrain* brain = [this] {
    auto* b = character->AddComponent<hv::CharacterBrain>();
    b->Construct(hv::ServiceLocator::Get<hv::InputSettingsRepository>());
    // Set before the first frame, so the brain finds a configured handler and does not create a
    // stock one.
    b->inputHandlerSettings.inputHandler = engine::Ref<hv::InputHandler>(input);
    return b;
  }();
  StepProbe* probe = [this] {
    auto* p = character->AddComponent<StepProbe>();
    p->brain = engine::Ref<hv::CharacterBrain>(brain);
    return p;
  }();
  hv::InputSettingsRepository& settings = *hv::ServiceLocator::Get<hv::InputSettingsRepository>();
};

// One physics step per frame: a press is Started in the step that first sees it and
// no longer in the next, while its value holds.
TEST(CharacterBrainTest, StartedFlagLivesUntilThePhysicsStepAfterIt) {
  BrainFixture f(1.0 / 30.0);
  engine::testing::RunFrames(2);
  // The steps so far are counted, not assumed, so the indexes below are relative to the press.
  const size_t before = f.probe->seen.size();
  ASSERT_GT(before, 0u);
  EXPECT_FALSE(f.probe->seen.back().jump.Started);
  f.input->jump = true;
  engine::testing::RunFrames(2);
  ASSERT_EQ(f.probe->seen.size(), before + 2);
  EXPECT_TRUE(f.probe->seen[before].jump.Started);
  EXPECT_FALSE(f.probe->seen[before + 1].jump.Started);
  EXPECT_TRUE(f.probe->seen[before + 1].jump.value);
}

// Frames without a physics step keep the flag: it is not lost before a step used it.
TEST(CharacterBrainTest, FramesWithoutAPhysicsStepKeepTheFlags) {
  // The loop runs 30 frames a second, so 0.25 s spans 7.5 frames. The three frames before the
  // first check cover only 0.1 s, and no step has run by then.
  BrainFixture f(0.25);  // a step every 7.5 frames
  engine::testing::RunFrames(1);
  f.input->jump = true;
  engine::testing::RunFrames(2);
  EXPECT_TRUE(f.brain->GetCharacterActions().jump.Started);
  // Stops at the first frame that had a step, so back() is the first step's record. Twenty frames
  // cover about 0.67 s, more than the 0.25 s needed.
  ASSERT_TRUE(engine::testing::RunUntil([&] { return !f.probe->seen.empty(); }, 20));
  EXPECT_TRUE(f.probe->seen.back().jump.Started);
  // The frame's update after the step cleared it.
  EXPECT_FALSE(f.brain->GetCharacterActions().jump.Started);
  EXPECT_TRUE(f.brain->GetCharacterActions().jump.value);
  EXPECT_FALSE(f.brain->IsDirty());
}

// Jump stays held throughout, which shows that the block filters movement alone. The filter is a
// count: one Add blocks, and the matching Sub lets the still-held direction through again.
TEST(CharacterBrainTest, MovementBlockDropsMovementButHeldButtonsKeepTheirValue) {
  BrainFixture f(1.0 / 30.0);
  f.input->jump = true;
  f.input->movement = {0, 1};
  engine::testing::RunFrames(2);
  ASSERT_TRUE(f.brain->GetCharacterActions().movement.Detected());
  EXPECT_TRUE(f.settings.IsMoving());

  f.settings.AddMovableFilterCount();
  engine::testing::RunFrames(2);
  EXPECT_FALSE(f.brain->GetCharacterActions().movement.Detected());
  EXPECT_TRUE(f.brain->GetCharacterActions().jump.value);
  EXPECT_FALSE(f.settings.IsMoving());

  f.settings.SubMovableFilterCount();
  engine::testing::RunFrames(1);
  EXPECT_TRUE(f.brain->GetCharacterActions().movement.Detected());
}

TEST(CharacterBrainTest, TimeScaleZeroLeavesTheActionsUntouched) {
  BrainFixture f(1.0 / 30.0);
  engine::testing::RunFrames(1);
  hv::CharacterActions set;
  set.movement.value = {0.5f, 0};
  set.jump.value = true;
  f.brain->SetAction(set);
  // Differs from the value set above, so input leaking through at time scale zero would change the
  // record and fail the check.
  f.input->movement = {0, -1};
  engine::Time::SetTimeScale(0);
  engine::testing::RunFrames(5);
  EXPECT_EQ(f.brain->GetCharacterActions().movement.value, (Vector2{0.5f, 0}));
  EXPECT_TRUE(f.brain->GetCharacterActions().jump.value);
  // The time scale is static state and would carry over into later tests. The checks above are
  // EXPECTs, which do not return early, so this line is reached even when one fails.
  engine::Time::SetTimeScale(1);
}

TEST(CharacterBrainTest, AIBehaviourDrivesTheRecordAndTheGlobalBehaviourRewritesIt) {
  BrainFixture f(1.0 / 30.0);
  auto* wander = f.character->AddComponent<FixedMovement>();
  auto* global = f.character->AddComponent<ForceRun>();
  // Assigned directly and before the first frame, so the brain itself has to enter the behaviour
  // when it starts; the test expects exactly one entry.
  f.brain->aiBehaviour = engine::Ref<hv::CharacterAIBehaviour>(wander);
  f.brain->isAI = true;
  f.brain->SetGlobalBehaviour(global);
  f.input->movement = {1, 0};  // ignored by an AI brain

  engine::testing::RunFrames(2);
  EXPECT_EQ(wander->entered, 1);
  EXPECT_GT(wander->updates, 0);
  const auto actions = f.brain->GetCharacterActions();
  EXPECT_EQ(actions.movement.value, (Vector2{0, 1}));
  EXPECT_TRUE(actions.run.value);
  // The flag shows in the brain's record before the clearing update and in the probe's last copy
  // after it, so either place is accepted.
  EXPECT_TRUE(actions.run.Started || f.probe->seen.back().run.Started);
  // An AI character's walk is not the player's.
  EXPECT_FALSE(f.settings.IsMoving());

  f.brain->SetAIBehaviour(wander);  // already in force: not entered again
  EXPECT_EQ(wander->entered, 1);

  // Back to human control: the scripted (1, 0) that was ignored so far now reaches the record and
  // counts as the player's walk.
  f.brain->SetBrainType(false);
  engine::testing::RunFrames(2);
  EXPECT_EQ(f.brain->GetCharacterActions().movement.value, (Vector2{1, 0}));
  EXPECT_TRUE(f.settings.IsMoving());
}

TEST(CharacterBrainTest, AIBrainWithoutBehaviourChangesNothing) {
  BrainFixture f(1.0 / 30.0);
  f.brain->isAI = true;
  f.input->jump = true;
  engine::testing::RunFrames(3);
  EXPECT_FALSE(f.brain->GetCharacterActions().jump.value);
  EXPECT_EQ(f.brain->CurrentAIBehaviour(), nullptr);
}

TEST(CharacterBrainTest, DisablingStopsTheAfterPhysicsLoopAndEnablingRestartsIt) {
  BrainFixture f(1.0 / 30.0);
  std::vector<bool> dirtyAfterStep;
  const auto handler = f.loop.Loop().AddHandler(
      engine::Phase::FixedStep, [&] { dirtyAfterStep.push_back(f.brain->IsDirty()); }, 1000);
  engine::testing::RunFrames(1);
  f.brain->SetEnabled(false);
  engine::testing::RunFrames(2);
  f.brain->SetEnabled(true);
  engine::testing::RunFrames(2);
  // The handler refers to the local vector, which is destroyed before the fixture's loop, so it is
  // removed first.
  f.loop.Loop().RemoveHandler(handler);
  EXPECT_EQ(dirtyAfterStep, (std::vector<bool>{true, false, false, true, true}));
}

TEST(CharacterBrainTest, StockInputHandlerIsCreatedOnlyWhenNoneIsConfigured) {
  engine::testing::TestLoop loop;
  hv::testing::ServiceLocatorTestScope services;
  auto* a = engine::SceneObject::Create("A");
  auto* brainA = a->AddComponent<hv::CharacterBrain>();
  brainA->Construct(hv::ServiceLocator::Get<hv::InputSettingsRepository>());
  brainA->inputHandlerSettings.humanInputType = hv::HumanInputType::InputManager;
  auto* b = engine::SceneObject::Create("B");
  auto* brainB = b->AddComponent<hv::CharacterBrain>();
  // Custom means the handler is supplied from outside; none is given here, so the brain is
  // expected to have none, not a stock one.
  brainB->inputHandlerSettings.humanInputType = hv::HumanInputType::Custom;
  engine::testing::RunFrames(1);
  EXPECT_NE(dynamic_cast<hv::InputManagerInputHandler*>(brainA->InputHandler()), nullptr);
  EXPECT_EQ(brainB->InputHandler(), nullptr);

  // Goes through the engine's key state, not a scripted handler, to show that the created stock
  // handler really feeds brain A.
  engine::Input::State().PressKey(engine::Key::D);
  engine::testing::RunFrames(2);
  EXPECT_EQ(brainA->GetCharacterActions().movement.value, (Vector2{1, 0}));
}

}  // namespace
