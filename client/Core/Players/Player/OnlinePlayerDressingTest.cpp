#include "Core/Players/Avatar/AvatarTestSupport.h"
#include "Core/Players/Avatar/Customize/AvatarLayers.h"
#include "Core/Players/Avatar/Customize/OnlinePlayerAvatar.h"
#include "Core/Players/Online/OnlinePlayersTestSupport.h"
#include "Core/Players/Player/PlayerRimLight.h"

#include "engine/Core/Testing.h"
#include "engine/Render/BuiltinShaders.h"
#include "engine/Render/Renderer.h"
#include "engine/Scene/SceneObject.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace hv {
namespace {

const std::string kVrm0 = "common::skin::Skin::avatar-sample_vrm0";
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

// Player 7's Info record, wearing `skin`.
SyncPlayerInfoData RinWearing(testing::OnlinePlayersArea& area, const std::string& skin) {
  SyncPlayerInfoData info = testing::Info(7, "Rin", testing::MoveText({0, 0, 0}, {0, 0, 0}, 1, area.NowMs()));
  info.items = {Equip(skin)};
  return info;
}

// The first record makes the player; its parts subscribe at their start, so the next
// one (peers send one every 3 s) is the first they apply.
OnlinePlayer* Arrive(testing::OnlinePlayersArea& area, const SyncPlayerInfoData& info) {
  area.Receive(7, WSDataType::Info, info);
  engine::testing::RunFrames(1);
  area.Receive(7, WSDataType::Info, info);
  return area.users->Find(7);
}

// The table's template, the player's records and the customizer meet: what a peer's Info
// record names is loaded from the avatar catalog, worn and recorded in the player's state.
TEST_F(OnlinePlayerDressingTest, AnInfoRecordWithASkinAndAnItemDressesTheRemotePlayer) {
  testing::OnlinePlayersArea area;
  SyncPlayerInfoData info = RinWearing(area, kVrm1);
  info.avatarSize = 1;
  info.items.push_back(Equip(kHat, Hat()));
  OnlinePlayer* rin = Arrive(area, info);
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
  SyncPlayerInfoData info = RinWearing(area, kVrm1);
  OnlinePlayer* rin = Arrive(area, info);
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

// The materials a skin draws with.
std::vector<std::shared_ptr<engine::Material>> SkinMaterials(engine::SceneObject& skin) {
  std::vector<std::shared_ptr<engine::Material>> out;
  for (auto* r : skin.GetComponentsInChildren<engine::SkinnedModelRenderer>(true)) {
    for (const auto& m : r->baseMaterials()) out.push_back(m);
  }
  return out;
}

// The template's rim light on a remote player: the worn skin draws with the rim shader
// at rest, a hit flashes it and it comes back to rest; a new skin takes the rim in its
// turn, and only its materials are listed.
TEST_F(OnlinePlayerDressingTest, TheRimLightFlashesTheWornSkinAndFollowsASkinChange) {
  testing::OnlinePlayersArea area;
  OnlinePlayer* rin = Arrive(area, RinWearing(area, kVrm1));
  ASSERT_NE(rin, nullptr);
  auto* state = rin->GetComponent<OnlinePlayerState>();
  OnlinePlayerCustomize* customize = rin->GetComponent<OnlinePlayerAvatar>()->Customize();
  auto* rim = rin->GetComponent<PlayerRimLight>();
  ASSERT_NE(rim, nullptr);
  ASSERT_TRUE(SettleWithClockHeld(area, [&] { return state->CurrentSkin().Value() == kVrm1; }));
  const float intensity0 = PlayerRimLight::RestingIntensity;

  // Every material of the skin is listed once, on the rim shader, at rest.
  auto expectRimAtRest = [&](engine::SceneObject& skin) {
    const auto materials = SkinMaterials(skin);
    EXPECT_FALSE(materials.empty());
    EXPECT_EQ(rim->MaterialList().size(), materials.size());
    for (const auto& m : materials) {
      EXPECT_TRUE(m->IsAlive());
      EXPECT_EQ(m->shader()->name(), engine::ToonRimShader::kName);
      EXPECT_EQ(m->GetFloat(engine::ToonRimShader::kIntensity), intensity0);
      EXPECT_EQ(m->GetFloat(engine::ToonRimShader::kAttenuationRate), PlayerRimLight::DefaultAttenuationRate);
      EXPECT_NE(std::find(rim->MaterialList().begin(), rim->MaterialList().end(), m), rim->MaterialList().end());
    }
    return materials;
  };
  // A hit: the skin's materials brighten together after the delay, then are back at rest.
  auto expectFlash = [&](const std::vector<std::shared_ptr<engine::Material>>& materials) {
    rim->Damage(false);
    float peak = 0;
    for (int frame = 0; frame < 30; ++frame) {
      engine::testing::RunFrames(1);
      const float now = materials[0]->GetFloat(engine::ToonRimShader::kIntensity);
      for (const auto& m : materials) EXPECT_EQ(m->GetFloat(engine::ToonRimShader::kIntensity), now);
      peak = std::max(peak, now);
    }
    EXPECT_GT(peak, 0.5f) << "the hit lit the rim";
    for (const auto& m : materials) EXPECT_EQ(m->GetFloat(engine::ToonRimShader::kIntensity), intensity0);
  };

  engine::SceneObject* first = customize->CurrentSkin().SkinObject.Get();
  ASSERT_NE(first, nullptr);
  const auto firstMaterials = expectRimAtRest(*first);
  expectFlash(firstMaterials);

  area.Receive(7, WSDataType::Customize, Equip(kVrm0));
  ASSERT_TRUE(SettleWithClockHeld(area, [&] { return state->CurrentSkin().Value() == kVrm0; }));
  engine::SceneObject* second = customize->CurrentSkin().SkinObject.Get();
  ASSERT_NE(second, nullptr);
  expectFlash(expectRimAtRest(*second));
  for (const auto& m : firstMaterials) EXPECT_FALSE(m->IsAlive()) << "the old skin's materials are let go";
}

}  // namespace
}  // namespace hv
