#include "Core/Service/Avatar/AvatarTestSupport.h"
#include "Core/Service/Avatar/Customize/AvatarLayers.h"
#include "Core/Service/Avatar/Customize/OnlinePlayerAvatar.h"
#include "Core/Service/Player/Online/OnlinePlayersTestSupport.h"

#include "engine/Core/Testing.h"
#include "engine/Scene/SceneObject.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace hv {
namespace {

const std::string kVrm1 = "common::skin::Skin::avatar-sample_vrm1";
const std::string kHat = "common::item::Item::item-sample_hat";

SyncPlayerCustomizeData Equip(const std::string& address, std::shared_ptr<ItemEquipData> item = nullptr) {
  return {address, nullptr, std::move(item), ItemDataChangeInfoType::Equip};
}

std::shared_ptr<ItemEquipData> Hat() {
  auto hat = std::make_shared<ItemEquipData>();
  hat->address = kHat;
  ItemEquipData::EquipSetting setting;
  setting.bone = engine::HumanoidBone::Head;
  hat->equipSettings.push_back(setting);
  return hat;
}

class OnlinePlayerDressingTest : public testing::AvatarContentFixture {};

// Runs frames until the loads over the real socket are done; the server clock stands
// still meanwhile, or the table would count the wait as the player's silence.
bool SettleWithClockHeld(testing::OnlinePlayersArea& area, const std::function<bool()>& done) {
  const int64_t held = area.NowMs();
  return engine::testing::RunUntilReal([&] {
    engine::testing::RunFrames(1);
    area.clock->offsetMs += held - area.NowMs();
    return done();
  });
}

// The table's template, the player's records and the customizer meet: what a peer's Info
// record names is loaded from the avatar catalog, worn and recorded in the player's state.
TEST_F(OnlinePlayerDressingTest, AnInfoRecordWithASkinAndAnItemDressesTheRemotePlayer) {
  testing::OnlinePlayersArea area;
  SyncPlayerInfoData info = testing::Info(7, "Rin", testing::MoveText({0, 0, 0}, {0, 0, 0}, 1, area.NowMs()));
  info.avatarSize = 1;
  info.items = {Equip(kVrm1), Equip(kHat, Hat())};
  // The first record makes the player; its parts subscribe at their start, so the
  // next one (peers send one every 3 s) is the first they apply.
  area.Receive(7, WSDataType::Info, info);
  engine::testing::RunFrames(1);
  area.Receive(7, WSDataType::Info, info);

  OnlinePlayer* rin = area.users->Find(7);
  ASSERT_NE(rin, nullptr);
  auto* state = rin->GetComponent<OnlinePlayerState>();
  auto* avatar = rin->GetComponent<OnlinePlayerAvatar>();
  ASSERT_NE(avatar, nullptr);
  OnlinePlayerCustomize* customize = avatar->Customize();
  ASSERT_NE(customize, nullptr);
  ASSERT_TRUE(SettleWithClockHeld(area, [&] {
    return state->CurrentSkin().Value() == kVrm1 && state->ItemState().CurrentEquipItem().size() == 1;
  }));

  // Worn under the player's own pivot, on the remote players' layer, with the hat on its head.
  EXPECT_EQ(customize->CurrentSkin().Address, kVrm1);
  engine::SceneObject* skin = customize->CurrentSkin().SkinObject.Get();
  ASSERT_NE(skin, nullptr);
  EXPECT_EQ(skin->transform().parent(), &state->Pivot());
  EXPECT_EQ(skin->layer(), AvatarLayers::Resolve(AvatarLayers::kOnlinePlayer));
  EXPECT_EQ(state->ItemState().CurrentEquipItem()[0].address, kHat);
  EXPECT_EQ(customize->GetItemCustomizer().CurrentEquipItems(), (std::vector<std::string>{kHat}));
  ASSERT_NE(state->Animator(), nullptr);
  EXPECT_TRUE(state->Animator()->isHuman());

  // Hidden, the hat goes with the skin; shown again, both are back.
  avatar->SetVisibility(false);
  EXPECT_FALSE(state->Pivot().object().IsActiveSelf());
  avatar->SetVisibility(true);
  EXPECT_TRUE(state->Pivot().object().IsActiveSelf());
  EXPECT_TRUE(skin->IsActiveSelf());

  // The template keeps no customizer of its own: each copy dresses only itself.
  engine::SceneObject* templ = area.generator->object().transform().GetChild(0)->owner();
  EXPECT_EQ(templ->GetComponent<OnlinePlayerCustomize>(), nullptr);

  // A later Customize record reaches the same player: the hat comes off.
  area.Receive(7, WSDataType::Customize,
               SyncPlayerCustomizeData{kHat, nullptr, Hat(), ItemDataChangeInfoType::Unequip});
  ASSERT_TRUE(SettleWithClockHeld(area, [&] { return state->ItemState().CurrentEquipItem().empty(); }));
  EXPECT_TRUE(customize->GetItemCustomizer().CurrentEquipItems().empty());
}

// A peer's voxel character: the cube text of its Info record is built on the remote
// player's own bones, by the copy's own voxel builder.
TEST_F(OnlinePlayerDressingTest, TheCubeTextOfAnInfoRecordBuildsVoxelsOnTheRemotePlayersBones) {
  testing::OnlinePlayersArea area;
  SyncPlayerInfoData info = testing::Info(7, "Rin", testing::MoveText({0, 0, 0}, {0, 0, 0}, 1, area.NowMs()));
  info.items = {Equip(kVrm1)};
  area.Receive(7, WSDataType::Info, info);
  engine::testing::RunFrames(1);
  area.Receive(7, WSDataType::Info, info);
  OnlinePlayer* rin = area.users->Find(7);
  ASSERT_NE(rin, nullptr);
  auto* state = rin->GetComponent<OnlinePlayerState>();
  OnlinePlayerCustomize* customize = rin->GetComponent<OnlinePlayerAvatar>()->Customize();
  ASSERT_TRUE(SettleWithClockHeld(area, [&] { return state->CurrentSkin().Value() == kVrm1; }));
  ASSERT_NE(customize->GetCharacterMeshCreator(), nullptr);

  // One voxel on the head: bone, position, rotation, size, colour.
  info.characterCubeInfo = R"({"data":[[10, 0, 0.1, 0, 0, 0, 0, 0.1, 0.1, 0.1, 1, 0, 0, 1]]})";
  area.Receive(7, WSDataType::Info, info);
  ASSERT_TRUE(SettleWithClockHeld(area, [&] { return customize->CubeObjects().size() == 1; }));
  engine::SceneObject* voxel = customize->CubeObjects()[0].Get();
  ASSERT_NE(voxel, nullptr);
  const engine::Transform* head = state->Animator()->GetBoneTransform(engine::HumanoidBone::Head);
  ASSERT_NE(head, nullptr);
  EXPECT_EQ(voxel->transform().parent()->parent(), head) << "under the head's cube root";
  EXPECT_NE(voxel->transform().parent()->owner()->name().find("CubeRoot_"), std::string::npos);

  // The template holds no builder of its own.
  engine::SceneObject* templ = area.generator->object().transform().GetChild(0)->owner();
  EXPECT_EQ(templ->GetComponent<CharacterMeshCreator>(), nullptr);
}

}  // namespace
}  // namespace hv
