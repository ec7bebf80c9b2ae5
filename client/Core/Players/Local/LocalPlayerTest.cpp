// The local player and its senders against a fake room channel: what each sends, and
// when, on the engine clock.
#include "Base/TemplateLifetimeScope.h"
#include "AV/SoundEffectServiceFake.h"
#include "AV/VibrationServiceFake.h"
#include "Base/ServiceLocatorTestScope.h"
#include "Core/Players/PlayerBindings.h"
#include "Core/Records/Player/PlayerRecordReader.h"
#include "Core/Records/Socket/RecordText.h"
#include "Core/World/Gimmick/FieldItem/GetItemHandler.h"
#include "Core/Players/Avatar/AvatarRepository.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/World/Area/IAreaScenePreProcesses.h"
#include "Core/Players/Character/CharacterStateController.h"
#include "Core/Players/Character/SitInChair.h"
#include "Core/Players/Player/EmoteController.h"
#include "Core/Players/Local/LocalPlayer.h"
#include "Core/Players/Local/LocalPlayerAnimationSender.h"
#include "Core/Players/Local/LocalPlayerEventSenders.h"
#include "Core/Players/Local/LocalPlayerInfoSender.h"
#include "Core/Players/Local/LocalPlayerJumpSender.h"
#include "Core/Players/Local/LocalPlayerMoveSender.h"
#include "Core/Services/User/AreaInformationService.h"
#include "Core/Room/Socket/RoomChannelTestSupport.h"
#include "Core/Room/Socket/WSClientReceiver.h"
#include "Core/Room/Socket/WSClientSender.h"
#include "Core/Room/Socket/RoomPartsTestSupport.h"
#include "Localize/StandInLocalizationService.h"

#include "engine/Core/Testing.h"
#include "engine/Physics/Collider.h"
#include "engine/Reactive/Subject.h"
#include "engine/Scene/SceneObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace hv {
namespace {

using engine::Quaternion;
using engine::RecordJson;
using engine::Vector3;
using hv::testing::FakeRoomChannel;

constexpr uint32_t kOwnUid = 42;
// Stamps in these tests stay at this value while engine time runs, so timers fire yet two equal
// records have equal text.
constexpr int64_t kNow = 1700000000000;

// Plays the area change: it keeps the callbacks until a test runs them with RunAll, which empties
// the queue so that none runs twice.
struct FakePreProcesses final : IAreaScenePreProcesses {
  std::vector<std::function<engine::Task<void>()>> queued;
  void AddPreProcess(std::function<engine::Task<void>()> p) override { queued.push_back(std::move(p)); }
  void RunAll() {
    for (auto& p : queued) {
      auto t = p();
      // RunAll does not pump the loop, so a callback must finish in the call itself, as
      // StopAtAreaChange does by never awaiting.
      EXPECT_TRUE(t.IsCompleted());
    }
    queued.clear();
  }
};

// The customisation's part the senders read: a pivot and the last scale asked for.
class FakeAvatar : public engine::Behaviour, public ILocalPlayerAvatar {
 public:
  engine::Transform* PlayerPivotTransform() const override { return pivot.Get(); }
  void UpdateScale(float size) override { scales.push_back(size); }
  engine::Ref<engine::Transform> pivot;
  std::vector<float> scales;
};

// A state of the character for the controller to switch to.
class TestAttack : public CharacterState, public IAttackStateData {
  HV_CHARACTER_STATE(TestAttack)

 public:
  // Public so that a test can set it and then look for the same data inside the Attack record.
  AttackData attack;
  void UpdateBehaviour(float) override {}
  AttackData CurrentAttackData() const override { return attack; }

 protected:
  void OnCreate() override {
    CharacterState::OnCreate();
    // Set after the base's OnCreate, so that nothing the base assigns there can replace it.
    stateType_ = StateType::Attack;
  }
};

// A state that does nothing but carry its type. Types other than NormalMovement share the name
// Other, so Dancing goes by that name.
template <StateType Type>
class PlainState : public CharacterState {
 public:
  static constexpr std::string_view kStateName = Type == StateType::NormalMovement ? "Walk" : "Other";
  std::string_view StateName() const override { return kStateName; }
  void UpdateBehaviour(float) override {}

