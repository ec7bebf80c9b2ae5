/*
 * Runs the state machine with logging probe states and checks which state is current, in what
 * order the hooks run and how often. The Machine fixture builds a bare actor with three probes and
 * gathers their hooks in one log, which the tests compare as text. Tests that need a brain or an
 * animator set up characters in a CharacterWorld of their own. The first step of a world goes into
 * starting the components, so updates count from the second step on.
 */
#include "Base/TemplateLifetimeScope.h"
#include "Core/Players/Character/CharacterTestSupport.h"
#include "Core/Players/Character/NormalMovementTestSupport.h"
#include "Core/Players/Character/SitInChair.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using hv::CharacterState;
using hv::CharacterStateController;

// Points to the living Machine's log. It is null when there is none, and probes then log nothing.
std::vector<std::string>* gLog = nullptr;

// A state that logs its hooks, accepts or refuses, and may queue a next state.
class Probe : public CharacterState {
 public:
  bool accept = true;
  std::string next;  // queued from CheckExitTransition
  // Both simulation hooks add to the same counter, so one full physics step is worth 2.
  int updates = 0, simulations = 0, ikPasses = 0;
  // The actions as the latest update saw them; still at their initial value until the first
  // update.
  hv::CharacterActions seen;

  void PreCharacterSimulation(float) override { ++simulations; }
  void PostCharacterSimulation(float) override { ++simulations; }
  // Counts layer 0 only, so further layers of a controller would not change the expected numbers.
  void UpdateIK(int layer) override { ikPasses += layer == 0 ? 1 : 0; }

  void EnterBehaviour(float dt, CharacterState* from) override {
    // The suffix tells an entry at start, which passes a dt of exactly 0, from a switch during
    // play: "enter ProbeB from ProbeB at 0" against "enter ProbeC from ProbeA".
    Log("enter " + std::string(StateName()) + " from " + Name(from) + (dt == 0 ? " at 0" : ""));
  }
  void ExitBehaviour(float, CharacterState* to) override { Log("exit " + std::string(StateName()) + " to " + Name(to)); }
  void UpdateBehaviour(float) override {
    ++updates;
    seen = GetCharacterActions();
  }
  void CheckExitTransition() override {
    // Runs in every step while this state is current, so the candidate is queued again after a
    // refusal.
    if (!next.empty()) StateController()->EnqueueTransition(StateController()->GetState(next));
  }
  bool CheckEnterTransition(CharacterState*) override {
    // Logged before answering, so a refused candidate also leaves a line and the order of asking
    // can be checked.
    Log("ask " + std::string(StateName()));
    return accept;
  }

 private:
  static std::string Name(CharacterState* s) { return s ? std::string(s->StateName()) : "none"; }
  static void Log(const std::string& line) {
    if (gLog) gLog->push_back(line);
  }
};

// The three probes differ only in their registry names; the controller keeps one state per name,
// so each needs a class of its own.
class ProbeA : public Probe {
  HV_CHARACTER_STATE(ProbeA)
};
class ProbeB : public Probe {
  HV_CHARACTER_STATE(ProbeB)
};
class ProbeC : public Probe {
  HV_CHARACTER_STATE(ProbeC)
};

// Members are initialised in the order they are declared: the controller needs the character, and
// the probes need the controller. The log comes before the world, so it is built earlier and
// destroyed later.
struct Machine {
  Machine() { gLog = &log; }
  // Runs before the members are destroyed, so hooks called during teardown do not write to the
  // log.
  ~Machine() { gLog = nullptr; }

  void Start(CharacterState* initial) {
    controller->SetInitialState(initial);
    controller->OnStateChange([this](CharacterState* from, CharacterState* to) {
      // Both pointers are set here: the event is raised only from the transition check, which has
      // a current state and a live candidate.
      log.push_back("change " + std::string(from->StateName()) + " -> " + std::string(to->StateName()));
    }).AddTo(controller);
    // This step only starts the machine. Clearing the log afterwards drops the initial enter line,
    // so each test sees just what it causes itself.
    world.Steps(1);
    log.clear();
  }

