// The in-world components as the real area scene wires them: remote players drawn when
// near, the area scope's in-game helpers, the local character's states and face, with
// a second player on a plain socket of the development server's room as the peer.
#include "App/AppShellTestSupport.h"
#include "App/Scenes/Area/AreaRoomChannel.h"
#include "App/Scenes/Area/AreaScene.h"
#include "Core/World/Area/IAreaSceneLoader.h"
#include "Core/Players/Avatar/Customize/LocalPlayerCustomize.h"
#include "Core/Services/Download/IUnixtimeService.h"
#include "Core/Records/Action/SyncPlayerAnimationData.h"
#include "Core/World/Gimmick/Effect/EffectGimmick.h"
#include "Core/World/Gimmick/Effect/EffectWhereTouchedPointGimmick.h"
#include "Core/World/Gimmick/FieldItem/FieldItemEffectGimmick.h"
#include "Core/World/Gimmick/FieldItem/FieldItemGimmick.h"
#include "Core/World/Gimmick/GimmickImporter.h"
#include "Core/World/Gimmick/Text/TextBoardGimmick.h"
#include "Core/Records/Player/PlayerRecords.h"
#include "Core/UI/Hud/InGameUIController.h"
#include "Core/Players/Emote/EmotePlayer.h"
#include "Core/Players/Character/Attack.h"
#include "Core/Players/Character/CharacterStateController.h"
#include "Core/Players/Character/Dead.h"
#include "Core/Players/Character/Emote.h"
#include "Core/Players/Character/NormalMovement.h"
#include "Core/Players/Player/EmoteController.h"
#include "Core/Players/Face/ExpressionController.h"
#include "Core/Players/Face/ExpressionSync.h"
#include "Core/Players/InGame/PlayerRespawner.h"
#include "Core/Players/InGame/UserManager.h"
#include "Core/Players/Online/OnlinePlayer.h"
#include "Core/Players/Online/OnlinePlayerAnimation.h"
#include "Core/Players/Online/OnlinePlayerState.h"
#include "Core/Players/Online/OnlinePlayersTestSupport.h"
#include "Core/Players/Online/OnlineUsersManager.h"
#include "Core/Players/Online/Visibility/OnlineUsersVisibilityManager.h"
#include "Core/Players/Local/LocalPlayer.h"
#include "Core/Room/Socket/WSClientData.h"
#include "Core/Players/Player/PlayerEffects.h"
#include "Core/Players/Player/PlayerRimLight.h"

#include "engine/CameraRig/CameraDirector.h"
#include "engine/CameraRig/OrbitRig.h"
#include "engine/Core/Debug.h"
#include "engine/Core/Testing.h"
#include "engine/UI/Button.h"
#include "engine/Physics/CharacterActor.h"
#include "engine/Render/Camera.h"
#include "engine/Render/ParticleRenderer.h"
#include "engine/UI/Label.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace hv::testing {
namespace {

class AreaWiringTest : public SignedInShellFixture {
 protected:
  AreaWiringTest() : SignedInShellFixture("wiring-test-token", 7001, "Ari") {}

  static bool RunUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(30)) {
    return engine::testing::RunUntilReal(done, limit);
  }
  static void RunFor(std::chrono::milliseconds time) {
    engine::testing::RunUntilReal([] { return false; }, time);
  }
  static int64_t NowMs() { return ServiceLocator::Get<IUnixtimeService>()->UnixtimeMsecOnServer(); }

  // The plaza built, with this client present in its room; returns the room.
  std::string EnterPlaza() { return EnterArea([] { return Built() && InRoom(); }); }

