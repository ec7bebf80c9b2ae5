/*
 * Plays switch gimmicks against a fake room channel. Touches enter through the character trigger
 * hooks and peer records through the channel; results are read from SwitchGimmickManager and from
 * the records that left. The fixture joins a sender and a receiver to the switches, so a local
 * change goes out in a batch and a peer's record comes in through the receiver. Sending works in
 * intervals, so tests advance the loop before they look at what was sent.
 */
#include "Core/World/Gimmick/Switch/SwitchGimmick.h"

#include "Base/ServiceLocatorTestScope.h"
#include "Core/World/WorldBindings.h"
#include "Core/Records/Socket/RecordText.h"
#include "Core/World/Gimmick/Contracts/GimmickTestSupport.h"
#include "Core/World/Gimmick/Shared/SwitchGimmickManager.h"
#include "Core/World/Gimmick/Shared/TimerService.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/Services/User/AreaInformationService.h"
#include "Core/Room/Socket/RoomChannelTestSupport.h"
#include "Core/Room/Socket/WSClientReceiver.h"
#include "Core/Room/Socket/WSClientSender.h"
#include "Core/Room/Socket/RoomPartsTestSupport.h"
#include "Localize/StandInLocalizationService.h"

#include "engine/Core/Debug.h"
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
using hv::testing::FakeRoomChannel;

constexpr uint32_t kOwnUid = 42;
// Has to differ from kOwnUid, so that delivered records count as another user's.
constexpr uint32_t kPeerUid = 7;

class SwitchGimmickTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ServiceLocator::Add<IRoomChannel>(channel);
    StandInLocalizationService::Install();
    UserRepository::Init();
    UserRepository::GetInstance()->SetUID(kOwnUid);
    proto::WorldInfoResponse world;
    world.mutable_systeminfo();
    world.mutable_info()->set_worldid("novim-skyland");
    world.mutable_socket()->set_ws("ws://127.0.0.1/ws");
    world.mutable_socket()->set_room("novim-skyland_1");
    // At 100 ms per batch, the 0.3 s that tests wait before reading the sent records spans about
    // three intervals.
    world.mutable_socket()->set_sendintervalmsec(100);
    AreaInformationService::ApplyWorldInfoResponse(std::make_shared<const proto::WorldInfoResponse>(world));
    UserRepository::GetInstance()->SetCurrentAddress(std::make_shared<Address>("novim-skyland", ""));
    sender = std::make_shared<WSClientSender>(std::make_shared<WSClientData>(), hv::testing::SenderCollaborators());
    receiver = std::make_shared<WSClientReceiver>(engine::FrameLoop::Current().GetPostTarget(),
        hv::testing::ReceiverCollaborators());
  }
  void TearDown() override {
    sender->Dispose();
    receiver->Dispose();
  }

  // Applies the common settings, then `configure`, and only then Init. Values that Init builds
  // from, such as the depth of a push button, therefore belong in `configure` and not after the
  // call. Init is not awaited, so a switch may still be waiting for `complete` when this returns.
  template <class T = SwitchGimmick>
  T* MakeSwitch(const char* type, const char* tag, bool isSynchro = true, bool defaultStatus = false,
                std::function<void(T*)> configure = {}) {
    auto* s = hv::testing::Injected(engine::SceneObject::Create(std::string("Switch-") + type)->AddComponent<T>());
    s->SetTag(tag);
    s->SetType(type);
    s->SetIsSynchro(isSynchro);
    s->SetDefaultStatus(defaultStatus);
    if (configure) configure(s);
    s->Init(sender, receiver, complete.AsReadOnly()).Forget();
    return s;
  }

  // The Switch_Gimmick records that left in the room's batches, in order.
  std::vector<SyncSwitchData> SentSwitchRecords() const {
    std::vector<SyncSwitchData> out;
    for (const auto& frame : channel->FramesOf("bmsg")) {
      std::vector<std::string> records;
      // One frame can carry several records, so the batch is split before the records are looked
      // at one by one.
      SplitRecordText(frame.data, records);
      for (const auto& r : records) {
        // The header is read first, so that only records of this type are parsed as switch data.
        if (ReadRecordHeader(r)->ua == static_cast<int32_t>(WSDataType::Switch_Gimmick)) {
          out.push_back(WSSyncData<SyncSwitchData>::ConvertTo(r));
        }
      }
    }
    return out;
  }

  void DeliverFromPeer(const std::string& payload, uint32_t recordUid = kPeerUid) {
    // The uid appears twice: inside the record and as the sender the channel reports. They agree
    // by default; passing another recordUid makes a record that claims to come from someone else.
    channel->Deliver(R"({"ua":82,"uid":)" + std::to_string(recordUid) + R"(,"time":5,"data":)" + payload + "}",
                     kPeerUid, 70);
    // The receiver posts to the frame loop, so a frame has to run before the record can take
    // effect.
    engine::testing::RunFrames(1);
  }

  bool On(const char* tag) { return ServiceLocator::Get<SwitchGimmickManager>()->GetSwitchState(tag); }

  // Members are destroyed in reverse order, so the receiver and sender go first, then the
  // services, and the loop last.
  engine::testing::TestLoop loop;
  hv::testing::ServiceLocatorTestScope services{BindWorldServices};
  FakeRoomChannel* channel = new FakeRoomChannel();
  std::shared_ptr<WSClientSender> sender;
  std::shared_ptr<WSClientReceiver> receiver;
  // Starts as true, so switches do not wait for the area import unless a test sets it to false
  // beforehand.
  engine::ReactiveProperty<bool> complete{true};
  hv::testing::FakeCharacterActor* actor = hv::testing::FakeCharacterActor::Create("Player");
};