 protected:
  void OnCreate() override {
    CharacterState::OnCreate();
    stateType_ = Type;
  }
};
using Walk = PlainState<StateType::NormalMovement>;
using Dancing = PlainState<StateType::Dancing>;

// Puts the real sender and receiver between the player's components and a fake channel. A test
// adds the component it needs, makes a change, lets Tick pass so that the batch goes out, and
// reads the batch back with SentOf. The data object is shared with the sender, which lets tests
// look at what is cached for Info.
class LocalPlayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ServiceLocator::Add<IRoomChannel>(channel);
    ServiceLocator::Add<IAreaScenePreProcesses>(preProcesses);
    ServiceLocator::Add<IVibrationService>(vibration);
    StandInLocalizationService::Install();
    UserRepository::Init();
    user()->SetUID(kOwnUid);
    proto::WorldInfoResponse world;
    world.mutable_systeminfo();
    world.mutable_info()->set_worldid("novim-skyland");
    world.mutable_socket()->set_ws("ws://127.0.0.1/ws");
    world.mutable_socket()->set_room("novim-skyland_3");
    // Sends are batched at this interval, so it must match the 0.1 s that Tick advances.
    world.mutable_socket()->set_sendintervalmsec(100);
    AreaInformationService::ApplyWorldInfoResponse(std::make_shared<const proto::WorldInfoResponse>(world));
    user()->SetCurrentAddress(std::make_shared<Address>("novim-skyland", ""));
    data = std::make_shared<WSClientData>();
    sender = std::make_shared<WSClientSender>(data, hv::testing::SenderCollaborators());
    receiver = std::make_shared<WSClientReceiver>(engine::FrameLoop::Current().GetPostTarget(),
        hv::testing::ReceiverCollaborators());

