// The attack, dead, emote and sit-in-chair states on a character standing on a physics
// floor, stepped one physics step per frame on the engine clock.
#include "Base/TemplateLifetimeScope.h"
#include "Core/Players/Character/Attack.h"
#include "Core/Players/Character/NormalMovementTestSupport.h"
#include "Core/World/Area/PlayerSpawnerTestSupport.h"
#include "Core/World/Area/PlayerSpawner.h"
#include "Core/Services/InputSettings/InputSettingsRepository.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/Players/Character/CharacterTestSupport.h"
#include "Core/Players/Character/Dead.h"
#include "Core/Players/Character/Emote.h"
#include "Core/Players/Character/SitInChair.h"
#include "Core/Players/Player/EmoteController.h"
#include "Core/Players/Face/FaceTestSupport.h"
#include "Core/Players/Online/RemoteActionEvents.h"

#include "engine/Reactive/Broker.h"
#include "engine/Scene/SceneManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <stdexcept>
#include <vector>

namespace hv {
namespace {

using engine::Vector3;

using FakeSpawner = testing::RecordingPlayerSpawner;

// Carries no behaviour. Tests use it as a type that can be counted in the scene, and as an
// arbitrary component to hang on a chair.
class EffectMarker : public engine::Behaviour {
 public:
  HV_CLONEABLE(EffectMarker)
};

// The stick as an input handler gives it: in the brain's record during every update,
// ahead of the components added after it.
class LiveStick : public engine::Behaviour {
 public:
  engine::Vector2 movement;
  engine::Ref<CharacterBrain> brain;

 protected:
  void OnUpdate() override {
    CharacterBrain* b = brain.Get();
    // A centred stick writes nothing, so the record keeps whatever the scripted actions put there
    // in the physics step.
    if (!b || movement.squaredLength() == 0) return;
    // The whole record is copied and only the movement replaced, so flags such as dead or emote
    // survive the write.
    CharacterActions actions = b->GetCharacterActions();
    actions.movement.value = movement;
    b->SetAction(actions);
  }
};

// Adds what an attack needs to the movement parameters: two float parameters and two named states.
// The states have no clips, so a test moves the animator to AttackEnd itself.
std::shared_ptr<engine::AnimatorController> AttackController() {
  auto controller = testing::MovementAnimatorController("Attack");
  controller->AddParameter(Attack::kAttackIdParameter, engine::AnimatorParameterType::Float);
  controller->AddParameter(Attack::kContinuousAttackPhaseParameter, engine::AnimatorParameterType::Float);
  controller->AddState(Attack::kBeforeAttackState, nullptr);
  controller->AddState(Attack::kAttackEndState, nullptr);
  return controller;
}

// Counts markers in the running scene. The death test keeps its effect template inactive and still
// expects 0, so only the activated copy raises the count.
int Effects() { return static_cast<int>(engine::SceneManager::Instance().FindObjectsByType<EffectMarker>().size()); }

// Puts all the states on one character, so each test can check both the entry into a state and the
// return to walking. The world member registers its fake services when it is constructed, before
// SetUp asks the locator for anything.
class CharacterStatesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    c = world.MakeCharacter("Player");
    attack = hv::testing::WireNormalMovement(c.controller->AddState<Attack>());
    attack->vibration = false;
    attack->SetRuntimeAnimatorController(AttackController());
    dead = c.controller->AddState<Dead>();
    emote = c.controller->AddState<Emote>();
    emote->SetRuntimeAnimatorController(testing::EmoteStateController());
    emote->clipSource = testing::NamedClips({"emote-wave", "emote-bow-intro", "emote-sit"});
    sit = TemplateLifetimeScope::Inject(c.controller->AddState<SitInChair>());
    // Added before the EmoteController, so within a frame the stick's movement is already in the
    // brain's record when the controller updates.
    stick = c.object->AddComponent<LiveStick>();
    stick->brain = engine::Ref<CharacterBrain>(c.brain);
    emotes = c.object->AddComponent<EmoteController>();
    emotes->Construct(ServiceLocator::Get<UserRepositorySlot>(), DeferredAppService<EmoteResourceService>{});
    TemplateLifetimeScope::Inject(dead);  // with the user slot, as in a world
    emotes->SetEmoteIdListSource([] {
      return Ready(std::make_shared<const std::vector<std::string>>(
          std::vector<std::string>{"emote-wave", "emote-bow-intro", "emote-sit"}));
    });
    // The clock reads the fixture's field at each call, so a test moves cool times along by
    // assigning `now`, without running frames.
    emotes->SetClock([this] { return now; });
    // The emote action is the controller's to switch: the script keeps what it set.
    c.script->script = [this](int) { c.script->emote = c.brain->GetCharacterActions().emote.value; };
    UserRepository::Init();
    // The death tests expect exactly this id in DeadMessage. Dead reads the user on entry, so it
    // is enough to set it before the first death.
    ServiceLocator::Get<UserRepositorySlot>()->current->SetUserID(77);
    world.Steps(5);  // on the floor
  }

