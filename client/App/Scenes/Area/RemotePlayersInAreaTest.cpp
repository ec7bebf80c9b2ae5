// Other users in the real area scene: a second player on a plain socket of the
// development server's room sends what a peer sends, and the scene's table of online
// users shows it, replays its moves and lets it go after its silence; this client's own
// player reaches that peer the same way.
#include "App/AppShellTestSupport.h"
#include "App/Scenes/Area/AreaRoomChannel.h"
#include "App/Scenes/Area/AreaScene.h"
#include "Core/World/Gimmick/Status/ParentConstraint.h"
#include "Core/Players/Avatar/AvatarRepository.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/World/Area/IAreaSceneLoader.h"
#include "Core/Players/Avatar/Customize/LocalPlayerCustomize.h"
#include "Core/Players/Avatar/Customize/OnlinePlayerAvatar.h"
#include "Core/Services/Download/IUnixtimeService.h"
#include "Core/Players/Character/CharacterStateController.h"
#include "Core/Players/Character/SitInChair.h"
#include "Core/Players/Local/LocalPlayer.h"
#include "Core/Players/Online/OnlinePlayer.h"
#include "Core/Players/Online/OnlinePlayersTestSupport.h"
#include "Core/Players/Online/OnlineUsersManager.h"
#include "Core/Room/Socket/WSClientData.h"
#include "Core/Players/Player/PlayerRimLight.h"

#include "engine/Core/Testing.h"
#include "engine/Input/Input.h"
#include "engine/Physics/CharacterActor.h"
#include "engine/Render/BuiltinShaders.h"
#include "engine/Render/Renderer.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace hv::testing {
namespace {

constexpr uint32_t kMalloryUid = 3003;
const std::string kVrm1 = "common::skin::Skin::avatar-sample_vrm1";
const std::string kLite = "common::skin::Skin::avatar-sample_lite";
const std::string kHat = "common::item::Item::item-sample_hat";

std::shared_ptr<ItemEquipData> Hat() {
  auto hat = std::make_shared<ItemEquipData>();
  hat->address = kHat;
  ItemEquipData::EquipSetting setting;
  setting.bone = engine::HumanoidBone::Head;
  hat->equipSettings.push_back(setting);
  return hat;
}

// Whether the worn item's model follows the avatar's bone (an item's root hangs under
// the pivot, held to its bone by a constraint).
bool FollowsBone(const engine::Transform* model, engine::Animator* animator, engine::HumanoidBone bone) {
  const engine::Transform* boneTransform = animator ? animator->GetBoneTransform(bone) : nullptr;
  const engine::Transform* root = model ? model->parent() : nullptr;
  auto* constraint = root ? root->owner()->GetComponent<ParentConstraint>() : nullptr;
  return boneTransform && constraint && constraint->SourceTransform() == boneTransform;
}

// Whether the rim light lists exactly the worn skin's materials, each on the rim shader.
bool RimLightIsOnTheSkin(const PlayerRimLight& rim, const PlayerCustomize& customize) {
  engine::SceneObject* skin = customize.CurrentSkin().SkinObject.Get();
  if (!skin) return false;
  const auto& listed = rim.MaterialList();
  size_t count = 0;
  for (auto* r : skin->GetComponentsInChildren<engine::SkinnedModelRenderer>(true)) {
    for (const auto& m : r->baseMaterials()) {
      ++count;
      if (!m || !m->shader() || m->shader()->name() != engine::ToonRimShader::kName) return false;
      if (std::find(listed.begin(), listed.end(), m) == listed.end()) return false;
    }
  }
  return count > 0 && count == listed.size();
}

class RemotePlayersInAreaTest : public SignedInShellFixture {
 protected:
  RemotePlayersInAreaTest() : SignedInShellFixture("area-test-token", 7001, "Ari") {}

  static bool RunUntil(const std::function<bool()>& done, std::chrono::seconds limit = std::chrono::seconds(30)) {
    return engine::testing::RunUntilReal(done, limit);
  }
  static int64_t NowMs() { return ServiceLocator::Get<IUnixtimeService>()->UnixtimeMsecOnServer(); }

