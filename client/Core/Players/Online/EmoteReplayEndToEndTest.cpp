// The local player's emote, expression and seat through the in-process development
// server and back: this process's player (A) performs them and its senders write the
// records; a second player on a plain socket (B) reads them as they arrive and sends
// the same records as its own; this process's room channel makes B's remote player,
// which must play the same emote clip, face and sitting motion.
#include "Base/TemplateLifetimeScope.h"
#include "Core/Players/Player/CharacterBrain.h"
#include "Core/Players/Character/NormalMovementTestSupport.h"
#include "Core/Players/Character/Emote.h"
#include "Core/Players/Character/NormalMovement.h"
#include "Core/Players/Character/SitInChair.h"
#include "Core/Players/Player/EmoteController.h"
#include "Core/Players/Face/ExpressionController.h"
#include "Core/Players/Face/ExpressionSync.h"
#include "Core/Players/Face/FaceTestSupport.h"
#include "Core/Players/Local/LocalPlayerAnimationSender.h"
#include "Core/Players/Local/LocalPlayerEventSenders.h"
#include "Core/Players/Online/OnlinePlayerAnimation.h"
#include "Core/Players/Online/OnlinePlayersTestSupport.h"

#include "Core/Records/Player/PlayerRecordReader.h"
#include "Core/Records/Socket/RecordText.h"
#include "Core/Room/Online/RoomChannelTestSupport.h"
#include "Core/Room/Socket/WSClient.h"
#include "Core/Room/Socket/WSClientSender.h"

#include "engine/Physics/Collider.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace hv {
namespace {

using devserver::testing::TestWebSocket;
using Json = nlohmann::json;

using testing::kUidA;
using testing::kUidB;

// Holds both ends of the round trip: A's character under `local`, and the room with the remote
// players in `area`. `arrived` counts what this process's receiver gets, while `heard` keeps what
// B read from A.
class EmoteReplayEndToEndTest : public testing::RoomChannelPartsFixture {
 protected:
  void TearDown() override {
    // The local character goes first, because its senders hold plain pointers to the `sender` that
    // belongs to the base fixture. The area and the room follow before that fixture is taken down.
    if (local) engine::DestroyNow(local);
    area.reset();
    if (root) engine::DestroyNow(root);
    testing::RoomChannelPartsFixture::TearDown();
  }

  std::string Enter() {
    // An empty string tells the test that entering failed, and nothing is set up in that case.
    if (EnterAsFirstPlayer().empty()) return {};
    // These three kinds are the ones B sends in this test. Each subscription raises the same
    // counter, which SendAsB waits on.
    receiver->Subscribe(WSDataType::Info, [this](const WSSyncDataWithRawData&) { ++arrived; }).AddTo(subs_);
    receiver->Subscribe(WSDataType::Animation, [this](const WSSyncDataWithRawData&) { ++arrived; }).AddTo(subs_);
    receiver->Subscribe(WSDataType::Expression, [this](const WSSyncDataWithRawData&) { ++arrived; }).AddTo(subs_);
    root = engine::SceneObject::Create("Room");
    root->AddComponent<WSClient>()->Construct(data, *hv::ServiceLocator::Get<hv::IRoomChannel>());
    area.emplace(receiver);
    Advance(5.1);
    return data->RoomID();
  }