  // The list is a by-value parameter, so it lives in the coroutine's own frame for as long as the
  // task needs it.
  static engine::Task<std::shared_ptr<const std::vector<std::string>>> Ready(
      std::shared_ptr<const std::vector<std::string>> ids) {
    co_return ids;
  }
  CharacterState* Current() const { return c.controller->CurrentState(); }
  InputSettingsRepository* Input() const { return ServiceLocator::Get<InputSettingsRepository>(); }

  testing::CharacterWorld world;
  testing::Character c;
  Attack* attack = nullptr;
  Dead* dead = nullptr;
  Emote* emote = nullptr;
  SitInChair* sit = nullptr;
  EmoteController* emotes = nullptr;
  LiveStick* stick = nullptr;
  int64_t now = 1000;
};

/* ATTACK */

TEST_F(CharacterStatesTest, AnAttackBlocksMovementUntilAttackEndAndADeathCutsItShort) {
  ASSERT_TRUE(Input()->IsMovable());
  AttackData data;
  // The type is 3 and the phase 2, two different numbers, so swapping the two animator parameters
  // would fail the checks below.
  data.attackType = static_cast<AttackType>(3);
  data.continuousAttackPhase = 2;
  attack->SetAttackData(data);
  c.script->attack = true;
  world.Steps(1);
  // The script copies its flags into the record at every physics step, so the flag is held for one
  // step only. Left on, it would ask for another attack as soon as this one ended.
  c.script->attack = false;
  ASSERT_EQ(Current(), attack);
  EXPECT_EQ(attack->GetStateType(), StateType::Attack);
  EXPECT_FALSE(Input()->IsMovable());
  EXPECT_FLOAT_EQ(c.animator->GetFloat("AttackID"), 3.f);
  EXPECT_FLOAT_EQ(c.animator->GetFloat("ContinuousAttackPhase"), 2.f);
  EXPECT_EQ(c.animator->GetCurrentAnimatorStateInfo(0).name, "BeforeAttack");
  world.Steps(10);
  EXPECT_EQ(Current(), attack) << "until the animator reaches AttackEnd";

  // Switched off here so that the last check of this part proves that leaving the state switches
  // it on again.
  attack->SetIsNextAttackEnabled(false);
  c.animator->Play(Attack::kAttackEndState, 0, 0.f);
  world.Steps(1);
  EXPECT_EQ(Current(), c.walk);
  EXPECT_TRUE(Input()->IsMovable()) << "one block added, one removed";
  EXPECT_FALSE(c.brain->GetCharacterActions().attack.value);
  EXPECT_TRUE(attack->IsNextAttackEnabled());

  // Attacking again, then dying: Dead at the next step, the block given back.
  c.script->attack = true;
  world.Steps(1);
  c.script->attack = false;
  ASSERT_EQ(Current(), attack);
  c.script->dead = true;
  // A minion death starts no presentation in Dead, so this part needs neither a spawner nor any
  // waiting.
  dead->DeathType = DeathType::Minion;
  world.Steps(1);
  c.script->dead = false;
  EXPECT_EQ(Current(), dead);
  EXPECT_TRUE(Input()->IsMovable());
}