  // The plaza built, with this client present in its room; returns the room.
  std::string EnterPlaza() { return EnterArea([] { return Built() && InRoom(); }); }

  // A peer on a socket of its own account, present in `room`.
  std::unique_ptr<devserver::testing::TestWebSocket> Join(const std::string& name, uint32_t uid, const std::string& room) {
    using nlohmann::json;
    auto ws = std::make_unique<devserver::testing::TestWebSocket>(
        Server().Port(), devserver::testing::TestWebSocketOptions{.token = SignUpTestUser(name)});
    EXPECT_TRUE(ws->Connected());
    ws->Send(json{{"action", "status"}, {"env", "dev"}, {"uid", std::to_string(uid)}, {"userId", 0},
                  {"userName", name}, {"profileImageUrl", ""}, {"worldId", room}, {"worldName", "w"}}
                 .dump());
    EXPECT_NE(ws->Read().value_or("").find(R"("success":true)"), std::string::npos);
    return ws;
  }
  // Rin, present in `room`.
  void JoinAsRin(const std::string& room) {
    room_ = room;
    rin_ = Join("Rin", kRinUid, room);
  }
  // One record text as a peer sends it ("msg").
  void SendText(devserver::testing::TestWebSocket& ws, uint32_t hn, const std::string& text) {
    using nlohmann::json;
    ASSERT_TRUE(ws.Send(json{{"action", "msg"}, {"room", room_}, {"hn", std::to_string(hn)}, {"data", text}}.dump()));
  }
  // Rin made and seen where its Info record puts it.
  engine::Ref<OnlinePlayer> RinAppearsAt(engine::Vector3 at, const std::vector<SyncPlayerCustomizeData>& items = {}) {
    engine::Ref<OnlinePlayer> found;
    // As a peer does, Rin repeats its Info record until it is seen.
    EXPECT_TRUE(RunUntil([&] {
      SyncPlayerInfoData info = Info(kRinUid, "Rin", MoveText(at, {0, 0, 0}, 1, NowMs()));
      info.items = items;
      RinSends(WSDataType::Info, info);
      return engine::testing::RunUntilReal([] { return RinInScene() != nullptr; }, std::chrono::milliseconds(500));
    })) << "no remote player from Rin's Info record";
    found = RinInScene();
    return found;
  }
  template <class T>
  void RinSends(WSDataType kind, const T& data) {
    SendText(*rin_, kRinUid, RecordText(kind, kRinUid, data, NowMs()));
  }
  // A record that reached Rin: the frame's sender stamp and the record itself.
  struct Received {
    std::string hn;
    nlohmann::json record;
    int Kind() const { return record.value("ua", -1); }
  };
  // Lets the scene run for `seconds` (its sends go out meanwhile), then reads everything
  // that reached Rin. The read that finds nothing more closes Rin's socket, so this is
  // the last thing Rin does.
  void RunThenDrainRin(double seconds) {
    using nlohmann::json;
    engine::testing::RunUntilReal([] { return false; }, std::chrono::milliseconds(static_cast<int>(seconds * 1000)));
    while (auto text = rin_->Read(std::chrono::milliseconds(500))) {
      json frame = json::parse(*text, nullptr, false);
      if (!frame.is_object() || !frame.contains("data")) continue;
      const std::string action = frame.value("action", "");
      std::vector<json> records;
      if (action == "bmsg" && frame["data"].is_array()) {
        for (const auto& one : frame["data"]) {
          if (one.is_string()) records.push_back(json::parse(one.get<std::string>(), nullptr, false));
        }
      } else if (action == "msg" && frame["data"].is_string()) {
        records.push_back(json::parse(frame["data"].get<std::string>(), nullptr, false));
      }
      for (auto& record : records) {
        if (record.is_object()) received_.push_back({frame.value("hn", ""), std::move(record)});
      }
    }
  }
  bool RinReceived(WSDataType kind, const std::function<bool(const nlohmann::json&)>& matches = {}) const {
    for (const auto& r : received_) {
      if (r.Kind() == static_cast<int>(kind) && (!matches || matches(r.record))) return true;
    }
    return false;
  }