  std::vector<std::string> log;
  hv::testing::CharacterWorld world;
  engine::SceneObject* character = [] {
    auto* o = engine::SceneObject::Create("Character");
    o->transform().SetPosition({0, 0.02f, 0});
    // Added before the controller, whose creation hook looks for the actor.
    o->AddComponent<engine::CharacterActor>();
    return o;
  }();
  CharacterStateController* controller = character->AddComponent<CharacterStateController>();
  ProbeA* a = controller->AddState<ProbeA>();
  ProbeB* b = controller->AddState<ProbeB>();
  ProbeC* c = controller->AddState<ProbeC>();
};

TEST(CharacterStateControllerTest, StatesAreRegisteredByClassNameFirstComeAndFoundFromTheirBranch) {
  Machine m;
  auto* child = engine::SceneObject::Create("Child", m.character);
  // The second ProbeA loses the name to the first, yet it still finds its controller and actor
  // from its place in the branch. The map therefore stays at 3 entries with 4 states present.
  auto* second = child->AddComponent<ProbeA>();
  EXPECT_EQ(m.controller->GetState<ProbeA>(), m.a) << "the first of a name stays";
  EXPECT_EQ(m.controller->GetState("ProbeB"), m.b);
  EXPECT_EQ(m.controller->GetState("Dead"), nullptr);
  EXPECT_EQ(m.controller->GetState<hv::SitInChair>(), nullptr);
  EXPECT_EQ(second->StateController(), m.controller) << "found from a child of the actor";
  EXPECT_EQ(second->Actor(), m.character->GetComponent<engine::CharacterActor>());
  EXPECT_EQ(m.controller->States().size(), 3u);
  EXPECT_EQ(m.a->GetStateType(), hv::StateType::None);
}

TEST(CharacterStateControllerTest, StartEntersTheInitialStateOrNoneWhenItIsDisabled) {
  {
    Machine m;
    m.controller->SetInitialState(m.b);
    m.world.Steps(3);
    EXPECT_EQ(m.controller->CurrentState(), m.b);
    ASSERT_FALSE(m.log.empty());
    EXPECT_EQ(m.log.front(), "enter ProbeB from ProbeB at 0");
    // Of the 3 steps the first performs the start, which leaves 2 updates.
    EXPECT_EQ(m.b->updates, 2) << "one update per physics step after the first frame's start";
  }
  {
    Machine m;
    // This turns off the component itself, which OnStart tests; Enable would not stop an initial
    // state.
    m.b->SetEnabled(false);
    m.controller->SetInitialState(m.b);
    // The candidate is valid, but Step returns before the transition check when no state is
    // current.
    m.controller->EnqueueTransition(m.a);
    m.world.Steps(3);
    EXPECT_EQ(m.controller->CurrentState(), nullptr);
    EXPECT_EQ(m.a->updates, 0) << "no current state: the machine does nothing";
  }
}

TEST(CharacterStateControllerTest, TheFirstAcceptingCandidateWinsAndTheRestOfTheQueueIsDropped) {
  Machine m;
  m.Start(m.a);
  m.b->accept = false;
  m.controller->EnqueueTransition(m.b);
  m.controller->EnqueueTransition(m.c);
  // This second entry of the refusing state sits behind the accepting one, so it shows whether the
  // rest of the queue is asked, now or in the next step.
  m.controller->EnqueueTransition(m.b);
  m.world.Steps(1);
  EXPECT_EQ(m.controller->CurrentState(), m.c);
  EXPECT_EQ(m.controller->PreviousState(), m.a);
  // The change event comes before the exit and enter hooks. ProbeB appears once: it refused at
  // index 0, ProbeC ended the loop at index 1, and index 2 was not reached.
  EXPECT_EQ(m.log, (std::vector<std::string>{"ask ProbeB", "ask ProbeC", "change ProbeA -> ProbeC", "exit ProbeA to ProbeC",
                                              "enter ProbeC from ProbeA"}));
  m.log.clear();
  m.world.Steps(1);
  EXPECT_TRUE(m.log.empty()) << "the second ProbeB was dropped with the queue";
}