/* DEAD */

struct DeathCase {
  DeathType type;
  // Milliseconds from entering the state to the effect; effectMs then runs from the effect to the
  // respawn.
  int firstWaitMs;
  int effectMs;
  // The full list of sound ids in playing order. It is compared with every call the fake service
  // recorded, so an extra sound from any other state would fail the case too.
  std::vector<int32_t> sounds;
};

// Found by gtest through the argument's namespace; it keeps a failing case readable instead of
// printing the struct's bytes.
void PrintTo(const DeathCase& k, std::ostream* os) { *os << "death type " << static_cast<int>(k.type); }

class DeathTest : public CharacterStatesTest, public ::testing::WithParamInterface<DeathCase> {};

TEST_P(DeathTest, APresentationFreezesShowsItsEffectRespawnsAndHandsBack) {
  const DeathCase& k = GetParam();
  // The spawner has to be a component on a live object, because Dead respawns only while its
  // reference to that component still resolves.
  auto* spawner = engine::SceneObject::Create("Spawner")->AddComponent<FakeSpawner>();
  dead->SetPlayerSpawner(spawner);
  auto* effect = engine::SceneObject::Create("Effect");
  effect->AddComponent<EffectMarker>();
  // The template stays inactive and is never shown itself; Dead activates the copy it makes.
  effect->SetActive(false);
  dead->dozerozDeathEffect = engine::Ref<engine::SceneObject>(effect);
  dead->rirozazDeathEffect = engine::Ref<engine::SceneObject>(effect);
  auto* pivot = engine::SceneObject::Create("Pivot", c.object);
  pivot->transform().SetLocalScale({2, 2, 2});
  dead->SetPivot(&pivot->transform());
  std::vector<int32_t> messages;
  // Declared after `messages`, so it is destroyed first and the subscription ends before the
  // vector its callback writes to.
  engine::CompositeDisposable subs;
  engine::Broker::Receive<DeadMessage>().Subscribe([&](const DeadMessage& m) { messages.push_back(m.UserId); }).AddTo(subs);

  dead->DeathType = k.type;
  c.script->dead = true;
  world.Steps(1);
  c.script->dead = false;
  ASSERT_EQ(Current(), dead);
  EXPECT_EQ(messages, (std::vector<int32_t>{77}));
  EXPECT_TRUE(c.actor->isKinematic());

  engine::testing::AdvanceSeconds(k.firstWaitMs / 1000.0 - 0.1);
  EXPECT_EQ(Effects(), 0);
  engine::testing::AdvanceSeconds(0.2);
  EXPECT_EQ(Effects(), 1);
  // Only the Rirozaz presentation touches the pivot. It starts at scale 2 here, so reading the
  // vanished scale proves the shrink took place.
  if (k.type == DeathType::Rirozaz) {
    EXPECT_FLOAT_EQ(pivot->transform().localScale().x, Dead::kVanishedScale);
  }
  engine::testing::AdvanceSeconds(k.effectMs / 1000.0);
  EXPECT_EQ(Effects(), 0);
  EXPECT_EQ(spawner->targets, (std::vector<std::string>{"default"}));
  // The body is released when the presentation ends, while the state itself changes only when its
  // exit check runs in the next step.
  EXPECT_FALSE(c.actor->isKinematic());
  world.Steps(1);
  EXPECT_EQ(Current(), c.walk);
  EXPECT_FALSE(c.brain->GetCharacterActions().dead.value);
  std::vector<int32_t> sounds;
  for (const auto& call : world.sounds->Calls()) sounds.push_back(call.seId);
  EXPECT_EQ(sounds, k.sounds);
}