  // What reached Rin, for failure messages.
  std::string ReceivedText() const {
    std::string all;
    for (const auto& r : received_) all += r.hn + ": " + r.record.dump().substr(0, 600) + "\n";
    return all;
  }

  static OnlinePlayer* RinInScene() {
    auto* users = Find<OnlineUsersManager>();
    return users ? users->Find(kRinUid) : nullptr;
  }

  std::unique_ptr<devserver::testing::TestWebSocket> rin_;
  std::vector<Received> received_;
  std::string room_;
};

TEST_F(RemotePlayersInAreaTest, APeerAppearsFollowsItsMovesAndLeavesAfterItsSilence) {
  const std::string room = EnterPlaza();
  ASSERT_FALSE(room.empty());
  JoinAsRin(room);

  const engine::Vector3 start{3, 0, 2};
  engine::Ref<OnlinePlayer> rin = RinAppearsAt(start);
  ASSERT_TRUE(rin);
  EXPECT_EQ(rin->State()->UserData().Username(), "Rin");
  EXPECT_LT((rin->transform().position() - start).magnitude(), 0.01f) << "made where its record says";
  EXPECT_EQ(Find<OnlineUsersManager>()->CurrentOnlinePlayerCount(), 1);

  // It walks: each Move record is newer than the last, and the replay follows them.
  const engine::Vector3 end{6, 0, 2};
  for (int step = 1; step <= 3; ++step) {
    const engine::Vector3 at = start + (end - start) * (static_cast<float>(step) / 3.f);
    RinSends(WSDataType::Move, MoveText(at, {3, 0, 0}, 1, NowMs()));
    engine::testing::RunUntilReal([] { return false; }, std::chrono::milliseconds(100));
  }
  RinSends(WSDataType::Move, MoveText(end, {0, 0, 0}, 1, NowMs()));
  EXPECT_TRUE(RunUntil([&] { return rin && (rin->transform().position() - end).magnitude() < 0.1f; }))
      << "the replay did not reach the last move";

  // Silent from now on, the socket still open: it leaves once the silence time is up.
  const auto silentSince = std::chrono::steady_clock::now();
  ASSERT_TRUE(RunUntil([&] { return !rin && RinInScene() == nullptr; }, std::chrono::seconds(40)));
  EXPECT_GE(std::chrono::steady_clock::now() - silentSince,
            std::chrono::seconds(OnlineUsersManager::ForceLeaveTimeLimitSec - 1));
  EXPECT_EQ(Find<OnlineUsersManager>()->CurrentOnlinePlayerCount(), 0);
}

// The scene's own player: its Info, Move, Jump and Animation records reach the peer,
// each stamped with this client's uid by the server and naming the same uid inside.
TEST_F(RemotePlayersInAreaTest, ThisClientsPlayerReachesThePeerAsItsOwnUid) {
  // The title's sign-in names the user; this fixture enters the area without it.
  UserRepository::GetInstance()->SetUsername("Ari");
  const std::string room = EnterPlaza();
  ASSERT_FALSE(room.empty());
  JoinAsRin(room);
  ASSERT_NE(Find<LocalPlayer>(), nullptr);
  const std::string self = std::to_string(WSClientData::UIDValue());

  // Moved a few metres, a jump from the ground, seated: Info every 3 s, Move records
  // that follow the character, a Jump as it leaves the ground, an Animation per state.
  auto* actor = Find<engine::CharacterActor>();
  const engine::Vector3 to{14, 0.05f, -12};
  actor->Teleport(to);
  engine::testing::RunUntilReal([] { return false; }, std::chrono::milliseconds(1500));
  auto& input = engine::Input::State();
  input.PressKey(engine::Key::Space);
  engine::testing::RunFrames(3, engine::Time::fixedDeltaTime());
  input.ReleaseKey(engine::Key::Space);
  engine::testing::RunUntilReal([] { return false; }, std::chrono::milliseconds(1500));
  auto* states = Find<CharacterStateController>();
  auto* sit = states->GetState<SitInChair>();
  ASSERT_NE(sit, nullptr);
  sit->SetCanSit(true, nullptr);
  states->EnqueueTransition<SitInChair>();
  RunThenDrainRin(3.5);

  EXPECT_TRUE(RinReceived(WSDataType::Info, [](const nlohmann::json& r) {
    return r.contains("data") && r["data"].is_object() && r["data"].value("username", "") == "Ari";
  })) << "no Info record of this client; Rin received:\n" << ReceivedText();
  EXPECT_TRUE(RinReceived(WSDataType::Move)) << ReceivedText();
  EXPECT_TRUE(RinReceived(WSDataType::Jump)) << ReceivedText();
  EXPECT_TRUE(RinReceived(WSDataType::Animation)) << ReceivedText();
  ASSERT_FALSE(received_.empty());
  for (const auto& r : received_) {
    EXPECT_EQ(r.hn, self) << r.record.dump();
    EXPECT_EQ(std::to_string(r.record.value("uid", 0u)), self) << r.record.dump();
  }
}

// Dressing: the saved skin and item come back on the local avatar when the area starts,
// its changes reach the peer as Customize records, and the peer's Info record dresses
// its remote player, the item on the bone it names.
TEST_F(RemotePlayersInAreaTest, SavedEquipmentComesBackAndEachSideSeesTheOthersClothes) {
  auto* avatars = ServiceLocator::Get<AvatarRepository>();
  // The setup's catalog load makes them wearable; this fixture skips it.
  for (const std::string& skin : {kVrm1, kLite}) avatars->SetUsableAvatar(AvatarType::Skin, skin, AvatarInfo{});
  avatars->SetUsableAvatar(AvatarType::Item, kHat, AvatarInfo{});
  avatars->SetSkin(kVrm1);
  avatars->SetItem(Hat(), 0);
  const std::string room = EnterPlaza();
  ASSERT_FALSE(room.empty());
  auto* local = Find<LocalPlayerCustomize>();
  ASSERT_NE(local, nullptr);
  ASSERT_TRUE(RunUntil([&] {
    return local->CurrentSkin().Address == kVrm1 && local->GetItemCustomizer().CurrentEquipItems().size() == 1;
  })) << "the saved skin and hat were not put on: wearing '" << local->CurrentSkin().Address << "' with "
         << local->GetItemCustomizer().CurrentEquipItems().size() << " items; saved '" << avatars->CurrentSkinAddress()
         << "' with " << avatars->CurrentEquipItemList().size() << " items";
  EXPECT_TRUE(FollowsBone(local->GetItemTransform(kHat), local->Animator(), engine::HumanoidBone::Head));
  auto* rim = local->GetComponent<PlayerRimLight>();
  ASSERT_NE(rim, nullptr);
  EXPECT_TRUE(RunUntil([&] { return RimLightIsOnTheSkin(*rim, *local); }, std::chrono::seconds(5)))
      << "the saved skin has no rim light";

  JoinAsRin(room);
  engine::Ref<OnlinePlayer> rin = RinAppearsAt({3, 0, 2}, {{kVrm1, nullptr, nullptr, ItemDataChangeInfoType::Equip},
                                                           {kHat, nullptr, Hat(), ItemDataChangeInfoType::Equip}});
  ASSERT_TRUE(rin);
  auto* avatar = rin->GetComponent<OnlinePlayerAvatar>();
  ASSERT_NE(avatar, nullptr);
  // Peers repeat their Info record; the first one made the player, a later one dresses it.
  ASSERT_TRUE(RunUntil([&] {
    RinSends(WSDataType::Info, [&] {
      SyncPlayerInfoData info = Info(kRinUid, "Rin", MoveText({3, 0, 2}, {0, 0, 0}, 1, NowMs()));
      info.items = {{kVrm1, nullptr, nullptr, ItemDataChangeInfoType::Equip},
                    {kHat, nullptr, Hat(), ItemDataChangeInfoType::Equip}};
      return info;
    }());
    return engine::testing::RunUntilReal(
        [&] {
          auto* c = rin ? avatar->Customize() : nullptr;
          return c && c->CurrentSkin().Address == kVrm1 && c->GetItemCustomizer().CurrentEquipItems().size() == 1;
        },
        std::chrono::seconds(2));
  })) << "Rin's Info record did not dress its player";
  auto* dressed = avatar->Customize();
  EXPECT_TRUE(FollowsBone(dressed->GetItemTransform(kHat), dressed->Animator(), engine::HumanoidBone::Head));

  // This client changes its skin: Rin is told, with this client's uid.
  auto changing = local->RequestUpdateSkin(kLite, nullptr);
  ASSERT_TRUE(RunUntil([&] { return changing.IsCompleted(); }));
  EXPECT_EQ(avatars->CurrentSkinAddress(), kLite);
  EXPECT_TRUE(RimLightIsOnTheSkin(*rim, *local)) << "the new skin has no rim light";
  RunThenDrainRin(2);
  EXPECT_TRUE(RinReceived(WSDataType::Customize, [](const nlohmann::json& r) {
    return r.dump().find("avatar-sample_lite") != std::string::npos;
  })) << "no Customize record of the new skin; Rin received:\n" << ReceivedText();
}

// A hostile peer: records naming Rin's uid, an operator's command, numbers out of every
// range and texts that are no records. Rin's player, this client's player and the
// table stay as they were.
TEST_F(RemotePlayersInAreaTest, AHostilePeersForgedRecordsChangeNothing) {
  const std::string room = EnterPlaza();
  ASSERT_FALSE(room.empty());
  JoinAsRin(room);
  const engine::Vector3 start{3, 0, 2};
  engine::Ref<OnlinePlayer> rin = RinAppearsAt(start);
  ASSERT_TRUE(rin);
  auto mallory = Join("Mallory", kMalloryUid, room);
  const float sizeBefore = UserRepository::GetInstance()->UserData()->Size();

  const int64_t now = NowMs();
  // As Rin: the server stamps Mallory's uid on whatever the record says.
  SendText(*mallory, kRinUid, RecordText(WSDataType::Info, kRinUid, Info(kRinUid, "NotRin", MoveText({40, 0, 40}, {0, 0, 0}, 1, now)), now));
  SendText(*mallory, kRinUid, RecordText(WSDataType::Move, kRinUid, MoveText({40, 0, 40}, {0, 0, 0}, 1, now), now));
  // An operator's command to every client's own player.
  ForceCommand grow;
  grow.scale = 8;
  SendText(*mallory, kMalloryUid, RecordText(WSDataType::ForceReSize, kMalloryUid, grow, now));
  // Garbage: numbers beyond every range, wrong lengths, wrong types, no record at all.
  for (const std::string& text : {
           std::string(R"({"ua":10,"uid":3003,"time":1,"data":"{\"pos\":[2147483647,-2147483648,2147483647],\"rot\":[99999,0,0,1],\"wc\":1,\"tms\":1}"})"),
           std::string(R"({"ua":10,"uid":3003,"time":1,"data":"{\"pos\":[1,2],\"rot\":[0,0,0,1000],\"wc\":-5,\"tms\":-1}"})"),
           std::string(R"({"ua":2,"uid":3003,"time":1e400,"data":{"uid":"x","avatarSize":-1e39,"move":"{]"}})"),
           std::string(R"({"ua":99999,"uid":3003,"time":1,"data":{}})"),
           std::string("not a record"),
       }) {
    SendText(*mallory, kMalloryUid, text);
  }
  // Long enough for everything to arrive and be replayed.
  engine::testing::RunUntilReal([] { return false; }, std::chrono::seconds(2));

  ASSERT_TRUE(rin) << "Rin's player was removed";
  EXPECT_EQ(rin->State()->UserData().Username(), "Rin");
  EXPECT_LT((rin->transform().position() - start).magnitude(), 0.1f) << "Rin's player was moved by another peer";
  EXPECT_FLOAT_EQ(UserRepository::GetInstance()->UserData()->Size(), sizeBefore) << "a peer resized this client's player";
  if (auto* other = Find<OnlineUsersManager>()->Find(kMalloryUid)) {
    const engine::Vector3 at = other->transform().position();
    EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z));
    EXPECT_LT(at.magnitude(), 1e6f);
  }
  EXPECT_LE(Find<OnlineUsersManager>()->CurrentOnlinePlayerCount(), 2);
}

}  // namespace
}  // namespace hv::testing