  // A's character: standing on a floor, with the emote and sit states and its senders.
  void MakeLocalPlayer() {
    local = engine::SceneObject::Create("Local");
    auto* floor = engine::SceneObject::Create("Floor", local);
    // The box is 1 high and centred at -0.5, so its top lies at height 0, and the player at 0.02
    // starts just above it.
    floor->transform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<engine::BoxCollider>()->SetSize({50, 1, 50});
    auto* player = engine::SceneObject::Create("LocalPlayer", local);
    player->transform().SetPosition({0, 0.02f, 0});
    player->AddComponent<engine::CharacterActor>();
    player->AddComponent<CharacterBrain>()->Construct(ServiceLocator::Get<InputSettingsRepository>());
    engine::SceneObject::Create("Model", player)->AddComponent<engine::Animator>();
    controller = player->AddComponent<CharacterStateController>();
    auto* walk = hv::testing::WireNormalMovement(controller->AddState<NormalMovement>());
    walk->vibration = false;
    walk->SetRuntimeAnimatorController(testing::RemotePlayerController("LocalWalk"));
    // The walk is the state the character begins in; the emote and the seat are reached from it by
    // transitions.
    controller->SetInitialState(walk);
    auto* emote = controller->AddState<Emote>();
    emote->SetRuntimeAnimatorController(testing::EmoteStateController());
    // The clip must carry the id that the test plays and the remote side looks up, or neither end
    // would find a motion.
    emote->clipSource = testing::NamedClips({"emote-wave"});
    sit = TemplateLifetimeScope::Inject(controller->AddState<SitInChair>());
    emotes = player->AddComponent<EmoteController>();
    emotes->Construct(ServiceLocator::Get<UserRepositorySlot>(), DeferredAppService<EmoteResourceService>{});
    // Movement is fixed to "no", so the emote does not depend on the character's physics.
    emotes->SetIsMoving([] { return false; });
    emotes->SetEmoteIdListSource([] { return NoList(); });
    auto* emoteSender = player->AddComponent<LocalPlayerEmoteSender>();
    emoteSender->SetEmoteController(emotes);
    // The emote, animation and expression senders share one `sender`, so their records leave over
    // the same connection.
    emoteSender->Construct(sender.get(), DeferredAppService<IRoomChannel>{});
    player->AddComponent<LocalPlayerAnimationSender>()->Construct(sender.get(), controller,
                                                                  DeferredAppService<IRoomChannel>{});
    expressionSender = player->AddComponent<ExpressionSender>();
    expressionSender->Construct(sender.get());
    chair = engine::SceneObject::Create("Chair", local);
    chair->transform().SetPosition({0, 0.45f, 2});
  }
  // Completes with a null list, for a controller that needs no list of the user's emotes here.
  static engine::Task<std::shared_ptr<const std::vector<std::string>>> NoList() { co_return nullptr; }

  // B's part: the next `records` animation and expression records it reads from A, as
  // B's own (B's uid in the envelope). It reads no further: a read that times out
  // ends the plain socket.
  std::vector<std::string> RelayFromA(TestWebSocket& b, size_t records) {
    std::vector<std::string> mine;
    // At most 20 frames are read, so a stream of other messages cannot keep the loop going for
    // ever.
    for (int i = 0; i < 20 && mine.size() < records; ++i) {
      auto frame = b.Read(std::chrono::milliseconds(3000));
      if (!frame) break;
      // Parsing without exceptions turns malformed text into a value that is no object, which the
      // next check skips.
      const Json parsed = Json::parse(*frame, nullptr, false);
      if (!parsed.is_object() || parsed.value("action", "") != "bmsg" || !parsed["data"].is_array()) continue;
      // One frame may carry several records, and all fitting ones are taken, so the result can
      // hold more than `records`. The count is looked at only between frames.
      for (const auto& text : parsed["data"]) {
        std::string record = text.get<std::string>();
        const auto header = ReadRecordHeader(record);
        if (!header || (header->ua != static_cast<int32_t>(WSDataType::Animation) &&
                        header->ua != static_cast<int32_t>(WSDataType::Expression))) {
          continue;
        }
        // The untouched record is kept for the checks on what A sent; the copy changed below is
        // what B sends.
        heard.push_back(record);
        const std::string from = "\"uid\":" + std::to_string(kUidA);
        const auto at = record.find(from);
        EXPECT_NE(at, std::string::npos) << record;
        // Only the first uid found is replaced. Without this the record would still name A as its
        // player, and B's remote player would not be the one to act on it.
        if (at != std::string::npos) record.replace(at, from.size(), "\"uid\":" + std::to_string(kUidB));
        mine.push_back(record);
      }
    }
    return mine;
  }
  // Sends the records in one batch and returns when the receiver has counted as many. The
  // assertions end only this helper: after a failure the test itself runs on with the failure
  // noted.
  void SendAsB(TestWebSocket& b, const std::vector<std::string>& records) {
    WSSyncDataList batch;
    batch.data = records;
    // Taken before sending, so that records which arrive at once are counted as well.
    const int before = arrived;
    ASSERT_TRUE(b.Send(Json{{"action", "bmsg"}, {"room", data->RoomID()}, {"hn", std::to_string(kUidB)},
                            {"data", engine::RecordJson::ToJson(batch)}}
                           .dump()));
    ASSERT_TRUE(PumpUntil([&] { return arrived >= before + static_cast<int>(records.size()); }));
    // One frame of zero length lets the components react without moving any timer forward.
    engine::testing::RunFrames(1, 0.0);
  }
  // Looks at everything heard since `heard` was last cleared, not just at the latest relay, so a
  // test that counts records must clear it between its steps.
  std::vector<std::string> HeardOf(WSDataType kind) const {
    std::vector<std::string> out;
    for (const auto& h : heard) {
      if (auto header = ReadRecordHeader(h); header && header->ua == static_cast<int32_t>(kind)) out.push_back(h);
    }
    return out;
  }