// QKPlayer shares the Dozeroz timing and sound. Rirozaz has two sounds, the second played when its
// effect appears.
INSTANTIATE_TEST_SUITE_P(Types, DeathTest,
                         ::testing::Values(DeathCase{DeathType::Dozeroz, 1000, 3000, {Dead::SeGameover}},
                                           DeathCase{DeathType::Rirozaz, 7000, 2000,
                                                     {Dead::SeBossDead, Dead::SeBossDestroy2}},
                                           DeathCase{DeathType::QKPlayer, 1000, 3000, {Dead::SeGameover}}),
                         [](const ::testing::TestParamInfo<DeathCase>& info) {
                           // gtest accepts only letters, digits and underscores in these names and
                           // needs them unique; the enum's number meets both.
                           return std::to_string(static_cast<int>(info.param.type));
                         });

TEST_F(CharacterStatesTest, AFailingRespawnStillEndsTheDeathAndAMinionDeathStays) {
  auto* spawner = engine::SceneObject::Create("Spawner")->AddComponent<FakeSpawner>();
  spawner->fail = true;
  dead->SetPlayerSpawner(spawner);
  c.script->dead = true;
  world.Steps(1);
  c.script->dead = false;
  ASSERT_EQ(Current(), dead);
  // Long enough for the 1 s and 3 s waits of the death type the state starts with, so the failing
  // respawn has been tried by then.
  engine::testing::AdvanceSeconds(4.2);
  world.Steps(1);
  // The spawner records the target even when it fails, which shows that the respawn was really
  // attempted.
  EXPECT_EQ(spawner->targets.size(), 1u);
  EXPECT_EQ(Current(), c.walk) << "the failure does not leave the player dead and frozen";
  EXPECT_FALSE(c.actor->isKinematic());

  // Subscribed after the first death, so the single 77 expected below belongs to the minion death
  // alone.
  std::vector<int32_t> messages;
  engine::CompositeDisposable subs;
  engine::Broker::Receive<DeadMessage>().Subscribe([&](const DeadMessage& m) { messages.push_back(m.UserId); }).AddTo(subs);
  dead->DeathType = DeathType::Minion;
  c.script->dead = true;
  world.Steps(1);
  c.script->dead = false;
  // Longer than the longest presentation, 7 + 2 s, so a minion death that wrongly started one
  // would have respawned and left the state by now.
  engine::testing::AdvanceSeconds(12);
  EXPECT_EQ(Current(), dead);
  EXPECT_EQ(messages, (std::vector<int32_t>{77}));
  EXPECT_EQ(spawner->targets.size(), 1u);
}

/* EMOTE */

TEST_F(CharacterStatesTest, AnEmotePlaysItsClipsAndEndsWhenThePlayerMoves) {
  auto user = ServiceLocator::Get<UserRepositorySlot>()->current;
  // Counts are compared with this starting value, as the counter belongs to the user repository
  // and need not begin at zero.
  const int before = user->EmoteCount();
  std::vector<EmoteEvent> events;
  emotes->OnEmoteAsObservable().Subscribe([&](const EmoteEvent& e) { events.push_back(e); }).AddTo(emotes);
  ASSERT_TRUE(emotes->Play("emote-bow-intro", false));
  EXPECT_EQ(emotes->CurrentEmoteId(), "emote-bow-intro");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].Counter, before + 1);
  world.Steps(1);
  ASSERT_EQ(Current(), emote);
  EXPECT_EQ(emote->GetStateType(), StateType::Emote);
  world.Steps(2);
  EXPECT_EQ(c.animator->GetCurrentAnimatorStateInfo(0).name, "Intro");
  EXPECT_EQ(testing::PlayingClip(*c.animator), "emote-bow-intro/intro");

  // The stick stops the emote in the next frame and the character walks again.
  stick->movement = {0, 1};
  // Both sources are needed: the script rewrites the whole record at each physics step, the stick
  // at each update. With the stick alone, the next physics step would put the movement back to
  // zero.
  c.script->movement = {0, 1};
  world.Steps(1);
  // Starting raised the counter by one and stopping raised it again, although the stop published
  // no second event to this subscriber.
  EXPECT_EQ(user->EmoteCount(), before + 2);
  EXPECT_EQ(emotes->CurrentEmoteId(), "");
  world.Steps(1);
  EXPECT_EQ(Current(), c.walk);
  EXPECT_EQ(c.animator->controller(), c.walk->RuntimeAnimatorController());

  // Moving, an emote is refused and nothing changes.
  EXPECT_FALSE(emotes->Play("emote-wave", true));
  EXPECT_EQ(user->EmoteCount(), before + 2);
  EXPECT_EQ(events.size(), 1u);
}