    // A floor, and the player standing on it with its pivot below the actor.
    auto* floor = engine::SceneObject::Create("Floor");
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<engine::BoxCollider>()->SetSize({100, 1, 100});
    player = engine::SceneObject::Create("LocalPlayer");
    player->transform().SetPosition({0, 0.02f, 0});
    actor = player->AddComponent<engine::CharacterActor>();
    avatar = player->AddComponent<FakeAvatar>();
    pivot = engine::SceneObject::Create("Pivot", player);
    avatar->pivot = engine::Ref<engine::Transform>(&pivot->transform());
    emotes = player->AddComponent<EmoteController>();
    emotes->Construct(ServiceLocator::Get<UserRepositorySlot>(), DeferredAppService<EmoteResourceService>{});
    engine::testing::RunFrames(1);
  }
  // The player goes first, since its components hold raw pointers to the receiver and sender and
  // may still send while being destroyed, as LocalPlayer does. A test that destroys the player
  // itself must set `player` to null.
  void TearDown() override {
    engine::DestroyNow(player);
    receiver.reset();
    sender.reset();
    data.reset();
  }

  std::shared_ptr<UserRepository> user() { return ServiceLocator::Get<UserRepositorySlot>()->current; }

  // Every record the channel was handed in batches, in order.
  std::vector<std::string> Sent() const {
    std::vector<std::string> all;
    // Frames with another action and text that is not a batch are left out, so records sent
    // outside a batch do not show up here.
    for (const auto& frame : channel->FramesOf("bmsg")) {
      std::vector<std::string> records;
      if (SplitRecordText(frame.data, records) == RecordTextKind::Batch) {
        all.insert(all.end(), records.begin(), records.end());
      }
    }
    return all;
  }
  // Filters Sent by the header's `ua` and keeps the order. Records still waiting for the next send
  // tick are not in it, hence the Tick before the checks.
  std::vector<std::string> SentOf(WSDataType kind) const {
    std::vector<std::string> out;
    for (const auto& r : Sent()) {
      auto header = ReadRecordHeader(r);
      if (header && header->ua == static_cast<int32_t>(kind)) out.push_back(r);
    }
    return out;
  }
  // The uid 42 is written out and must stay equal to kOwnUid. Tests compare whole strings, so key
  // order and number format count: a size of 2 is `2.0`.
  static std::string Envelope(WSDataType kind, const std::string& payloadJson) {
    return R"({"ua":)" + std::to_string(static_cast<int32_t>(kind)) + R"(,"uid":42,"time":)" + std::to_string(kNow) +
           R"(,"data":)" + payloadJson + "}";
  }
  // One send tick of the world (100 ms) in frames.
  static void Tick() { engine::testing::AdvanceSeconds(0.1); }

  LocalPlayer* AddLocalPlayer() {
    auto* local = player->AddComponent<LocalPlayer>();
    local->Construct(receiver.get(), avatar, sender.get(), actor, emotes, ServiceLocator::Get<AudioService>(),
                 ServiceLocator::Get<UserRepositorySlot>());
    return local;
  }

  // Declaration order matters: members are destroyed in reverse, so the subscriptions go first and
  // the loop outlives the service scope.
  engine::testing::TestLoop loop;
  hv::testing::ServiceLocatorTestScope services{BindPlayerServices};
  FakeRoomChannel* channel = new FakeRoomChannel();
  FakePreProcesses* preProcesses = new FakePreProcesses();
  VibrationServiceFake* vibration = new VibrationServiceFake();
  std::shared_ptr<WSClientData> data;
  std::shared_ptr<WSClientSender> sender;
  std::shared_ptr<WSClientReceiver> receiver;
  engine::SceneObject* player = nullptr;
  engine::SceneObject* pivot = nullptr;
  engine::CharacterActor* actor = nullptr;
  FakeAvatar* avatar = nullptr;
  EmoteController* emotes = nullptr;
  engine::CompositeDisposable subs;
};

/* COMMANDS TO THE OWN PLAYER */

TEST_F(LocalPlayerTest, CommandsActOnlyFromTheOperatorAndResizeTellsTheRoom) {
  AddLocalPlayer();
  emotes->SetIsMoving([] { return false; });
  std::vector<std::string> played;
  emotes->OnEmoteAsObservable().Subscribe([&](const EmoteEvent& e) { played.push_back(e.EmoteId); }).AddTo(subs);
  // Envelope writes the own uid 42 into these records, yet they are first delivered as coming from
  // 7, so the uid in the text gives no authority.
  const std::string resize = Envelope(WSDataType::ForceReSize, R"({"scale":2})");
  const std::string emote = Envelope(WSDataType::ForceEmote, R"({"emoteId":"emote-wave"})");
  const std::string performer = Envelope(WSDataType::Change_IsPerformer, R"({"isPerformer":true})");

  // A player (uid 7) sending the commands changes nothing.
  for (const std::string& record : {resize, emote, performer}) {
    channel->Deliver(record, 7);
  }
  // Nor does one that names the stamped sender as its own uid.
  channel->Deliver(R"({"ua":201,"uid":7,"time":1,"data":{"scale":3}})", 7);
  engine::testing::RunFrames(2);
  Tick();
  EXPECT_EQ(user()->UserData()->Size(), 1.f);
  EXPECT_FALSE(user()->UserData()->IsPerformer());
  EXPECT_TRUE(played.empty());
  EXPECT_EQ(actor->bodySize(), actor->defaultBodySize());
  EXPECT_TRUE(SentOf(WSDataType::Change_PlayerSize).empty());

  // The operator's frames are obeyed.
  for (const std::string& record : {resize, emote, performer}) {
    // The texts are the same as before; only the stamped sender and the operator flag differ, so
    // the difference in outcome comes from the frame.
    channel->Deliver(record, 1, 0, /*fromOperator=*/true);
  }
  engine::testing::RunFrames(2);
  Tick();
  EXPECT_EQ(user()->UserData()->Size(), 2.f);
  EXPECT_TRUE(user()->UserData()->IsPerformer());
  EXPECT_EQ(played, (std::vector<std::string>{"emote-wave"}));
  EXPECT_FLOAT_EQ(actor->bodySize().x, 1.0f);
  EXPECT_FLOAT_EQ(actor->bodySize().y, 3.8f);
  EXPECT_EQ(avatar->scales, (std::vector<float>{2.f}));
  // The list holds one record, so the refused commands sent nothing and one resize tells the room
  // once.
  EXPECT_EQ(SentOf(WSDataType::Change_PlayerSize), (std::vector<std::string>{Envelope(WSDataType::Change_PlayerSize, "2.0")}));
}

