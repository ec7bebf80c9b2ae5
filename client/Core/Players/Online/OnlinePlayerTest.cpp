// One remote player made by the table: its visibility, its per-value records, its
// status effects and the replay of its Animation records.
#include "Core/Players/Avatar/Customize/OnlinePlayerAvatar.h"
#include "Core/Players/Online/IOnlinePlayerAvatar.h"
#include "Core/Players/Online/OnlinePlayerAnimation.h"
#include "Core/Players/Online/OnlinePlayerStatusManager.h"
#include "Core/Players/Online/OnlinePlayerValues.h"
#include "Core/Players/Online/OnlinePlayersTestSupport.h"
#include "Core/Players/Online/RemoteActionEvents.h"

#include "Base/ServiceLocatorTestScope.h"
#include "Core/Records/Player/PlayerRecordTime.h"
#include "Core/Services/User/AreaInformationService.h"

#include "engine/Render/ParticleRenderer.h"
#include "engine/Reactive/Broker.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace hv {
namespace {

using engine::testing::AdvanceSeconds;
using engine::testing::RunFrames;

// The dressing component of a player, as the customisation feature adds it: notes what
// it is asked for.
class RecordingAvatar : public engine::Behaviour, public IOnlinePlayerAvatar {
 public:
  // The three tasks finish with true without ever suspending, so code that awaits them goes on at
  // once and the tests can compare the calls right after Receive, with no frame run in between.
  engine::Task<bool> RequestEquipItem(ItemEquipData itemData, engine::CancellationToken) override {
    calls.push_back("equip " + itemData.address);
    co_return true;
  }
  engine::Task<bool> RequestRemoveItem(std::string address) override {
    calls.push_back("remove " + address);
    co_return true;
  }
  void RequestChangeTargetBone(const ItemEquipData& item, int index) override {
    calls.push_back("bone " + item.address + " " + std::to_string(index));
  }
  void RequestChangeTransform(const ItemEquipData& item, int index) override {
    calls.push_back("transform " + item.address + " " + std::to_string(index));
  }
  // The AvatarInfo is ignored. The suffix appears only when the flag is set, so an expected call
  // without it also checks that no override was asked for.
  engine::Task<bool> RequestUpdateSkin(std::string address, std::shared_ptr<AvatarInfo>, bool isOverride) override {
    calls.push_back("skin " + address + (isOverride ? " override" : ""));
    co_return true;
  }
  void RequestUpdateCube(const google::protobuf::Struct& cubes) override {
    // Counts the top-level fields of the struct and not the voxels: {"data":[...]} gives "cubes 1"
    // however long its list is.
    calls.push_back("cubes " + std::to_string(cubes.fields_size()));
  }
  bool WearsCubes() const override { return wearsCubes; }
  // The factor of ten keeps one decimal in an integer, so a size of 1.5 is noted as "scale 15" and
  // the comparison needs no float formatting.
  void UpdateScale(float size) override { calls.push_back("scale " + std::to_string(static_cast<int>(size * 10))); }
  void SetVisibility(bool visible) override { calls.push_back(visible ? "shown" : "hidden"); }