  // Rin on a socket of its own account, present in `room`.
  void JoinAsRin(const std::string& room) {
    using nlohmann::json;
    room_ = room;
    rin_ = std::make_unique<devserver::testing::TestWebSocket>(
        Server().Port(), devserver::testing::TestWebSocketOptions{.token = SignUpTestUser("Rin")});
    ASSERT_TRUE(rin_->Connected());
    rin_->Send(json{{"action", "status"}, {"env", "dev"}, {"uid", std::to_string(kRinUid)}, {"userId", 0},
                    {"userName", "Rin"}, {"profileImageUrl", ""}, {"worldId", room}, {"worldName", "w"}}
                   .dump());
    ASSERT_NE(rin_->Read().value_or("").find(R"("success":true)"), std::string::npos);
  }
  template <class T>
  void RinSends(WSDataType kind, const T& data) {
    using nlohmann::json;
    const std::string text = RecordText(kind, kRinUid, data, NowMs());
    ASSERT_TRUE(rin_->Send(
        json{{"action", "msg"}, {"room", room_}, {"hn", std::to_string(kRinUid)}, {"data", text}}.dump()));
  }
  // Rin seen where its Info record puts it (peers repeat Info until seen).
  OnlinePlayer* RinAppearsAt(engine::Vector3 at) {
    EXPECT_TRUE(RunUntil([&] {
      RinSends(WSDataType::Info, Info(kRinUid, "Rin", MoveText(at, {0, 0, 0}, 1, NowMs())));
      return engine::testing::RunUntilReal([] { return RinInScene() != nullptr; }, std::chrono::milliseconds(500));
    })) << "no remote player from Rin's Info record";
    return RinInScene();
  }
  static OnlinePlayer* RinInScene() {
    auto* users = Find<OnlineUsersManager>();
    return users ? users->Find(kRinUid) : nullptr;
  }

  // The records that reached Rin while the scene ran for `time`.
  std::vector<nlohmann::json> RunThenDrainRin(std::chrono::milliseconds time) {
    using nlohmann::json;
    RunFor(time);
    std::vector<json> records;
    while (auto text = rin_->Read(std::chrono::milliseconds(500))) {
      json frame = json::parse(*text, nullptr, false);
      if (!frame.is_object() || !frame.contains("data")) continue;
      auto add = [&](const json& one) {
        if (!one.is_string()) return;
        json record = json::parse(one.get<std::string>(), nullptr, false);
        if (record.is_object()) records.push_back(std::move(record));
      };
      if (frame["data"].is_array()) {
        for (const auto& one : frame["data"]) add(one);
      } else {
        add(frame["data"]);
      }
    }
    return records;
  }

  std::unique_ptr<devserver::testing::TestWebSocket> rin_;
  std::string room_;
};

// A point `distance` metres straight in front of the main camera, on the ground.
engine::Vector3 InFrontOfCamera(float distance) {
  auto* camera = engine::Camera::main();
  EXPECT_NE(camera, nullptr);
  if (!camera) return {0, 0, 0};
  engine::Vector3 forward = camera->transform().forward();
  forward.y = 0;
  forward = forward.normalized();
  engine::Vector3 at = camera->transform().position() + forward * distance;
  return {at.x, 0, at.z};
}

TEST_F(AreaWiringTest, ARemotePlayerInFrontOfTheCameraIsDrawnWithItsLabel) {
  const std::string room = EnterPlaza();
  ASSERT_FALSE(room.empty());
  ASSERT_NE(Find<OnlineUsersVisibilityManager>(), nullptr);
  JoinAsRin(room);
  const engine::Vector3 at = InFrontOfCamera(4);
  OnlinePlayer* rin = RinAppearsAt(at);
  ASSERT_NE(rin, nullptr);
  engine::Ref<OnlinePlayerState> state(rin->State());
  EXPECT_EQ(Find<OnlineUsersVisibilityManager>()->Count(), 1u) << "the manager does not hear of the users table's players";
  // Its first move shows it as far as its own state goes; the manager decides the rest.
  EXPECT_TRUE(RunUntil([&] {
    RinSends(WSDataType::Move, MoveText(at, {0, 0, 0}, 1, NowMs()));
    return engine::testing::RunUntilReal(
        [&] { return state && state->IsAvatarVisibility().Value() && state->IsVisibleStatusUI().Value(); },
        std::chrono::milliseconds(300));
  }, std::chrono::seconds(5))) << "a near remote player stays hidden";
  // Behind the camera it is hidden again.
  const engine::Vector3 behind = InFrontOfCamera(-6);
  EXPECT_TRUE(RunUntil([&] {
    RinSends(WSDataType::Move, MoveText(behind, {0, 0, 0}, 1, NowMs()));
    return engine::testing::RunUntilReal([&] { return state && !state->IsAvatarVisibility().Value(); },
                                         std::chrono::milliseconds(300));
  }, std::chrono::seconds(5))) << "a remote player behind the camera is drawn";
}