// Walks the clock through the limit: "emote-wave" starts at 1000, is refused 2 s later and
// accepted 3 s later, while "emote-bow-intro" starts at 1002 regardless. An unknown id starts at
// once, but is then held back like the others one second later.
TEST_F(CharacterStatesTest, TheCoolTimeIsPerEmoteAndAnIdWithoutEntryCountsAsNeverPlayed) {
  ASSERT_TRUE(emotes->IsEmoteIdListLoaded());
  // The clock stood at 1000 when the list loaded, so ids are entered as last played 100 s earlier,
  // well beyond the cool time.
  EXPECT_EQ(emotes->LastPlayedUnixTime("emote-sit"), 900) << "the list's ids start playable";
  int events = 0;
  emotes->OnEmoteAsObservable().Subscribe([&](const EmoteEvent&) { ++events; }).AddTo(emotes);
  struct Step {
    int64_t at;
    const char* id;
    bool ignoreCoolTime;
    bool starts;
  };
  for (const Step& k : {Step{1000, "emote-wave", false, true}, Step{1002, "emote-wave", false, false},
                        Step{1002, "emote-bow-intro", false, true}, Step{1003, "emote-wave", false, true},
                        Step{1003, "emote-wave", true, true},
                        // Not in the list (a room command's unknown id): never played.
                        Step{1003, "emote-unknown", false, true}, Step{1004, "emote-unknown", false, false}}) {
    now = k.at;
    // Taken before each call, so a refusal can be shown to leave the time, the counter, the
    // current id and the events as they were.
    const auto lastBefore = emotes->LastPlayedUnixTime(k.id);
    const int countBefore = emotes->EmoteCount();
    const std::string idBefore = emotes->CurrentEmoteId();
    const int eventsBefore = events;
    EXPECT_EQ(emotes->Play(k.id, k.ignoreCoolTime), k.starts) << k.id << " at " << k.at;
    if (k.starts) {
      EXPECT_EQ(emotes->LastPlayedUnixTime(k.id), k.at);
      EXPECT_EQ(emotes->EmoteCount(), countBefore + 1);
      EXPECT_EQ(emotes->CurrentEmoteId(), k.id);
      EXPECT_EQ(events, eventsBefore + 1);
    } else {
      EXPECT_EQ(emotes->LastPlayedUnixTime(k.id), lastBefore) << "a refusal changes nothing";
      EXPECT_EQ(emotes->EmoteCount(), countBefore);
      EXPECT_EQ(emotes->CurrentEmoteId(), idBefore);
      EXPECT_EQ(events, eventsBefore);
    }
  }

  // A list that fails to load blocks nothing.
  auto* other = engine::SceneObject::Create("Other")->AddComponent<EmoteController>();
  other->Construct(ServiceLocator::Get<UserRepositorySlot>(), DeferredAppService<EmoteResourceService>{});
  other->SetEmoteIdListSource([]() -> engine::Task<std::shared_ptr<const std::vector<std::string>>> {
    throw std::runtime_error("offline");
    // Never reached, but the co_return makes the lambda a coroutine, so the exception ends up in
    // the returned task instead of escaping from the call.
    co_return nullptr;
  });
  world.Steps(1);
  EXPECT_FALSE(other->IsEmoteIdListLoaded());
  EXPECT_TRUE(other->Play("emote-wave", false));
}