TEST_F(SwitchGimmickTest, AnOccupiedAreaSendsOnlyItsChangesOverASecondOfSteps) {
  auto* area = MakeSwitch("area", "gate");
  auto* area2 = MakeSwitch("area2", "bridge");
  for (auto* s : {area, area2}) s->CharacterTriggerEnter(*actor, nullptr);
  // One second of physics steps with the character standing on both.
  for (int frame = 0; frame < 30; ++frame) {
    engine::testing::RunFrames(1);
    // The switch is already on during these 30 steps, so none of the calls may add a record.
    for (auto* s : {area, area2}) s->CharacterTriggerStay(*actor);
  }
  EXPECT_TRUE(On("gate"));
  EXPECT_TRUE(On("bridge"));
  for (auto* s : {area, area2}) s->CharacterTriggerExit(*actor);
  engine::testing::AdvanceSeconds(0.3);

  EXPECT_TRUE(On("gate")) << "an area switch stays on";
  EXPECT_FALSE(On("bridge")) << "an area2 switch goes back to its default";
  const auto sent = SentSwitchRecords();
  // Entering sends one record for each switch, and leaving sends one more for "bridge" alone,
  // since "gate" does not change. The 30 stays on each switch add nothing.
  ASSERT_EQ(sent.size(), 3u);
  EXPECT_EQ(sent[0].tag, "gate");
  EXPECT_TRUE(sent[0].isSwitchOn);
  EXPECT_EQ(sent[1].tag, "bridge");
  EXPECT_TRUE(sent[1].isSwitchOn);
  EXPECT_EQ(sent[2].tag, "bridge");
  EXPECT_FALSE(sent[2].isSwitchOn);
}

TEST_F(SwitchGimmickTest, RecordsFromTheRoomSetSharedSwitchesOnlyAndBadOnesChangeNothing) {
  MakeSwitch("area", "gate");
  MakeSwitch("area", "gate");  // a second shared switch of the name: still one log line per bad record
  MakeSwitch("area", "local", /*isSynchro=*/false);
  std::vector<std::string> refused;
  const int sink = engine::Debug::AddSink([&](engine::LogLevel, const std::string& line) {
    if (line.find("Switch record") != std::string::npos) refused.push_back(line);
  });

  DeliverFromPeer(R"({"tag":"gate","isSwitchOn":true})");
  DeliverFromPeer(R"({"tag":"local","isSwitchOn":true})");
  EXPECT_TRUE(On("gate"));
  EXPECT_FALSE(On("local")) << "a switch that is not shared ignores the room";

  DeliverFromPeer(R"({"tag":"gate","isSwitchOn":"yes"})");
  // The payload itself is well formed and would turn "gate" off, so the check that "gate" is still
  // on shows that the uid mismatch alone stops it.
  DeliverFromPeer(R"({"tag":"gate","isSwitchOn":false})", /*recordUid=*/99);  // names someone else: forged
  DeliverFromPeer(R"({"tag":"nowhere","isSwitchOn":true})");
  EXPECT_TRUE(On("gate"));
  EXPECT_FALSE(On("nowhere"));
  // The sink writes to a local list, so it is removed before the ASSERT below, which can leave the
  // function early.
  engine::Debug::RemoveSink(sink);
  // Four records were turned down but only three lines are expected: for "local", for the
  // unreadable "yes" payload and for "nowhere". The forged record adds no line of this kind.
  ASSERT_EQ(refused.size(), 3u) << "names no shared switch has, and a payload that does not read";
  EXPECT_NE(refused[0].find("\"local\""), std::string::npos) << refused[0];
  EXPECT_NE(refused[2].find("\"nowhere\""), std::string::npos) << refused[2];

  // A proper record still works after the bad ones, so they have not blocked the switch.
  DeliverFromPeer(R"({"tag":"gate","isSwitchOn":false})");
  EXPECT_FALSE(On("gate"));
  engine::testing::AdvanceSeconds(0.3);
  EXPECT_TRUE(SentSwitchRecords().empty()) << "applied records are not sent back";
}