  std::vector<std::string> calls;
  // The answer of WearsCubes. RequestUpdateCube does not change it, so a test sets by hand whether
  // cubes count as standing.
  bool wearsCubes = false;
};

// The 7 is also written out in the raw JSON texts below, so changing it here means changing it
// there too.
constexpr uint32_t kRin = 7;
constexpr uint32_t kKen = 8;

// Gives each test an area with two players, so that a record from the wrong sender comes from a
// player who really exists. A test begins with Enter, because the delay it passes has to be known
// before the players are made.
class OnlinePlayerTest : public ::testing::Test {
 protected:
  // The world's player delay is read when a player is made.
  void Enter(int32_t playerDelayMs) {
    auto info = std::make_shared<proto::WorldInfoResponse>();
    // Makes the sub-message present in the response, with its fields left at their defaults.
    info->mutable_systeminfo();
    info->mutable_socket()->set_playerdelaymsec(playerDelayMs);
    AreaInformationService::ApplyWorldInfoResponse(info);
    // The area is optional so that it can be built here, after the response is applied, and not
    // together with the fixture.
    area.emplace();
    RunFrames(1);
    for (uint32_t uid : {kRin, kKen}) {
      // The Info record is what brings a player into the area, which is why Find can return Rin
      // after the loop. Its move text carries a warp count of 1, and later Move records have to
      // match that.
      area->Receive(uid, WSDataType::Info,
                    testing::Info(uid, uid == kRin ? "Rin" : "Ken", testing::MoveText({0, 0, 0}, {0, 0, 0}, 1, area->NowMs())));
    }
    rin = area->users->Find(kRin);
    ASSERT_NE(rin, nullptr);
    RunFrames(1);  // its parts start and subscribe
  }
  void TearDown() override {
    // The handlers refer to local variables of the test body, which are gone by now. They are
    // dropped before the area so that nothing published while it is torn down can reach them.
    subs.Dispose();
    area.reset();
  }
  // The result of Find is used unchecked, so the name has to be that of an existing child.
  engine::SceneObject* Child(const char* name) const { return &rin->transform().Find(name)->object(); }
  // Asked anew at each use, since a change of the avatar can replace the animator.
  engine::Animator* Animator() const { return rin->State()->Animator(); }
  template <class T>
  void Animation(PlayerAnimationType type, const T& payload, int64_t tms, uint32_t sender = kRin) {
    // The payload travels as JSON text inside the record. The time tms is what the player delay is
    // counted from, so a caller picks with it whether the record waits or plays on the next frame.
    area->Receive(sender, WSDataType::Animation, SyncPlayerAnimationData(type, tms, engine::RecordJson::ToJson(payload)));
  }