TEST_F(CharacterStatesTest, AnEmotePublishedWhileThePreviousLoadsIsStoredButNotPlayed) {
  // Holds the first load open until the test completes it, which gives the second emote time to
  // arrive in between.
  engine::TaskCompletionSource<EmoteResourceService::Clips> slow;
  int loads = 0;
  *emote->Player() = EmotePlayer(emote->Animator(), emote->RuntimeAnimatorController(),
                                 [&](std::string) {
                                   ++loads;
                                   return slow.GetTask();
                                 });
  ASSERT_TRUE(emotes->Play("emote-wave", true));
  world.Steps(1);
  ASSERT_EQ(Current(), emote);
  ASSERT_TRUE(emotes->Play("emote-sit", true));
  // The state already reports the new id, although the clips still on their way belong to the
  // first emote.
  EXPECT_EQ(emote->EmoteId(), "emote-sit");
  EXPECT_EQ(loads, 1) << "the second is not loaded";
  // Completes the first load. Its clip is the one that plays, and the state stops waiting even
  // though "emote-sit" is the stored id.
  slow.TrySetResult(EmoteResourceService::Clips{std::make_shared<engine::AnimationClip>("wave", 1.f), nullptr});
  world.Steps(3);
  EXPECT_EQ(testing::PlayingClip(*c.animator), "wave");
  EXPECT_FALSE(emote->IsWaiting());
}

// Each round enters the emote afresh and raises one flag: 0 attacks, 1 dies, 2 jumps. The first
// two go to their own state; a jump goes to normal movement.
TEST_F(CharacterStatesTest, AnEmoteAttackOrDeathLeavesTheEmoteAtTheNextStep) {
  for (int kind = 0; kind < 3; ++kind) {
    ASSERT_TRUE(emotes->Play("emote-wave", true)) << kind;
    world.Steps(1);
    ASSERT_EQ(Current(), emote) << kind;
    if (kind == 0) c.script->attack = true;
    if (kind == 1) c.script->dead = true;
    if (kind == 2) c.script->jump = true;
    world.Steps(1);
    c.script->attack = c.script->dead = c.script->jump = false;
    // The casts give all three branches one common type, which the conditional operator needs for
    // pointers to different states.
    const CharacterState* expected = kind == 0 ? static_cast<CharacterState*>(attack)
                                   : kind == 1 ? static_cast<CharacterState*>(dead)
                                               : static_cast<CharacterState*>(c.walk);
    EXPECT_EQ(Current(), expected) << kind;
    // Forces walking whatever state the round ended in, since the next round must be able to start
    // an emote from there.
    c.controller->ForceState(c.walk, true);
    emotes->Stop();
    now += 10;
    world.Steps(30);
  }
}

/* SITTING */

struct SeatCase {
  const char* name;
  bool hipBone;        // a child named "J_Bip_C_Hips" 0.4 above the root
  float x, z;          // of the seat; the chair at (0, 0.5, 5), facing +z
};

void PrintTo(const SeatCase& k, std::ostream* os) { *os << k.name; }

class SeatTest : public CharacterStatesTest, public ::testing::WithParamInterface<SeatCase> {};