  engine::SceneObject* root = nullptr;
  engine::SceneObject* local = nullptr;
  engine::SceneObject* chair = nullptr;
  std::optional<testing::OnlinePlayersArea> area;
  CharacterStateController* controller = nullptr;
  SitInChair* sit = nullptr;
  EmoteController* emotes = nullptr;
  ExpressionSender* expressionSender = nullptr;
  std::vector<std::string> heard;
  int arrived = 0;
};

// Runs in two rounds, first emote and face, then the seat. In each one A acts, B reads the
// records, the test checks their content, and B sends them back under its own uid for the remote
// player to replay.
TEST_F(EmoteReplayEndToEndTest, ARemotePlayerReplaysTheLocalEmoteFaceAndSeatFromTheirRecords) {
  const std::string room = Enter();
  ASSERT_FALSE(room.empty());
  auto b = JoinOnPlainSocket(SignUpTestUser("Rin"), room, kUidB);
  ASSERT_TRUE(b);

  // B's remote player here, with a face, its emote player and a sitting motion.
  SendAsB(*b, {testing::RecordText(WSDataType::Info, kUidB,
                                   testing::Info(kUidB, "Rin", testing::MoveText({0, 0, 0}, {0, 0, 0}, 1, testing::OnlinePlayersArea::NowMs())),
                                   testing::OnlinePlayersArea::NowMs())});
  // The remote player exists only because of the Info record just sent; what is added below has to
  // be in place before the first emote record arrives.
  OnlinePlayer* rin = area->users->Find(kUidB);
  ASSERT_NE(rin, nullptr);
  testing::FaceAvatar face(rin->State()->Pivot());
  ASSERT_NE(face.vrm, nullptr);
  auto* rinFace = rin->object().AddComponent<ExpressionController>();
  rinFace->pivot = engine::Ref<engine::Transform>(&rin->State()->Pivot());
  auto* rinReceiver = rin->object().AddComponent<ExpressionReceiver>();
  rinReceiver->Construct(receiver.get(), rin->State());
  rinReceiver->expressionController = engine::Ref<ExpressionController>(rinFace);
  auto* rinAnimation = rin->GetComponent<OnlinePlayerAnimation>();
  // The same face as the receiver's: the receiver sets the expression, and the animation component
  // must be able to reset it when the emote ends.
  rinAnimation->expressionController = engine::Ref<ExpressionController>(rinFace);
  rinAnimation->SetEmoteAnimatorController(testing::EmoteStateController(), testing::NamedClips({"emote-wave"}));
  // Kept in a variable so that the end of the test can compare the animator's controller with this
  // very object.
  auto sitMotion = testing::RemotePlayerController("Sit");
  // The order is normal movement, attack, dead, sit in chair, knock-back; only the walk and the
  // seat are needed here.
  rinAnimation->SetRuntimeAnimatorControllers(area->movement->normalMovementController, nullptr, nullptr, sitMotion,
                                              nullptr);
  engine::Animator* rinAnimator = rin->State()->Animator();
  ASSERT_NE(rinAnimator, nullptr);

  // A waves and smiles.
  MakeLocalPlayer();
  Advance(0.3);
  ASSERT_TRUE(emotes->Play("emote-wave", false));
  expressionSender->SetExpressionKey("happy", 10);
  Advance(1.2);  // past the next send tick
  EXPECT_EQ(controller->CurrentState()->GetStateType(), StateType::Emote);
  // Exactly two are expected, one animation and one expression record. Asking for more would run
  // into the read's timeout and cost B its socket.
  auto relayed = RelayFromA(*b, 2);
  const auto emoteRecords = HeardOf(WSDataType::Animation);
  ASSERT_EQ(emoteRecords.size(), 1u);
  auto animation = ReadPlayerRecord<SyncPlayerAnimationData>(emoteRecords[0]);
  ASSERT_TRUE(animation);
  EXPECT_EQ(animation->type, PlayerAnimationType::Emote);
  auto emote = ReadPlayerPayload<EmoteData>(animation->data);
  ASSERT_TRUE(emote);
  EXPECT_EQ(emote->id, "emote-wave");
  // The counter travels with the id, so the record can be matched to this one performance of the
  // emote.
  EXPECT_EQ(emote->counter, emotes->EmoteCount());
  const auto faces = HeardOf(WSDataType::Expression);
  ASSERT_EQ(faces.size(), 1u) << "one record for one key";
  EXPECT_EQ(ReadPlayerRecord<SyncExpressionData>(faces[0])->expressionKey, "happy");

  // Until now the remote player has seen nothing of the emote; what the checks below find comes
  // from B's copies alone.
  SendAsB(*b, relayed);
  Advance(0.2);
  EXPECT_EQ(rinAnimator->GetCurrentAnimatorStateInfo(0).name, "Emote");
  EXPECT_EQ(testing::PlayingClip(*rinAnimator), "emote-wave");
  EXPECT_FLOAT_EQ(face.vrm->GetExpressionWeight("happy"), 1.f);

  // A sits on the chair: the remote player leaves the emote for the sitting motion,
  // its face reset with the emote.
  heard.clear();
  // The component only ties the seat to the chair object. It is not constructed and is separate
  // from the `expressionSender` on the player.
  sit->SetCanSit(true, chair->AddComponent<ExpressionSender>());
  // The transition is queued, not made here; the character changes state while time advances.
  controller->EnqueueTransition<SitInChair>();
  Advance(1.2);  // past the next send tick
  ASSERT_EQ(controller->CurrentState(), sit);
  // One record is awaited this time, the one for the seat; the wave and the smile were read in the
  // first round.
  relayed = RelayFromA(*b, 1);
  const auto sits = HeardOf(WSDataType::Animation);
  ASSERT_EQ(sits.size(), 1u);
  EXPECT_EQ(ReadPlayerRecord<SyncPlayerAnimationData>(sits[0])->type, PlayerAnimationType::SitInChair);
  SendAsB(*b, relayed);
  Advance(0.1);
  // Compares the object itself, so a different controller with the same states would not pass.
  EXPECT_EQ(rinAnimator->controller(), sitMotion);
  EXPECT_EQ(rinAnimation->PrevType(), PlayerAnimationType::SitInChair);
  EXPECT_TRUE(rinAnimation->Emotes()->CurrentEmoteId().empty());
  EXPECT_FLOAT_EQ(face.vrm->GetExpressionWeight("happy"), 0.f);
}

}  // namespace
}  // namespace hv