TEST(CharacterStateControllerTest, OneSwitchPerStepAndOutsideCandidatesComeFirst) {
  Machine m;
  m.a->next = "ProbeB";
  // ProbeB wants to move on at once, but its exit test first runs in the step after it became
  // current. The chain from ProbeA to ProbeC therefore takes two steps.
  m.b->next = "ProbeC";
  m.Start(m.a);
  m.world.Steps(1);
  EXPECT_EQ(m.controller->CurrentState(), m.b);
  m.world.Steps(1);
  EXPECT_EQ(m.controller->CurrentState(), m.c);

  m.c->next = "ProbeA";
  // The queue becomes ProbeB, then ProbeA, since ProbeC adds its own wish only inside the step.
  // ProbeB accepts, so ProbeA is not asked.
  m.controller->EnqueueTransition<ProbeB>();  // between two steps
  m.log.clear();
  m.world.Steps(1);
  EXPECT_EQ(m.controller->CurrentState(), m.b);
  EXPECT_EQ(m.log.front(), "ask ProbeB") << "queued before the step, asked before CheckExitTransition's";
}

TEST(CharacterStateControllerTest, ADisabledStateIsNeverQueuedButCanBeForced) {
  Machine m;
  m.Start(m.a);
  m.b->Enable = false;
  m.controller->EnqueueTransition(m.b);
  // Null is ignored, which also covers the next line, where looking up an unregistered class gives
  // null.
  m.controller->EnqueueTransition(nullptr);
  m.controller->EnqueueTransition<hv::SitInChair>();  // not registered
  m.world.Steps(1);
  EXPECT_EQ(m.controller->CurrentState(), m.a);
  EXPECT_TRUE(m.log.empty());

  m.controller->ForceState(m.b, false);
  EXPECT_EQ(m.controller->CurrentState(), m.b);
  EXPECT_EQ(m.controller->PreviousState(), m.a);
  // The enter line has no "at 0", because ForceState passes the frame's delta time, not the 0 used
  // at start.
  EXPECT_EQ(m.log, (std::vector<std::string>{"exit ProbeA to ProbeB", "enter ProbeB from ProbeA"}))
      << "no enter test and no change event";
  // Forcing null is a no-op and does not leave the machine without a state.
  m.controller->ForceState(nullptr, true);
  EXPECT_EQ(m.controller->CurrentState(), m.b);

  // ForceState recorded ProbeA as the previous state, so this queues ProbeA through the normal
  // check.
  m.controller->EnqueueTransitionToPreviousState();
  m.world.Steps(1);
  EXPECT_EQ(m.controller->CurrentState(), m.a);
}

TEST(CharacterStateControllerTest, AStateWithoutABrainSeesDefaultActionsAndWithOneItsBrainsCopy) {
  Machine m;
  m.Start(m.a);
  EXPECT_FALSE(m.a->seen.movement.Detected());
  EXPECT_FALSE(m.a->seen.jump.value);
  // An infinite elapsed time is the default of an action that has not started.
  EXPECT_TRUE(std::isinf(m.a->seen.jump.StartedElapsedTime));

  hv::testing::CharacterWorld world;
  auto c = world.MakeCharacter("Player");
  auto* probe = c.controller->AddState<ProbeA>();
  c.controller->SetInitialState(probe);
  c.script->jump = true;
  c.script->movement = {0, 1};
  // The first step starts the machine and the second runs the update that fills seen.
  world.Steps(2);
  EXPECT_TRUE(probe->seen.jump.Started);
  EXPECT_TRUE(probe->seen.movement.Up());
}