TEST_F(SwitchGimmickTest, PushButtonSwitchesNearTheEndsOfItsTravelOnly) {
  // The depth has to be known before Init, because the joint limit checked below is made from it.
  auto* button = MakeSwitch<SwitchGimmick>("push", "lift", true, false, [](SwitchGimmick* s) { s->SetDepth(0.5f); });
  auto* joint = button->GetComponent<engine::ConfigurableJoint>();
  ASSERT_NE(joint, nullptr);
  EXPECT_FLOAT_EQ(joint->linearLimit(), 0.5f);
  EXPECT_EQ(joint->motion(engine::JointAxis::Y), engine::JointMotion::Limited);
  EXPECT_EQ(joint->motion(engine::JointAxis::X), engine::JointMotion::Locked);
  EXPECT_FALSE(button->GetComponent<engine::RigidBody>()->useGravity());

  struct Step {
    float depth;
    bool on;
  };
  // With a travel of 0.5 the steps are 60, 80, 40, 18 and 90 percent. The button turns on
  // somewhere between 60 and 80 percent and off somewhere between 40 and 18; in between it keeps
  // its state, which is why 0.2 still reads on. Each step builds on the state the one before it
  // left, so their order matters.
  for (Step step : {Step{0.3f, false}, Step{0.4f, true}, Step{0.2f, true}, Step{0.09f, false}, Step{0.45f, true}}) {
    // Pressing moves the button down its local y axis, so a depth of 0.3 is y = -0.3.
    button->transform().SetLocalPosition({0, -step.depth, 0});
    engine::testing::RunFrames(1);
    EXPECT_EQ(On("lift"), step.on) << "pressed " << step.depth;
  }
}

TEST_F(SwitchGimmickTest, ToggleLeverSwitchesAfterItsTurnAndIgnoresTouchesWhileTurning) {
  auto* lever = MakeSwitch<SwitchGimmick>("toggle", "lamp", true, false, [](SwitchGimmick* s) { s->SetAngle(90); });
  lever->CharacterTriggerEnter(*actor, nullptr);
  // Stops partway through the turn, so the next touch arrives while the lever is moving.
  engine::testing::AdvanceSeconds(0.2);
  lever->CharacterTriggerEnter(*actor, nullptr);  // still turning
  EXPECT_TRUE(lever->IsPlaying());
  EXPECT_FALSE(On("lamp"));
  // Makes 0.7 s since the first touch, enough to finish the turn. Had the second touch counted,
  // the lever would not have ended at 90 degrees with the lamp on.
  engine::testing::AdvanceSeconds(0.5);
  EXPECT_TRUE(On("lamp"));
  EXPECT_NEAR(lever->transform().localEulerDegrees().z, 90.f, 0.5f);

  engine::testing::RunFrames(1);
  lever->CharacterTriggerEnter(*actor, nullptr);
  engine::testing::AdvanceSeconds(0.7);
  EXPECT_FALSE(On("lamp"));
  EXPECT_NEAR(lever->transform().localRotation().eulerDegrees().z, 0.f, 0.5f);
}

TEST_F(SwitchGimmickTest, DefaultStatusWaitsForTheAreaImportAndIsNotSent) {
  // Set before the switch is made, so that its Init meets an import that is still going on.
  complete.SetValue(false);
  MakeSwitch("area", "start-on", true, /*defaultStatus=*/true);
  // Several frames pass, so the switch is seen to wait for the import and not merely to need
  // another frame.
  engine::testing::RunFrames(3);
  EXPECT_FALSE(On("start-on"));
  complete.SetValue(true);
  engine::testing::RunFrames(1);
  EXPECT_TRUE(On("start-on"));
  // Gives the sender time for a batch, so that an empty list means nothing was queued.
  engine::testing::AdvanceSeconds(0.3);
  EXPECT_TRUE(SentSwitchRecords().empty());
}

TEST_F(SwitchGimmickTest, TimerSwitchDrivesTheWorldTimerAndNeverTheRoom) {
  // The tag passed here does not last: Tag() is empty at the end. The timer settings are made
  // after Init and still apply, because they are used at the touch.
  auto* start = MakeSwitch<TimerSwitch>("area", "ignored");
  start->SetControlType("start");
  start->SetTimerType("count-down");
  start->SetTime(10);
  auto* stop = MakeSwitch<TimerSwitch>("area", "ignored");
  stop->SetControlType("stop");
  auto& timer = *ServiceLocator::Get<TimerService>();

  start->CharacterTriggerEnter(*actor, nullptr);
  EXPECT_TRUE(timer.IsTimerActive());
  EXPECT_FLOAT_EQ(timer.Time(), 10.f);
  engine::testing::AdvanceSeconds(1);
  EXPECT_NEAR(timer.Time(), 9.f, 0.05f);
  stop->CharacterTriggerEnter(*actor, nullptr);
  // Read right after the stop and compared a second later, so any further counting would show.
  const float stopped = timer.Time();
  engine::testing::AdvanceSeconds(1);
  EXPECT_FLOAT_EQ(timer.Time(), stopped);
  EXPECT_TRUE(start->Tag().empty());
  engine::testing::AdvanceSeconds(0.3);
  EXPECT_TRUE(SentSwitchRecords().empty());
}

}  // namespace