  // Members are built in this order and destroyed in reverse, so the loop and the services exist
  // before the area and outlive it.
  engine::testing::TestLoop loop;
  testing::ServiceLocatorTestScope services;
  std::optional<testing::OnlinePlayersArea> area;
  OnlinePlayer* rin = nullptr;
  engine::CompositeDisposable subs;
};

// Two parties have a say in each object: the culling and the replay. The test grants the culling's
// flag first and sees nothing, then lets the replay grant its own, and at the end takes the
// culling's flag from the label alone.
TEST_F(OnlinePlayerTest, LabelAndAvatarShowOnlyWhenBothTheirFlagsAllow) {
  Enter(0);
  OnlinePlayerState* state = rin->State();
  engine::SceneObject* label = Child(OnlinePlayer::kStatusUIName);
  engine::SceneObject* avatar = Child(OnlinePlayerState::kPivotName);
  EXPECT_FALSE(label->IsActiveSelf());
  EXPECT_FALSE(avatar->IsActiveSelf());

  state->SetVisibleStatusUIByOptimize(true);
  state->SetVisibleAvatarByOptimize(true);
  EXPECT_FALSE(label->IsActiveSelf()) << "the culling alone does not show it";
  // The warp count of the first Info record (1) lets the replay show it at the next poll.
  area->Receive(kRin, WSDataType::Move, testing::MoveText({1, 0, 0}, {0, 0, 0}, 1, area->NowMs()));
  // Long enough for at least one poll of the replay to come round after the Move record.
  AdvanceSeconds(1.1);
  EXPECT_TRUE(label->IsActiveSelf());
  EXPECT_TRUE(avatar->IsActiveSelf());

  state->SetVisibleStatusUIByOptimize(false);
  EXPECT_FALSE(label->IsActiveSelf());
  EXPECT_TRUE(avatar->IsActiveSelf()) << "label and avatar are switched apart";
}

TEST_F(OnlinePlayerTest, ValueRecordsOfThePlayerChangeItsUserDataAndOthersChangeNothing) {
  Enter(0);
  const IReaderUserData& data = *rin->UserData();
  std::vector<std::pair<int32_t, int32_t>> hpSeen;
  // The maximum is read at the moment the hit points are announced. Were the hit points set first,
  // the pair would hold 40 with the old maximum, and the check below would fail.
  data.OnUpdateHP().Subscribe([&](int32_t hp) { hpSeen.emplace_back(hp, data.MaxHP()); }).AddTo(subs);

  SyncChangeHPData hp;
  hp.hp = 40;
  hp.maxHP = 120;
  area->Receive(kRin, WSDataType::Change_HP, hp);
  EXPECT_EQ(hpSeen.back(), (std::pair<int32_t, int32_t>{40, 120})) << "the maximum is set before the hit points";
  area->Receive(kRin, WSDataType::Change_IsBoss, SyncChangeIsBossData{true});
  area->Receive(kRin, WSDataType::Change_Score, SyncChangeScoreData{77});
  area->Receive(kRin, WSDataType::Change_TeamId, SyncChangeTeamIdData{"red"});
  area->Receive(kRin, WSDataType::Change_WeakPointDamageMultiplier, SyncChangeWeakPointDamageMultiplierData{2.5f});
  area->Receive(kRin, WSDataType::Change_CharacterCubeInfo, SyncChangeCharacterCubeInfoData{"{\"data\":[]}"});
  EXPECT_TRUE(data.IsBoss());
  EXPECT_EQ(data.Score(), 77);
  EXPECT_EQ(data.TeamId(), std::optional<std::string>("red"));
  EXPECT_FLOAT_EQ(data.WeakPointDamageMultiplier(), 2.5f);
  EXPECT_EQ(data.CharacterCubeInfo(), std::optional<std::string>("{\"data\":[]}"));

  // Another sender's records, a forged envelope and unreadable numbers change nothing.
  area->Receive(kKen, WSDataType::Change_Score, SyncChangeScoreData{1});
  // Sent by Ken but claiming uid 7. It must count for nobody: Rin's score stays 77, and Ken's
  // stays at 1 from the record before and does not become 2.
  area->Receive(kKen, WSDataType::Change_Score, SyncChangeScoreData{2}, /*claimed=*/kRin);
  // Given as raw text, because the typed records could not carry all of these values: NaN is not
  // JSON, 1e400 is beyond a double, 99999999999 is beyond a 32-bit integer, and the last one has a
  // word where a number belongs.
  for (const char* bad : {R"({"ua":112,"uid":7,"time":1,"data":{"weakPointDamageMultiplier":NaN}})",
                          R"({"ua":112,"uid":7,"time":1,"data":{"weakPointDamageMultiplier":1e400}})",
                          R"({"ua":111,"uid":7,"time":1,"data":{"score":99999999999}})",
                          R"({"ua":55,"uid":7,"time":1,"data":{"hp":"lots"}})"}) {
    area->DeliverText(kRin, bad);
  }
  RunFrames(1);
  // The values set earlier in the test are the reference here, so a bad record that reset a field
  // to its default would show as well.
  EXPECT_EQ(data.Score(), 77);
  EXPECT_FLOAT_EQ(data.WeakPointDamageMultiplier(), 2.5f);
  EXPECT_EQ(data.HP(), 40);
  EXPECT_EQ(area->users->Find(kKen)->UserData()->Score(), 1) << "Ken's own record is Ken's";
}

TEST_F(OnlinePlayerTest, EachPlayerHasItsOwnScopeOverTheAreasReceivers) {
  Enter(0);
  OnlinePlayer* ken = area->users->Find(kKen);
  auto* rinScope = rin->GetComponent<engine::LifetimeScope>();
  auto* kenScope = ken->GetComponent<engine::LifetimeScope>();
  ASSERT_TRUE(rinScope && kenScope);
  EXPECT_EQ(rinScope->Resolve<IReaderUserData>(), rin->UserData().get());
  EXPECT_EQ(rinScope->Resolve<IOnlinePlayer>(), rin);
  EXPECT_EQ(rinScope->Resolve<IMotionApplier>(), rin->GetComponent<OnlinePlayerAnimation>());
  // The action objects belong to one player each, while the receiver resolved on the next line is
  // the same object for both scopes.
  EXPECT_NE(rinScope->Resolve<AttackAction>(), kenScope->Resolve<AttackAction>());
  EXPECT_EQ(rinScope->Resolve<WSClientOnlinePlayerReceiver>(), kenScope->Resolve<WSClientOnlinePlayerReceiver>());
  // Its parts are disposed with it: a value record after it left changes nothing.
  auto data = rin->UserData();
  // The user data was fetched before this call and is held by its own pointer, so it can still be
  // read once the player has left. No score was ever set, so a 5 below would mean that the score
  // part was still subscribed.
  area->users->Leave(kRin);
  RunFrames(1);
  area->Receive(kRin, WSDataType::Change_Score, SyncChangeScoreData{5});
  EXPECT_EQ(data->Score(), 0);
}

TEST_F(OnlinePlayerTest, InfoAndCustomizeRecordsDressTheAvatarInOrderUntilABadEntry) {
  Enter(0);
  // In place of the template's own dressing.
  engine::DestroyNow(rin->object().GetComponent<OnlinePlayerAvatar>());
  // The cube part searches below the player for an IOnlinePlayerAvatar at each Info record. With
  // the template's own component already destroyed, that search finds the recorder.
  auto* avatar = rin->object().AddComponent<RecordingAvatar>();
  std::vector<std::string> infos;
  rin->Action()->OnReceiveInfoObservable().Subscribe([&](const SyncPlayerInfoData& i) { infos.push_back(i.username); }).AddTo(subs);
  auto item = [](std::string address, ItemDataChangeInfoType type) {
    SyncPlayerCustomizeData entry;
    entry.address = std::move(address);
    entry.itemData = std::make_shared<ItemEquipData>();
    entry.itemData->address = entry.address;
    // Two settings make a bone or transform change come out as two calls, with index 0 and index
    // 1.
    entry.itemData->equipSettings.resize(2);
    entry.itemDataChangeInfoType = type;
    return entry;
  };
  SyncPlayerInfoData info = testing::Info(kRin, "Rin", "");
  info.avatarSize = 1.5f;
  info.characterCubeInfo = R"({"data":[[1,0,0,0,0,0,0,1,1,1,1,1,1,1]]})";
  // The address has four parts split by "::", and the third picks the handling: Skin leads to a
  // skin request, Item to equipping. The last two entries share an address and differ in the kind
  // of change.
  info.items = {item("common::skin::Skin::a", ItemDataChangeInfoType::Equip),
                item("x::y", ItemDataChangeInfoType::Equip),  // not four parts: skipped
                item("common::item::Item::hat", ItemDataChangeInfoType::Equip),
                item("common::item::Item::hat", ItemDataChangeInfoType::ChangeBone)};
  area->Receive(kRin, WSDataType::Info, info);
  // Entries are carried out in list order, then the size is applied, and the cubes come last.
  EXPECT_EQ(avatar->calls, (std::vector<std::string>{"skin common::skin::Skin::a", "equip common::item::Item::hat",
                                                     "bone common::item::Item::hat 0", "bone common::item::Item::hat 1",
                                                     "scale 15", "cubes 1"}));
  EXPECT_EQ(infos, (std::vector<std::string>{"Rin"}));

  // An entry naming no avatar type ends the record: no scale, no event, no cubes.
  avatar->calls.clear();
  // The unequip before the bad entry is carried out and not taken back, while the cap after it is
  // never reached.
  info.items = {item("common::item::Item::hat", ItemDataChangeInfoType::Unequip), item("a::b::Nope::c", ItemDataChangeInfoType::Equip),
                item("common::item::Item::cap", ItemDataChangeInfoType::Equip)};
  area->Receive(kRin, WSDataType::Info, info);
  EXPECT_EQ(avatar->calls, (std::vector<std::string>{"remove common::item::Item::hat"}));
  // Still the one event of the first record. The cube part listens to that event, which is why the
  // cubes stay away together with it.
  EXPECT_EQ(infos.size(), 1u);

  // A Customize record alone; one of another sender is not this player's.
  avatar->calls.clear();
  area->Receive(kRin, WSDataType::Customize, item("common::item::Item::cap", ItemDataChangeInfoType::ChangeTransform));
  area->Receive(kKen, WSDataType::Customize, item("common::item::Item::cap", ItemDataChangeInfoType::Equip));
  // The cap of the other sender would have shown up here as an "equip" call.
  EXPECT_EQ(avatar->calls, (std::vector<std::string>{"transform common::item::Item::cap 0", "transform common::item::Item::cap 1"}));

  // A cube text that does not read is dropped.
  avatar->calls.clear();
  // Without items, the scale and the cubes are the only calls a record can still cause, which the
  // checks from here on rely on.
  info.items.clear();
  info.characterCubeInfo = "{not json";
  area->Receive(kRin, WSDataType::Info, info);
  EXPECT_EQ(avatar->calls, (std::vector<std::string>{"scale 15"}));

  // The text the standing cubes came from builds nothing again; once they are gone (a
  // new skin took them), or for a new text, the cubes are built.
  const std::string built = R"({"data":[[1,0,0,0,0,0,0,1,1,1,1,1,1,1]]})";
  const std::string other = R"({"data":[[2,0,0,0,0,0,0,1,1,1,1,1,1,1]]})";
  // One Info record: its cube text, what WearsCubes answers when it arrives, and whether the cubes
  // must be requested.
  struct Step {
    std::string text;
    bool standing;
    bool builds;
  };
  // The steps depend on each other, as only the last built text is remembered. The first one skips
  // because the opening record of this test built that text, and the unreadable text in between
  // did not replace it. The last one builds again because the other text has taken its place.
  for (const Step& step : {Step{built, true, false}, Step{built, false, true}, Step{other, true, true},
                           Step{other, true, false}, Step{built, true, true}}) {
    avatar->calls.clear();
    avatar->wearsCubes = step.standing;
    info.characterCubeInfo = step.text;
    area->Receive(kRin, WSDataType::Info, info);
    // The scale is noted for every record, so the list is never empty here, and its last entry is
    // "scale 15" when no cubes were requested.
    EXPECT_EQ(avatar->calls.back() == "cubes 1", step.builds) << step.text << " standing " << step.standing;
  }

  // A text past what a worn character needs is refused unread: the standing cubes stay.
  std::string oversized = R"({"data":[)";
  while (oversized.size() <= OnlinePlayerCube::kMaxCubeTextBytes) oversized += "[1,0,0,0,0,0,0,1,1,1,1,1,1,1],";
  // The closing voxel has no trailing comma, so the text is valid JSON and its length is the only
  // ground for refusing it.
  oversized += "[1,0,0,0,0,0,0,1,1,1,1,1,1,1]]}";
  avatar->calls.clear();
  // With no cubes standing, the shortcut for a repeated text cannot be the reason why the cubes
  // request is missing.
  avatar->wearsCubes = false;
  info.characterCubeInfo = oversized;
  area->Receive(kRin, WSDataType::Info, info);
  EXPECT_EQ(avatar->calls, (std::vector<std::string>{"scale 15"}));
}

TEST_F(OnlinePlayerTest, ProfileVoiceAndTwitterRecordsOfThePlayer) {
  Enter(0);
  // The record holds the name to be replaced and then the new one. It applies only while the first
  // equals the current name, so after this one "Rin" no longer fits and the next record is
  // ignored.
  area->Receive(kRin, WSDataType::Profile, SyncPlayerProfileData{"Rin", "Rina"});
  area->Receive(kRin, WSDataType::Profile, SyncPlayerProfileData{"Rin", "Rinko"});  // no longer matches
  EXPECT_EQ(rin->UserData()->Username(), "Rina");
  // This kind carries a bare number as text. The word in the next record is no number, so the
  // state stays at 2.
  area->Receive(kRin, WSDataType::VoiceState, std::string("2"));
  area->Receive(kRin, WSDataType::VoiceState, std::string("loud"));
  EXPECT_EQ(rin->UserData()->VoiceState(), 2);
  area->Receive(kRin, WSDataType::TwitterProfile, SyncTwitterProfileData{"rin_t", "", ""});
  EXPECT_EQ(rin->UserData()->TwitterId(), "rin_t");
}

TEST_F(OnlinePlayerTest, StatusRecordsSwitchThePoisonAndFireEffects) {
  Enter(0);
  auto* status = rin->GetComponent<OnlinePlayerStatusManager>();
  area->Receive(kRin, WSDataType::Change_Status, SyncPlayerStatusData(PlayerStatusType::Fire, true));
  // This record and the next say active, so accepting either by mistake would turn an effect on:
  // None must match no effect, and Ken's poison must not reach Rin.
  area->Receive(kRin, WSDataType::Change_Status, SyncPlayerStatusData(PlayerStatusType::None, true));
  area->Receive(kKen, WSDataType::Change_Status, SyncPlayerStatusData(PlayerStatusType::Poison, true));
  EXPECT_TRUE(status->IsFire());
  EXPECT_FALSE(status->IsPoison());
  EXPECT_TRUE(Child(OnlinePlayerStatusManager::kFireEffectName)->IsActiveSelf());
  auto* fire = Child(OnlinePlayerStatusManager::kFireEffectName)->GetComponent<engine::ParticleRenderer>();
  ASSERT_NE(fire, nullptr);
  EXPECT_TRUE(fire->isPlaying());
  // Off stops the emitting; the particles already out play to their end.
  area->Receive(kRin, WSDataType::Change_Status, SyncPlayerStatusData(PlayerStatusType::Fire, false));
  EXPECT_FALSE(status->IsFire());
  EXPECT_TRUE(Child(OnlinePlayerStatusManager::kFireEffectName)->IsActiveSelf());
  EXPECT_FALSE(fire->isPlaying());
  // Together with the two checks above, this tells a stopped emission from a switched-off object:
  // the object is active, nothing new is emitted, and particles are still out.
  EXPECT_TRUE(fire->IsAlive());
}

// The animator is cached against the avatar's subtree: after each change of it the player
// gives what a fresh search below it finds.
TEST_F(OnlinePlayerTest, TheAnimatorFollowsEveryChangeOfTheAvatarBelowThePlayer) {
  Enter(0);
  OnlinePlayerState* state = rin->State();
  engine::SceneObject& root = state->Root().object();
  // The uncached search that serves as the reference throughout the test.
  auto fresh = [&] { return root.GetComponentInChildren<engine::Animator>(true); };
  engine::Animator* first = state->Animator();
  ASSERT_EQ(first, fresh());

  // A skin change: the new model comes in before the old animator goes at the frame's end.
  auto* skin = engine::SceneObject::Create("Skin", &state->Pivot().object());
  engine::Animator* second = engine::SceneObject::Create("Model", skin)->AddComponent<engine::Animator>();
  // Destroy waits for the end of the frame, so both animators exist at the next check and the
  // player must still agree with the search. After RunFrames only the second one is left.
  engine::Destroy(first);
  EXPECT_EQ(state->Animator(), fresh());
  RunFrames(1);
  EXPECT_EQ(state->Animator(), second);
  EXPECT_EQ(fresh(), second);

  struct Step {
    const char* what;
    std::function<void()> change;
  };
  engine::SceneObject* outside = engine::SceneObject::Create("Elsewhere");
  engine::Animator* third = nullptr;
  engine::SceneObject* other = nullptr;
  // The steps run in order and build on one another. The lambdas capture by reference because
  // third and other are still null when this table is made and are filled in by earlier steps.
  const Step steps[] = {
      {"the animator is removed", [&] { engine::DestroyNow(second); }},
      {"an object with an animator is moved in", [&] {
         third = engine::SceneObject::Create("Carried", outside)->AddComponent<engine::Animator>();
         third->transform().SetParent(&state->Pivot(), false);
       }},
      {"it is moved out again", [&] { third->transform().SetParent(&outside->transform(), false); }},
      {"a model is instantiated below", [&] { engine::Instantiate(&third->object(), skin); }},
      {"another model with an animator comes last", [&] {
         // The later step that puts this object first only reorders siblings. A cache that watched
         // for objects added or removed would miss that.
         other = engine::SceneObject::Create("Other", &state->Pivot().object());
         other->AddComponent<engine::Animator>();
       }},
      {"it is put first", [&] { other->transform().SetSiblingIndex(0); }},
      {"the skin is destroyed", [&] { engine::DestroyNow(skin); }},
  };
  for (const Step& step : steps) {
    step.change();
    EXPECT_EQ(state->Animator(), fresh()) << step.what;
    // The first question may renew the cache, so the second checks what the cache then holds.
    EXPECT_EQ(state->Animator(), fresh()) << step.what << ", asked again";
  }
  // By now the first two animators are destroyed, the third is outside, and the instantiated copy
  // went with the skin, so this is the one left.
  EXPECT_EQ(state->Animator(), other->GetComponent<engine::Animator>());
  // It was created with no parent, so it does not go away with the player.
  engine::DestroyNow(outside);
}

TEST_F(OnlinePlayerTest, AnimationRecordsWaitForThePlayerDelayThenSwitchTheControllerAndSetParameters) {
  Enter(300);
  ASSERT_EQ(rin->State()->DelaySyncMilliSec(), 300);
  auto* animation = rin->GetComponent<OnlinePlayerAnimation>();
  auto attackCtl = testing::RemotePlayerController("Attack");
  auto deadCtl = testing::RemotePlayerController("Dead");
  auto knockCtl = testing::RemotePlayerController("KnockBack");
  // The order is movement, attack, death, sit, knock-back. The sit controller is left null on
  // purpose for the last case of this test.
  animation->SetRuntimeAnimatorControllers(area->movement->normalMovementController, attackCtl, deadCtl, nullptr, knockCtl);
  std::vector<RemoteKnockEvent> knocks;
  ServiceLocator::Get<RemoteActionEvents>()->OnKnockAsObservable().Subscribe([&](const RemoteKnockEvent& e) {
    knocks.push_back(e);
  }).AddTo(subs);
  std::vector<int32_t> deaths;
  engine::Broker::Receive<DeadMessage>().Subscribe([&](const DeadMessage& m) { deaths.push_back(m.UserId); }).AddTo(subs);

  AttackData attack;
  attack.attackType = AttackType::RirozazBluntAttack1;
  attack.continuousAttackPhase = 2;
  attack.dataId = 5;
  attack.characterRotation = engine::Quaternion::Euler(0, 90, 0);
  Animation(PlayerAnimationType::Attack, attack, area->NowMs());
  // 200 ms of the 300 ms delay have passed here, so nothing may have changed yet. The next step
  // brings it to 350 ms, past the delay.
  AdvanceSeconds(0.2);
  EXPECT_EQ(Animator()->controller(), area->movement->normalMovementController) << "still waiting";
  AdvanceSeconds(0.15);
  EXPECT_EQ(Animator()->controller(), attackCtl);
  EXPECT_FLOAT_EQ(Animator()->GetFloat("AttackID"), static_cast<float>(AttackType::RirozazBluntAttack1));
  EXPECT_FLOAT_EQ(Animator()->GetFloat("ContinuousAttackPhase"), 2.f);
  // The rotation in the payload turns the player itself, not just the animation.
  EXPECT_NEAR(rin->transform().eulerDegrees().y, 90.f, 0.1f);
  ASSERT_EQ(knocks.size(), 1u);
  EXPECT_EQ(knocks[0].state, rin->State());

  // The same attack again plays nothing; a record dated 10 s back does not wait.
  Animation(PlayerAnimationType::Attack, attack, AnimationRecordTms(area->NowMs()));
  RunFrames(1);
  EXPECT_EQ(knocks.size(), 1u);

  // A death cancels the running attack's token before its own effect, and is announced.
  DeadData dead;
  dead.dataId = 9;
  dead.deathType = DeathType::Dozeroz;
  Animation(PlayerAnimationType::Dead, dead, AnimationRecordTms(area->NowMs()));
  RunFrames(1);
  // The token was handed out with the knock event of the attack, so whoever listens to that event
  // learns here that the attack is over.
  EXPECT_TRUE(knocks[0].token.IsCancellationRequested());
  EXPECT_EQ(Animator()->controller(), deadCtl);
  // The message carries the user id and not the uid. The test's Info records give uid 7 the user
  // id 70.
  EXPECT_EQ(deaths, (std::vector<int32_t>{static_cast<int32_t>(kRin) * 10}));

  // A first knock-back of id 0 is taken for a repeat; id 3 blows the player away.
  KnockBackData knock;
  knock.isFront = true;
  Animation(PlayerAnimationType::KnockBack, knock, AnimationRecordTms(area->NowMs()));
  RunFrames(1);
  // The record said true, so the 0 shows that none of its parameters were applied.
  EXPECT_FLOAT_EQ(Animator()->GetFloat("IsFront"), 0.f);
  knock.dataId = 3;
  Animation(PlayerAnimationType::KnockBack, knock, AnimationRecordTms(area->NowMs()));
  RunFrames(1);
  EXPECT_EQ(Animator()->controller(), knockCtl);
  EXPECT_FLOAT_EQ(Animator()->GetFloat("IsFront"), 1.f);

  // A sit record without a sit controller keeps the controller the animator has.
  Animation(PlayerAnimationType::SitInChair, EmoteData{}, AnimationRecordTms(area->NowMs()));
  RunFrames(1);
  EXPECT_EQ(Animator()->controller(), knockCtl);
  // The type is remembered even though no controller was installed for it.
  EXPECT_EQ(animation->PrevType(), PlayerAnimationType::SitInChair);
}

TEST_F(OnlinePlayerTest, EmotesPlayOncePerCounterAndAnyOtherKindCancelsThem) {
  Enter(300);
  auto* animation = rin->GetComponent<OnlinePlayerAnimation>();
  std::vector<std::string> played;
  animation->Emotes()->OnPlayEmoteAsObservable().Subscribe([&](const EmoteAction::EmoteRequest& r) {
    played.push_back(r.id);
  }).AddTo(subs);

  // The emote of an Info record waits for about the player delay from its sending.
  SyncPlayerInfoData info = testing::Info(kRin, "Rin", "");
  // The last value of EmoteData is the counter, 4 here. The record is dated now, so with a delay
  // of 300 ms the emote is still pending after 200 ms and has played after 350 ms.
  info.animation = SyncPlayerAnimationData(PlayerAnimationType::Emote, area->NowMs(),
                                           engine::RecordJson::ToJson(EmoteData{"wave", "Wave", 4}));
  area->Receive(kRin, WSDataType::Info, info);
  AdvanceSeconds(0.2);
  EXPECT_TRUE(played.empty());
  AdvanceSeconds(0.15);
  EXPECT_EQ(played, (std::vector<std::string>{"wave"}));
  // The same emote from its Animation record plays no second time.
  Animation(PlayerAnimationType::Emote, EmoteData{"wave", "Wave", 4}, AnimationRecordTms(area->NowMs()));
  RunFrames(1);
  EXPECT_EQ(played.size(), 1u);
  EXPECT_EQ(animation->Emotes()->CurrentEmoteId(), "wave");

  // A stop advances the counter without playing.
  Animation(PlayerAnimationType::Emote, EmoteData{"", "", 5}, AnimationRecordTms(area->NowMs()));
  // The stop has used up counter 5, so this emote with the same 5 counts as old. The same emote
  // with 6 further down is played.
  Animation(PlayerAnimationType::Emote, EmoteData{"bow", "Bow", 5}, AnimationRecordTms(area->NowMs()));
  RunFrames(1);
  EXPECT_EQ(played.size(), 1u);
  EXPECT_EQ(animation->Emotes()->CurrentEmoteId(), "");

  Animation(PlayerAnimationType::Emote, EmoteData{"bow", "Bow", 6}, AnimationRecordTms(area->NowMs()));
  RunFrames(1);
  EXPECT_EQ(animation->Emotes()->CurrentEmoteId(), "bow");
  Animation(PlayerAnimationType::NormalMovement, EmoteData{}, AnimationRecordTms(area->NowMs()));
  RunFrames(1);
  EXPECT_EQ(animation->Emotes()->CurrentEmoteId(), "") << "leaving the emote cancels it";
  EXPECT_EQ(Animator()->controller(), area->movement->normalMovementController);
}

TEST_F(OnlinePlayerTest, ANewMotionSetWhileSeatedRestartsTheSitLoopSixFramesLater) {
  Enter(0);
  auto* animation = rin->GetComponent<OnlinePlayerAnimation>();
  auto walk = area->movement->normalMovementController;
  // Only walking and sitting get a controller, since no other kind is replayed in this test.
  animation->SetRuntimeAnimatorControllers(walk, nullptr, nullptr, testing::RemotePlayerController("Sit"), nullptr);
  Animation(PlayerAnimationType::SitInChair, EmoteData{}, AnimationRecordTms(area->NowMs()));
  RunFrames(1);
  auto itemSit = testing::RemotePlayerController("ItemSit");
  animation->SetRuntimeAnimatorControllers(walk, nullptr, nullptr, itemSit, nullptr);
  EXPECT_EQ(Animator()->controller(), itemSit) << "installed at once";
  // The checks after five and after seven frames enclose the sixth: at five the new controller is
  // still in its Idle state, at seven the sit loop runs.
  RunFrames(5);
  EXPECT_EQ(Animator()->GetCurrentAnimatorStateInfo(0).name, "Idle");
  RunFrames(2);
  EXPECT_EQ(Animator()->GetCurrentAnimatorStateInfo(0).name, "SitLoops");
}

TEST_F(OnlinePlayerTest, KunaiThrowsAreAnnouncedOncePerId) {
  Enter(0);
  std::vector<bool> throws;
  ServiceLocator::Get<RemoteActionEvents>()->OnThrowKunaiAsObservable().Subscribe([&](const RemoteThrowKunaiEvent& e) {
    throws.push_back(e.isPowerUp);
  }).AddTo(subs);
  Animation(PlayerAnimationType::ThrowKunai, ThrowKunaiData{"k1", true}, area->NowMs());
  Animation(PlayerAnimationType::ThrowKunai, ThrowKunaiData{"k1", true}, area->NowMs());
  Animation(PlayerAnimationType::ThrowKunai, ThrowKunaiData{"k2", false}, area->NowMs());
  RunFrames(1);
  // The flags differ between the two ids, so this result also shows which record was dropped:
  // losing k2 and not the repeated k1 would give true twice.
  EXPECT_EQ(throws, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace hv