TEST(CharacterStateControllerTest, ANewAnimatorControllerOfTheCurrentStateTakesEffectAtOnce) {
  hv::testing::CharacterWorld world;
  auto c = world.MakeCharacter("Player");
  auto* sit = hv::TemplateLifetimeScope::Inject(c.controller->AddState<hv::SitInChair>());
  world.Steps(1);
  ASSERT_EQ(c.controller->CurrentState(), c.walk);
  EXPECT_EQ(c.animator->controller(), c.walk->RuntimeAnimatorController()) << "applied at start";

  auto heavy = hv::testing::MovementAnimatorController("heavy walk");
  auto heavySit = hv::testing::MovementAnimatorController("heavy sit");
  hv::IMotionApplier* applier = c.controller;
  // Null entries leave the attack and dead states as they are. The walk is current and switches
  // now, while the sitting state only stores its controller.
  applier->SetRuntimeAnimatorControllers(heavy, nullptr, nullptr, heavySit, nullptr);
  EXPECT_EQ(c.animator->controller(), heavy);
  EXPECT_EQ(sit->RuntimeAnimatorController(), heavySit);
  EXPECT_EQ(c.controller->PreviousState(), c.walk) << "forced again into itself";

  // A state that keeps the character's controller never replaces it.
  sit->overrideAnimatorController = false;
  sit->canSit = true;
  c.controller->EnqueueTransition(sit);
  world.Steps(1);
  ASSERT_EQ(c.controller->CurrentState(), sit);
  // The sitting state has heavySit, but with its override off the switch leaves the animator's
  // controller alone.
  EXPECT_EQ(c.animator->controller(), heavy);
}

}  // namespace

namespace {

// Each row gives an input, a reference and the world direction expected from them. A yaw of 90
// degrees turns forward (0, 0, 1) into (1, 0, 0) and right (1, 0, 0) into (0, 0, -1).
TEST(CharacterStateControllerTest, MovementInputTurnsIntoAWorldDirectionByTheChosenReference) {
  struct Case {
    const char* name;
    hv::MovementReferenceMode mode;
    float cameraYaw, cameraPitch;  // of the external reference
    float characterYaw;            // at start
    bool ownFacing;                // the movement ignores the reference and follows the facing
    engine::Vector2 input;
    engine::Vector3 expected;
  };
  using M = hv::MovementReferenceMode;
  // About 0.707: the input (1, 1) has length 1.414, and scaling it to length 1 gives this value on
  // both axes.
  const float h = std::sqrt(0.5f);
  for (const Case& k : {
           Case{"world", M::World, 90, 0, 0, false, {0, 1}, {0, 0, 1}},
           Case{"world, diagonal input shortened", M::World, 0, 0, 0, false, {1, 1}, {h, 0, h}},
           Case{"camera turned right", M::External, 90, 0, 0, false, {0, 1}, {1, 0, 0}},
           Case{"camera looking down: flattened", M::External, 0, 60, 0, false, {0, 1}, {0, 0, 1}},
           Case{"camera, strafing", M::External, 90, 0, 0, false, {1, 0}, {0, 0, -1}},
           Case{"the character's initial axes", M::Character, 0, 0, -90, false, {0, 1}, {-1, 0, 0}},
           Case{"own facing", M::World, 0, 0, 180, true, {0, 1}, {0, 0, -1}},
       }) {
    hv::testing::CharacterWorld world;
    auto* camera = engine::SceneObject::Create("Camera");
    // With a pitch of 60 degrees the forward axis keeps only half its length on the ground (cos 60
    // = 0.5). The expected result is still a full 1, so the flattened axis has to be brought back
    // to unit length.
    camera->transform().SetEulerDegrees({k.cameraPitch, k.cameraYaw, 0});
    hv::testing::Character c = world.MakeCharacter("Player");
    c.object->transform().SetEulerDegrees({0, k.characterYaw, 0});
    c.walk->lookingDirectionParameters.changeLookingDirection = false;
    c.walk->SetMovementReference(!k.ownFacing);
    c.controller->SetMovementReferenceMode(k.mode);
    c.controller->SetExternalReference(&camera->transform());
    c.script->movement = k.input;
    // Gives the character time to reach its steady speed before the velocity is read.
    world.Steps(20);
    // The expected directions have length 1, so dividing by 6 also checks that the character moves
    // at a speed of 6.
    const engine::Vector3 v = c.actor->planarVelocity() / 6.f;
    EXPECT_NEAR(v.x, k.expected.x, 1e-3f) << k.name;
    EXPECT_NEAR(v.z, k.expected.z, 1e-3f) << k.name;
  }
}

}  // namespace