// Covers both ends of a resize: values that are refused and the reset when the player goes. 0, -1,
// NaN and infinity leave no record, so after 1.5 the count is 1.
TEST_F(LocalPlayerTest, ABadSizeChangesNothingAndLeavingTheAreaRestoresSizeOne) {
  auto* local = AddLocalPlayer();
  for (float bad : {0.f, -1.f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    local->ResizePlayer(bad);
  }
  local->ResizePlayer(1.5f);
  Tick();
  EXPECT_EQ(user()->UserData()->Size(), 1.5f);
  EXPECT_EQ(SentOf(WSDataType::Change_PlayerSize).size(), 1u);

  // Destruction sets the size back to 1 and sends it as the second record. The sender lives on in
  // the fixture, so the next Tick still delivers it.
  engine::DestroyNow(&local->object());
  player = nullptr;
  Tick();
  EXPECT_EQ(user()->UserData()->Size(), 1.f);
  const auto sizes = SentOf(WSDataType::Change_PlayerSize);
  ASSERT_EQ(sizes.size(), 2u);
  EXPECT_EQ(sizes[1], Envelope(WSDataType::Change_PlayerSize, "1.0"));
}

TEST_F(LocalPlayerTest, ASkinCommandFromAPlayerNeverReachesItsHandler) {
  int heard = 0;
  // Subscribes at the receiver itself, so a count of 0 shows that the record is dropped before the
  // handler runs, not ignored by it.
  receiver->Subscribe(WSDataType::Change_Avatar, [&](const WSSyncDataWithRawData&) { ++heard; }).AddTo(subs);
  const std::string change = Envelope(WSDataType::Change_Avatar, R"({"avatarId":"avatar-novim_base"})");
  channel->Deliver(change, 7);
  engine::testing::RunFrames(2);
  EXPECT_EQ(heard, 0);
  channel->Deliver(change, 1, 0, true);
  engine::testing::RunFrames(2);
  EXPECT_EQ(heard, 1);
}

/* INFO */

TEST_F(LocalPlayerTest, InfoGoesOutEveryThreeSecondsFromThreeSecondsAfterWiringUntilTheAreaChanges) {
  auto* info = player->AddComponent<LocalPlayerInfoSender>();
  info->Construct(sender.get(), ServiceLocator::TryGet<IAreaScenePreProcesses>());
  // From wiring, 2.9 s holds no Info, 3.1 s the one due at 3, and 6.1 s the one due at 6. The
  // extra 0.1 s leaves room for the send tick that carries it.
  engine::testing::AdvanceSeconds(2.9);
  EXPECT_TRUE(SentOf(WSDataType::Info).empty()) << "never at once";
  engine::testing::AdvanceSeconds(0.2);
  ASSERT_EQ(SentOf(WSDataType::Info).size(), 1u);
  auto header = ReadRecordHeader(SentOf(WSDataType::Info)[0]);
  EXPECT_EQ(header->uid, kOwnUid);
  engine::testing::AdvanceSeconds(3.0);
  EXPECT_EQ(SentOf(WSDataType::Info).size(), 2u);

  // While the channel is down the tick passes without a record.
  channel->alive = false;
  // Reaches 9.1 s, past the Info due at 9. That one is dropped, not saved up: the count is still 2
  // at the end of the test.
  engine::testing::AdvanceSeconds(3.0);
  channel->alive = true;
  EXPECT_EQ(SentOf(WSDataType::Info).size(), 2u);

  ASSERT_EQ(preProcesses->queued.size(), 1u);
  preProcesses->RunAll();
  EXPECT_FALSE(info->IsRunning());
  // Runs to 16.1 s, past the sends that would be due at 12 and 15 with a live timer.
  engine::testing::AdvanceSeconds(7.0);
  EXPECT_EQ(SentOf(WSDataType::Info).size(), 2u);
}

/* MOVE AND JUMP */

TEST_F(LocalPlayerTest, MoveIsSentOnlyForAChangeAndOnlyTheLatestOfATick) {
  auto* move = player->AddComponent<LocalPlayerMoveSender>();
  move->Construct(sender.get(), actor, avatar, ServiceLocator::Get<UserRepositorySlot>(),
                  DeferredAppService<IRoomChannel>{});
  engine::testing::RunFrames(1);
  Tick();
  ASSERT_EQ(SentOf(WSDataType::Move).size(), 1u) << "the first sample differs from the zero one";

  // Standing still for a tick: nothing.
  Tick();
  EXPECT_EQ(SentOf(WSDataType::Move).size(), 1u);

  // A turn too small to tell is not sent.
  pivot->transform().SetRotation(pivot->transform().rotation() * Quaternion::Euler(0.05f, 0, 0));
  // 0.05 degrees gives a dot of about 0.9999999, above the 0.999999 limit, so the sender treats
  // the turn as none.
  engine::testing::RunFrames(1);
  Tick();
  EXPECT_EQ(SentOf(WSDataType::Move).size(), 1u);

  // Three moves within one tick: one record holding the last.
  pivot->transform().SetPosition({1, 0, 0});
  // A frame of zero length runs OnUpdate, which samples the position, but does not bring the send
  // tick nearer. The later samples therefore replace the earlier ones before the Tick.
  engine::testing::RunFrames(1, 0.0);
  pivot->transform().SetPosition({2, 0, 0});
  engine::testing::RunFrames(1, 0.0);
  pivot->transform().SetPosition({0.25f, 1.75f, -0.25f});
  pivot->transform().SetRotation(Quaternion(0, 0.7071f, 0, 0.7071f));
  engine::testing::RunFrames(1, 0.0);
  Tick();
  auto moves = SentOf(WSDataType::Move);
  ASSERT_EQ(moves.size(), 2u);
  auto last = ReadMoveRecord(moves[1]);
  ASSERT_TRUE(last);
  // Tenths, with halves going to the even number: 0.25 gives 2.5 and then 2, 1.75 gives 17.5 and
  // then 18. The rotation's 0.7071 becomes 7.
  EXPECT_EQ(last->Position(), (std::vector<int32_t>{2, 18, -2}));
  EXPECT_EQ(last->Rotation(), (std::vector<int32_t>{0, 7, 0, 7}));
  EXPECT_EQ(last->WarpCount(), 0);
  EXPECT_EQ(last->Tms(), kNow);
  EXPECT_EQ(data->CacheLatestInfo().move, last->ToString()) << "the Info's move";

  // A change of velocity alone is a change; so is a new warp count in the record.
  user()->SetWarpCount(3);
  // The sender does not compare warp counts, so the 3 set above would send nothing by itself; this
  // velocity change brings a new sample that carries it.
  actor->SetVelocity({0, 0, 1});
  engine::testing::RunFrames(1, 0.0);
  Tick();
  moves = SentOf(WSDataType::Move);
  ASSERT_EQ(moves.size(), 3u);
  EXPECT_EQ(ReadMoveRecord(moves[2])->WarpCount(), 3);
}

TEST_F(LocalPlayerTest, JumpIsSentWhenTheFootingChanges) {
  auto* jump = player->AddComponent<LocalPlayerJumpSender>();
  jump->Construct(sender.get(), actor, DeferredAppService<IRoomChannel>{});
  engine::testing::RunFrames(3);
  ASSERT_TRUE(actor->isStable());
  Tick();
  EXPECT_EQ(SentOf(WSDataType::Jump),
            (std::vector<std::string>{Envelope(WSDataType::Jump, R"({"jump":false,"tms":1700000000000})")}))
      << "the first frame on stable ground sends false once";

  // A jump leaves the floor; the character lands again where it stood.
  actor->ForceNotGrounded(3);
  actor->SetVerticalVelocity(5);
  engine::testing::RunFrames(3);
  ASSERT_FALSE(actor->isStable());
  actor->SetVerticalVelocity(-5);
  // RunUntil stops as soon as the actor is stable, which may be after the sender's update of that
  // frame, so one more frame lets the sender see the landing.
  ASSERT_TRUE(engine::testing::RunUntil([&] { return actor->isStable(); }, 200));
  engine::testing::RunFrames(1);
  Tick();
  const auto jumps = SentOf(WSDataType::Jump);
  ASSERT_EQ(jumps.size(), 3u);
  EXPECT_EQ(jumps[1], Envelope(WSDataType::Jump, R"({"jump":true,"tms":1700000000000})"));
  EXPECT_EQ(jumps[2], jumps[0]);
}

/* ANIMATION AND EMOTE */

TEST_F(LocalPlayerTest, StateChangesSendTheirAnimationAndAnEmoteSendsExactlyOneRecord) {
  // The animation sender and the emote sender run together here, because an emote must not be told
  // twice. Five changes give four records, as Dancing sends none.
  auto* controller = player->AddComponent<CharacterStateController>();
  auto* walk = controller->AddState<Walk>();
  auto* attack = controller->AddState<TestAttack>();
  auto* sit = TemplateLifetimeScope::Inject(controller->AddState<SitInChair>());
  auto* dance = controller->AddState<Dancing>();
  // Set before the sender is wired: the records below begin with the attack, so the starting state
  // is not sent.
  controller->SetInitialState(walk);
  attack->attack.power = 7;
  auto* animation = player->AddComponent<LocalPlayerAnimationSender>();
  animation->Construct(sender.get(), controller, DeferredAppService<IRoomChannel>{});
  auto* emoteSender = player->AddComponent<LocalPlayerEmoteSender>();
  emoteSender->SetEmoteController(emotes);
  emoteSender->Construct(sender.get(), DeferredAppService<IRoomChannel>{});
  emotes->SetIsMoving([] { return false; });
  engine::testing::RunFrames(2);

  auto enter = [&](CharacterState* state) {
    controller->EnqueueTransition(state);
    engine::testing::RunFrames(2);
  };
  enter(attack);
  sit->SetCanSit(true, nullptr);
  enter(sit);
  enter(dance);  // sends nothing
  enter(walk);
  ASSERT_TRUE(emotes->Play("emote-wave", true));
  Tick();

  const auto records = SentOf(WSDataType::Animation);
  ASSERT_EQ(records.size(), 4u);
  // Animations are stamped 10 s back: 1700000000000 less 10000 gives the 1699999990000 in the
  // texts below.
  const int64_t tms = kNow - 10000;
  // The attack data is JSON inside a JSON string, so it is converted twice: first the data, then
  // the record around it.
  EXPECT_EQ(records[0], Envelope(WSDataType::Animation,
                                 RecordJson::ToJson(SyncPlayerAnimationData(PlayerAnimationType::Attack, tms,
                                                                            RecordJson::ToJson(attack->attack)))));
  EXPECT_EQ(records[1], Envelope(WSDataType::Animation, R"({"type":2,"tms":1699999990000,"data":""})"));
  EXPECT_EQ(records[2], Envelope(WSDataType::Animation, R"({"type":0,"tms":1699999990000,"data":""})"));
  EXPECT_EQ(records[3], Envelope(WSDataType::Animation,
                                 R"({"type":1,"tms":1699999990000,"data":"{\"id\":\"emote-wave\",\"name\":\"\",\"counter\":1}"})"));
  // The room channel keeps the last one for the Info record.
  EXPECT_EQ(data->CacheLatestInfo().animation.type, PlayerAnimationType::Emote);
}

// Asks RecordFor twice about the same state, with the same second argument. The two records must
// differ in `dataId`, so the id is made for each call and not kept with the state.
TEST_F(LocalPlayerTest, ADeathCarriesAFreshIdAndTheDeathType) {
  struct Dead : CharacterState, IDeadStateData {
    std::string_view StateName() const override { return "Dead"; }
    void UpdateBehaviour(float) override {}
    DeathType CurrentDeathType() const override { return DeathType::Rirozaz; }
    void OnCreate() override {
      CharacterState::OnCreate();
      stateType_ = StateType::Dead;
    }
  };
  auto* dead = player->AddComponent<Dead>();
  auto first = LocalPlayerAnimationSender::RecordFor(*dead, 1);
  auto second = LocalPlayerAnimationSender::RecordFor(*dead, 1);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->type, PlayerAnimationType::Dead);
  auto a = ReadPlayerPayload<DeadData>(first->data);
  auto b = ReadPlayerPayload<DeadData>(second->data);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(a->deathType, DeathType::Rirozaz);
  EXPECT_FALSE(a->isFront || a->isBlowAway);
  EXPECT_NE(a->dataId, b->dataId);
}

/* EVENT SENDERS */

TEST_F(LocalPlayerTest, CustomizeGachaAndWeakPointRecordsFollowTheirEvents) {
  // Follows three senders at once, each found by its own kind. The customize records come from
  // changes in the repository, the gacha record from a direct Send, and the weak point record from
  // wiring alone.
  auto* avatars = ServiceLocator::Get<AvatarRepository>();
  avatars->Init();
  auto* customize = player->AddComponent<LocalPlayerCustomizeSender>();
  customize->Construct(sender.get(), avatars);
  // Must be registered before the handler's Construct below looks it up.
  ServiceLocator::Add<ISoundEffectService>(new SoundEffectServiceFake());
  auto* handler = engine::SceneObject::Create("Items")->AddComponent<GetItemHandler>();
  handler->Construct(ServiceLocator::Get<FieldItemRepository>(), ServiceLocator::Get<ISoundEffectService>(),
                       ServiceLocator::Get<IVibrationService>(), ServiceLocator::Get<UserRepositorySlot>());
  auto* gacha = player->AddComponent<LocalPlayerGachaExecuteSender>();
  gacha->Construct(sender.get(), handler);
  auto* weakPoint = player->AddComponent<LocalPlayerWeakPointDamageMultiplierSender>();
  weakPoint->Construct(sender.get(), ServiceLocator::Get<UserRepositorySlot>());
  engine::testing::RunFrames(1);

  avatars->SetSkin("common::skin::Skin::avatar-novim_base");
  auto hat = std::make_shared<ItemEquipData>();
  hat->address = "common::item::Item::hat";
  avatars->SetItem(hat, 0);
  avatars->RemoveItem(hat->address, false);
  gacha->Send({1, 2, 3});
  Tick();

  const auto customizes = SentOf(WSDataType::Customize);
  // Three changes, three records in the order made: skin, equip, unequip. Nothing is merged within
  // the tick, as Move would be.
  ASSERT_EQ(customizes.size(), 3u);
  auto skin = ReadPlayerRecord<SyncPlayerCustomizeData>(customizes[0]);
  ASSERT_TRUE(skin);
  EXPECT_EQ(skin->address, "common::skin::Skin::avatar-novim_base");
  auto equip = ReadPlayerRecord<SyncPlayerCustomizeData>(customizes[1]);
  auto unequip = ReadPlayerRecord<SyncPlayerCustomizeData>(customizes[2]);
  ASSERT_TRUE(equip && unequip);
  EXPECT_EQ(equip->address, hat->address);
  EXPECT_EQ(equip->itemDataChangeInfoType, ItemDataChangeInfoType::Equip);
  EXPECT_EQ(unequip->itemDataChangeInfoType, ItemDataChangeInfoType::Unequip);
  EXPECT_EQ(SentOf(WSDataType::Gacha_Execute),
            (std::vector<std::string>{Envelope(WSDataType::Gacha_Execute, R"({"gachaBoxPosition":{"x":1.0,"y":2.0,"z":3.0}})")}));
  EXPECT_EQ(SentOf(WSDataType::Change_WeakPointDamageMultiplier),
            (std::vector<std::string>{Envelope(WSDataType::Change_WeakPointDamageMultiplier,
                                               R"({"weakPointDamageMultiplier":1.0})")}))
      << "the current value at start";
}

// The first `vib` fires and the second falls in its window. After 0.25 s, `sfx` opens a window
// without vibrating, which swallows the next `vib`. After another 0.25 s, `Other` opens none, or
// the last `vib` would be lost too. That leaves two vibrations out of four clip events marked
// `vib`.
TEST_F(LocalPlayerTest, StepsVibrateAtMostOncePerWindowAndOnlyForTheirMark) {
  auto* trigger = player->AddComponent<ObservableEmoteAnimationEventTrigger>();
  auto* steps = player->AddComponent<StepVibrator>();
  steps->SetTrigger(trigger, vibration);
  engine::testing::RunFrames(1);
  trigger->OnAnimationEvent({0.f, "DoClipEvent", "vib", 0, 0});
  trigger->OnAnimationEvent({0.f, "DoClipEvent", "vib", 0, 0});  // same window
  engine::testing::AdvanceSeconds(0.25);
  trigger->OnAnimationEvent({0.f, "DoClipEvent", "sfx", 0, 0});  // opens a window, no vibration
  trigger->OnAnimationEvent({0.f, "DoClipEvent", "vib", 0, 0});  // inside it
  engine::testing::AdvanceSeconds(0.25);
  trigger->OnAnimationEvent({0.f, "Other", "vib", 0, 0});        // not a clip event
  trigger->OnAnimationEvent({0.f, "DoClipEvent", "vib", 0, 0});
  EXPECT_EQ(vibration->Calls(), (std::vector<VibrationType>{VibrationType::Selection, VibrationType::Selection}));
}

// One fake is both the source of taps and the receiver of reports. Of the player, null and the
// label, only the label is the button set by SetButton, so one report results. It must be the very
// object the user slot holds, not a copy.
TEST_F(LocalPlayerTest, OnlyATapOnTheOwnButtonReportsTheLocalUser) {
  struct Taps : IPlayerStatusTapSource, IPlayerStatusTapReport {
    engine::Subject<engine::SceneObject*> taps;
    std::vector<std::shared_ptr<const IReaderUserData>> reported;
    engine::Observable<engine::SceneObject*> RaycastTargetSubject() const override { return taps.AsObservable(); }
    void OnClickedLocalPlayerStatusButton(std::shared_ptr<const IReaderUserData> u) override { reported.push_back(u); }
  } taps;
  auto* label = engine::SceneObject::Create("Label", player);
  auto* button = player->AddComponent<LocalPlayerStatusButton>();
  button->Construct(&taps, &taps, ServiceLocator::Get<UserRepositorySlot>());
  button->SetButton(label);
  engine::testing::RunFrames(1);
  taps.taps.OnNext(player);
  taps.taps.OnNext(nullptr);
  taps.taps.OnNext(label);
  ASSERT_EQ(taps.reported.size(), 1u);
  EXPECT_EQ(taps.reported[0], user()->UserData());
  // The subject outlives the button, so this shows that the subscription ends with the component:
  // a tap afterwards adds no report.
  engine::DestroyNow(player);
  player = nullptr;
  taps.taps.OnNext(label);
  EXPECT_EQ(taps.reported.size(), 1u);
}

}  // namespace
}  // namespace hv