template <class T>
T* Named(const std::string& name) {
  for (T* found : engine::SceneManager::Instance().FindObjectsByType<T>()) {
    if (found->object().name() == name) return found;
  }
  return nullptr;
}

// The plaza's world objects come from the scene's templates and the effect table: the
// fountain sprays, the launcher has its sparkle, the coin and its glow are field items
// of the area's handler, the boards are canvases, and the pick-up aura waits on the player.
TEST_F(AreaWiringTest, ThePlazasEffectsFieldItemsAndTextBoardsAreMadeFromTheSceneTemplates) {
  // What the importers say when a template or the effect table is not there.
  struct Watch {
    std::vector<std::string> lines;
    int sink = engine::Debug::AddSink([this](engine::LogLevel, const std::string& line) {
      if (line.find("template") != std::string::npos || line.find("effect table") != std::string::npos) {
        lines.push_back(line);
      }
    });
    ~Watch() { engine::Debug::RemoveSink(sink); }
  } missing;
  ASSERT_FALSE(EnterPlaza().empty());
  EffectGimmick* fountain = nullptr;
  ASSERT_TRUE(RunUntil([&] {
    fountain = Named<EffectGimmick>("Fountain");
    return fountain && fountain->SelfEffect();
  })) << "the fountain has no particles";
  // It sprays once per cycle (4 s), in step with every other client.
  engine::Ref<engine::ParticleRenderer> spray(fountain->SelfEffect());
  EXPECT_TRUE(RunUntil([&] { return spray && spray->isPlaying(); }, std::chrono::seconds(6))) << "the fountain never sprays";
  auto* touched = Named<EffectWhereTouchedPointGimmick>("Launcher_Pad");
  ASSERT_NE(touched, nullptr);
  ASSERT_TRUE(touched->GetEffectMasterData());
  EXPECT_TRUE(touched->GetEffectMasterData()->GetEffectPrefab("sparkle"));

  auto* importer = Find<GimmickImporter>();
  ASSERT_NE(importer, nullptr);
  EXPECT_TRUE(missing.lines.empty()) << ::testing::PrintToString(missing.lines);
  ASSERT_FALSE(importer->FieldItemGimmickDic().empty());
  for (const auto& [node, copy] : importer->FieldItemGimmickDic()) {
    auto* item = copy ? copy->GetComponent<FieldItemGimmick>() : nullptr;
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->IsRegistered()) << node->name() << " never met the area's pick-up handler";
    EXPECT_EQ(item->FieldItemObject(), node);
  }
  EXPECT_FALSE(engine::SceneManager::Instance().FindObjectsByType<FieldItemEffectGimmick>().empty());

  auto* board = Named<TextBoardGimmick>("TextBoard_Welcome");
  ASSERT_NE(board, nullptr);
  EXPECT_FLOAT_EQ(board->Width(), 3.f);
  ASSERT_NE(board->BoardRect(), nullptr);
  EXPECT_FLOAT_EQ(board->BoardRect()->sizeDelta().x, 3.f);
  EXPECT_NE(board->Label(), nullptr);

  auto* player = Find<LocalPlayer>();
  ASSERT_NE(player, nullptr);
  engine::Transform* auraObject = player->transform().Find("PickUpAura");
  ASSERT_NE(auraObject, nullptr) << "no pick-up aura on the local player";
  auto* aura = auraObject->object().GetComponent<engine::ParticleRenderer>();
  ASSERT_NE(aura, nullptr);
  EXPECT_FALSE(aura->isPlaying()) << "the aura plays on a pick-up only";
}