namespace {

TEST(CharacterStateControllerTest, AnInstantiatedCharacterRunsItsOwnMachine) {
  hv::testing::CharacterWorld world;
  auto* original = engine::SceneObject::Create("Template");
  original->transform().SetPosition({0, 0.02f, 0});
  original->AddComponent<engine::CharacterActor>();
  // The animator sits on a child object, so each character's controller has to find the one in its
  // own branch.
  engine::SceneObject::Create("Model", original)->AddComponent<engine::Animator>();
  auto* originalController = original->AddComponent<CharacterStateController>();
  auto* originalWalk = hv::testing::WireNormalMovement(originalController->AddState<hv::NormalMovement>());
  originalWalk->SetRuntimeAnimatorController(hv::testing::MovementAnimatorController("walk"));
  originalController->SetInitialState(originalWalk);
  // The original is already running when it is copied, so the copy must start its own machine
  // rather than carry on with the original's current state.
  world.Steps(3);

  engine::SceneObject* copy = engine::Instantiate(original, nullptr, {10, 5, 0}, engine::Quaternion::Identity());
  auto* controller = copy->GetComponent<CharacterStateController>();
  auto* walk = copy->GetComponent<hv::NormalMovement>();
  ASSERT_TRUE(controller && walk);
  EXPECT_NE(walk->planarMovementParameters, originalWalk->planarMovementParameters) << "its own record";
  world.Steps(10);
  EXPECT_EQ(controller->CurrentState(), walk);
  EXPECT_EQ(walk->StateController(), controller);
  auto* actor = copy->GetComponent<engine::CharacterActor>();
  EXPECT_EQ(walk->Actor(), actor);
  // Placed at a height of 5, the copy is in the air and gains downward speed, while the original
  // stays stable on the ground. This shows that each movement drives its own actor.
  EXPECT_LT(actor->verticalVelocity(), -1.f) << "the copy falls by its own movement";
  EXPECT_TRUE(original->GetComponent<engine::CharacterActor>()->isStable());
  EXPECT_EQ(controller->Animator(), copy->GetComponentInChildren<engine::Animator>());
  EXPECT_EQ(controller->Animator()->controller(), walk->RuntimeAnimatorController());
  // The original stands on the ground, so a false value here shows the copy's animator is fed by
  // the copy's own state.
  EXPECT_FALSE(controller->Animator()->GetBool("Grounded"));
}

}  // namespace

namespace {

TEST(CharacterStateControllerTest, SimulationAndIKHooksReachTheCurrentStateOnlyWithAUsableAnimator) {
  hv::testing::CharacterWorld world;
  hv::testing::Character c = world.MakeCharacter("Player");
  auto* probe = c.controller->AddState<ProbeA>();
  c.controller->SetInitialState(probe);
  world.Steps(3);
  EXPECT_EQ(probe->simulations, 0) << "the animator has no controller yet";

  auto ik = hv::testing::MovementAnimatorController("ik");
  ik->layer(0).ikPass = true;
  // The probe is current, so the controller is applied through ForceState. Its evaluation with 0
  // seconds already makes one IK pass.
  probe->SetRuntimeAnimatorController(ik);
  world.Steps(4);
  // The two hooks in each of 4 steps give 8.
  EXPECT_EQ(probe->simulations, 8) << "before and after each of 4 steps";
  // One pass from the forced evaluation and one for each of the 4 frames give 5.
  EXPECT_EQ(probe->ikPasses, 5) << "the new controller's evaluation at once, then one a frame, through the "
                                   "animator's own object";

  c.animator->object().SetActive(false);
  world.Steps(2);
  // The counter stays at 8, since the hooks ask for an animator object that is active in the
  // hierarchy at every event.
  EXPECT_EQ(probe->simulations, 8) << "an inactive animator object stops the hooks";
}

}  // namespace