TEST_P(SeatTest, TheSeatIsInFrontOfTheChairAndLoweredByTheHip) {
  const SeatCase& k = GetParam();
  engine::SceneObject* model = &c.animator->object();
  if (k.hipBone) {
    auto* hip = engine::SceneObject::Create("J_Bip_C_Hips", model);
    hip->transform().SetLocalPosition({0, 0.4f, 0});
    engine::SceneObject::Create("J_Bip_C_Spine", hip);
  }
  auto* chair = engine::SceneObject::Create("Chair");
  chair->transform().SetPosition({0, 0.5f, 5});
  auto* chairComponent = chair->AddComponent<EffectMarker>();
  c.actor->Teleport({0, 0.02f, 4.5f});
  world.Steps(5);
  // The chair has to be handed over before the transition is queued, because the state works out
  // the seat when it is entered.
  sit->SetCanSit(true, chairComponent);
  c.controller->EnqueueTransition<SitInChair>();
  world.Steps(1);
  ASSERT_EQ(Current(), sit);
  EXPECT_NEAR(sit->SitInPosition().x, k.x, 1e-4f);
  const float hipHeight = k.hipBone ? 0.4f : c.actor->bodySize().y * 0.5f;
  EXPECT_NEAR(sit->SitInPosition().y, 0.5f - SitInChair::SitOffset * hipHeight, 1e-4f);
  EXPECT_NEAR(sit->SitInPosition().z, k.z, 1e-4f);
  EXPECT_NEAR(c.actor->rotation().eulerDegrees().y, 180.f, 0.01f);
  // The collider is off while seated, so the body can glide to a seat close to the chair without
  // being pushed out. Respawning is blocked for the same time.
  EXPECT_FALSE(c.actor->bodyCollider()->enabled());
  EXPECT_FALSE(ServiceLocator::Get<RespawnAvailability>()->IsRespawnAvailable());
  EXPECT_TRUE(c.brain->GetCharacterActions().sitIn.value);
  world.Steps(40);
  EXPECT_LT(Vector3::Distance(c.actor->position(), sit->SitInPosition()), 0.01f) << "it glides onto the seat";

  // Pushed 2.5 m away: the state ends at the next step and gives everything back.
  c.actor->SetPosition(sit->SitInPosition() + Vector3{2.5f, 0, 0});
  world.Steps(2);
  EXPECT_EQ(Current(), c.walk);
  EXPECT_TRUE(c.actor->bodyCollider()->enabled());
  EXPECT_TRUE(ServiceLocator::Get<RespawnAvailability>()->IsRespawnAvailable());
  EXPECT_FALSE(sit->CanSit());
  EXPECT_EQ(sit->Chair(), nullptr);
  EXPECT_FALSE(c.brain->GetCharacterActions().sitIn.value);
  // Taken after the exit. Only x and z are compared with it later, because the body may still drop
  // to the floor; the grounded check covers the height.
  const Vector3 stoodUp = c.actor->position();
  world.Steps(20);
  EXPECT_LT(std::abs(c.actor->position().x - stoodUp.x), 0.05f) << "no snap back to where it stood before sitting";
  EXPECT_LT(std::abs(c.actor->position().z - stoodUp.z), 0.05f);
  EXPECT_TRUE(c.actor->isGrounded());
}

// Facing away from the chair (-z): 0.3 m forward, 0.1 m back for a small avatar, and
// 0.6 of the hip height down; without a "hip" the body's half height stands in.
INSTANTIATE_TEST_SUITE_P(Models, SeatTest,
                         ::testing::Values(SeatCase{"SmallAvatarWithHip", true, 0, 4.8f},
                                           SeatCase{"NoHipBone", false, 0, 4.7f}),
                         [](const ::testing::TestParamInfo<SeatCase>& info) { return std::string(info.param.name); });

TEST_F(CharacterStatesTest, TheSitEmoteSeatsOnTheChairAndAForcedSeatWithoutChairWaitsForItsExit) {
  auto* chair = engine::SceneObject::Create("Bench");
  chair->transform().SetPosition({1, 0, 1});
  sit->SetAnimationType(SitInChair::AnimationType::Sit);
  sit->SetCanSit(true, chair->AddComponent<EffectMarker>());
  c.controller->EnqueueTransition<SitInChair>();
  world.Steps(1);
  ASSERT_EQ(Current(), sit);
  // With the Sit animation type the seat is the chair's own position, without the forward and hip
  // offsets, so an exact comparison works.
  EXPECT_EQ(sit->SitInPosition(), (Vector3{1, 0, 1}));
  EXPECT_EQ(emotes->CurrentEmoteId(), "emote-sit");
  c.script->jump = true;
  world.Steps(1);
  c.script->jump = false;
  EXPECT_EQ(Current(), c.walk);

  // Forced in without a chair: nothing happens until its exit check fires.
  sit->SetAnimationType(SitInChair::AnimationType::SitChair);
  // Leaving the seat cleared the chair, so this entry finds none. The state stays current but
  // unseated, with the collider left on.
  c.controller->ForceState(sit, true);
  world.Steps(5);
  EXPECT_EQ(Current(), sit);
  EXPECT_FALSE(sit->IsSeated());
  EXPECT_TRUE(c.actor->bodyCollider()->enabled());
  // Movement is what fires the exit check here, so even an entry without a chair cannot trap the
  // player.
  c.script->movement = {1, 0};
  world.Steps(1);
  EXPECT_EQ(Current(), c.walk);
}

}  // namespace
}  // namespace hv