// The area scope injected its in-game helpers: the character is held while the area
// builds and let go once it is built; the respawner sits beside it.
TEST_F(AreaWiringTest, TheCharacterIsHeldWhileTheAreaBuilds) {
  auto entering = ServiceLocator::Get<IAreaSceneLoader>()->ReplaceAreaAsync(
      std::make_shared<const Address>(std::string("novim-skyland"), std::string()), std::nullopt);
  bool heldWhileBuilding = false;
  ASSERT_TRUE(RunUntil([&] {
    auto* builder = Find<AreaBuilder>();
    auto* actor = Find<engine::CharacterActor>();
    if (builder && actor && !builder->IsComplete() && actor->isKinematic()) heldWhileBuilding = true;
    return entering.IsCompleted() && builder && builder->IsComplete();
  }));
  EXPECT_TRUE(heldWhileBuilding);
  RunFor(std::chrono::milliseconds(200));
  EXPECT_FALSE(Find<engine::CharacterActor>()->isKinematic()) << "still held after the build";
  EXPECT_NE(Find<PlayerRespawner>(), nullptr);
}

// Emotes and expressions both ways: this client's emote enters the Emote state and
// reaches the peer as an Animation record; the peer's emote plays on its remote
// player's animator and its expression reaches that player's face.
TEST_F(AreaWiringTest, EmotesAndExpressionsCrossTheRoomBothWays) {
  const std::string room = EnterPlaza();
  ASSERT_FALSE(room.empty());
  JoinAsRin(room);
  OnlinePlayer* rin = RinAppearsAt(InFrontOfCamera(4));
  ASSERT_NE(rin, nullptr);

  auto* states = Find<CharacterStateController>();
  ASSERT_NE(states->GetState<Attack>(), nullptr);
  ASSERT_NE(states->GetState<Dead>(), nullptr);
  EXPECT_EQ(dynamic_cast<Attack*>(Find<NormalMovement>()), nullptr) << "Attack is found as the normal movement";
  RunFor(std::chrono::milliseconds(500));
  ASSERT_TRUE(Find<EmoteController>()->Play("wave", true)) << "the standing player refused an emote";
  EXPECT_TRUE(RunUntil([&] { return dynamic_cast<Emote*>(states->CurrentState()) != nullptr; }, std::chrono::seconds(3)));

  // Rin waves back and smiles.
  EmoteData wave;
  wave.id = "wave";
  wave.counter = 1;
  RinSends(WSDataType::Animation,
           SyncPlayerAnimationData(PlayerAnimationType::Emote, NowMs(), engine::RecordJson::ToJson(wave)));
  RinSends(WSDataType::Expression, SyncExpressionData("happy", 3));
  engine::Ref<OnlinePlayerAnimation> animation(rin->GetComponent<OnlinePlayerAnimation>());
  ASSERT_TRUE(animation);
  EXPECT_NE(animation->Player(), nullptr) << "the remote player has no emote player";
  EXPECT_TRUE(RunUntil([&] { return animation && animation->PrevType() == PlayerAnimationType::Emote; },
                       std::chrono::seconds(5)))
      << "Rin's emote does not reach its player";
  engine::Ref<ExpressionReceiver> receiver(rin->GetComponent<ExpressionReceiver>());
  ASSERT_TRUE(receiver);
  // The record is kept until the next frame hands its key to the face.
  EXPECT_TRUE(RunUntil([&] { return receiver && receiver->Stored().has_value(); }, std::chrono::seconds(5)))
      << "Rin's Expression record does not reach its player";
  ASSERT_TRUE(receiver);
  EXPECT_EQ(receiver->expressionController.Get(), receiver->GetComponent<ExpressionController>())
      << "the receiver sets another player's face";
  EXPECT_EQ(animation->expressionController.Get(), receiver->GetComponent<ExpressionController>());

  const auto records = RunThenDrainRin(std::chrono::milliseconds(1000));
  bool emoteSeen = false;
  for (const auto& r : records) {
    if (r.value("ua", -1) == static_cast<int>(WSDataType::Animation) && r.dump().find("wave") != std::string::npos) {
      emoteSeen = true;
    }
  }
  EXPECT_TRUE(emoteSeen) << "no Animation record of this client's emote reached the peer";
}

// The HUD's first-person button makes the eyes' rig camera live; the third-person
// button gives the view back to the orbit rig.
TEST_F(AreaWiringTest, TheFirstPersonButtonSwitchesTheLiveCameraAndBack) {
  ASSERT_FALSE(EnterPlaza().empty());
  auto* director = Find<engine::CameraDirector>();
  ASSERT_NE(director, nullptr);
  auto* orbit = Find<engine::OrbitRig>();
  auto* canvas = Find<InGameUIController>();
  engine::SceneObject* hud = canvas ? &canvas->object() : nullptr;
  ASSERT_NE(hud, nullptr);
  engine::Transform* fp = hud->transform().Find("BasePanel/FirstPersonButton");
  engine::Transform* tp = hud->transform().Find("BasePanel/ThirdPersonButton");
  ASSERT_TRUE(fp && tp);
  EXPECT_EQ(director->liveCamera(), orbit);
  ASSERT_TRUE(fp->object().IsActiveInHierarchy());
  fp->GetComponent<engine::Button>()->onClick.Invoke();
  RunFor(std::chrono::milliseconds(200));
  auto* live = director->liveCamera();
  ASSERT_NE(live, nullptr);
  EXPECT_NE(live, orbit);
  EXPECT_EQ(live->object().name(), "FirstPersonCamera");
  EXPECT_TRUE(tp->object().IsActiveInHierarchy());
  tp->GetComponent<engine::Button>()->onClick.Invoke();
  RunFor(std::chrono::milliseconds(200));
  EXPECT_EQ(director->liveCamera(), orbit);
}

// A death that glows reaches the local avatar's rim light through the Dead state.
TEST_F(AreaWiringTest, ADeathGlowsTheLocalAvatarsRimLight) {
  ASSERT_FALSE(EnterPlaza().empty());
  auto* states = Find<CharacterStateController>();
  auto* dead = states->GetState<Dead>();
  ASSERT_NE(dead, nullptr);
  auto* local = Find<LocalPlayer>();
  ASSERT_NE(local, nullptr);
  auto* rim = local->GetComponent<PlayerRimLight>();
  ASSERT_NE(rim, nullptr);
  ASSERT_NE(local->GetComponent<PlayerEffects>(), nullptr);
  EXPECT_FALSE(rim->IsDead());
  dead->DeathType = DeathType::Rirozaz;
  states->EnqueueTransition<Dead>();
  EXPECT_TRUE(RunUntil([&] { return rim->IsDead(); }, std::chrono::seconds(3))) << "the death did not reach the rim light";
}

// A skin put on while the character lies dead brings it back to normal movement.
TEST_F(AreaWiringTest, ASkinChangeDuringADeathGoesBackToNormalMovement) {
  ASSERT_FALSE(EnterPlaza().empty());
  auto* states = Find<CharacterStateController>();
  auto* customize = Find<LocalPlayerCustomize>();
  ASSERT_NE(customize, nullptr);
  RunFor(std::chrono::milliseconds(300));
  states->EnqueueTransition<Dead>();
  ASSERT_TRUE(RunUntil([&] { return dynamic_cast<Dead*>(states->CurrentState()) != nullptr; }, std::chrono::seconds(3)));
  auto changing = customize->RequestUpdateSkin("common::skin::Skin::avatar-sample_vrm1", nullptr);
  EXPECT_TRUE(RunUntil([&] { return dynamic_cast<NormalMovement*>(states->CurrentState()) != nullptr; },
                       std::chrono::seconds(10)))
      << "still " << (states->CurrentState() ? states->CurrentState()->StateName() : "none");
}

}  // namespace
}  // namespace hv::testing
