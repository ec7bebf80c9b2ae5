/*
 * Exercises the avatar records together: master data, thumbnails, cache entries, equipped items
 * and skin groups. The fixture fixes the persistent data directory, and the thumbnail test also
 * sets both storage domains, since local and remote addresses are built from that shared state.
 * Master data is parsed or created first and sorted by Init before any lookup. The last two tests
 * use plain records and need no fixture.
 */
#include "Core/Records/Avatar/AvatarMasterData.h"

#include "Core/Records/Avatar/Constants.h"
#include "Core/Records/Avatar/ItemEquipData.h"
#include "Core/Records/Avatar/SkinGroupData.h"
#include "Core/Records/Cache/AvatarItemMetaData.h"
#include "Core/Records/Cache/AvatarThumbnailMetaData.h"

#include "Base/ServiceLocatorTestScope.h"

#include "engine/App/Application.h"
#include "engine/Core/Exception.h"
#include "engine/Core/Testing.h"

#include <gtest/gtest.h>

namespace {

using hv::AvatarMasterData;

// A collection as the content server serves it: a skin, an item, and an entry of a
// kind this client does not know.
constexpr const char* kMasterJson = R"({
  "collection_id": "skin", "collection_name": "common",
  "avatars": [
    {"id": "avatar-a", "type": 1, "name": "A", "title": "t", "disc": "d", "thum_path": "avatar/thumb/a_{0}.png",
     "secret": true, "emote_ids": ["wave"], "file_path": "avatar/common/skin/avatar-a", "pose": "Standing",
     "animation": "default", "dead_animation": "down"},
    {"id": "hat", "type": 2, "name": "Hat", "thum_path": "avatar/thumb/hat.png", "gimmicks": ["float"],
     "attach_settings": [{"bone": "Head", "file_path": "avatar/common/item/hat"}], "animation": "hold"},
    {"id": "odd", "type": 3, "name": "Odd"}
  ]
})";

class AvatarMasterDataTest : public ::testing::Test {
 protected:
  // A fixed directory makes the local paths below predictable: "/data/app" plus "/" plus the
  // thumbnail path.
  void SetUp() override { engine::Application::Instance().SetPersistentDataPath("/data/app"); }
  engine::testing::TestLoop loop;
  hv::testing::ServiceLocatorTestScope services;
};

// The three entries have types 1, 2 and 3, so one lands in skins, one in items, and the third
// stays in avatars alone.
TEST_F(AvatarMasterDataTest, InitSortsEntriesIntoSkinsAndItems) {
  auto master = engine::RecordJson::FromJson<AvatarMasterData>(kMasterJson);
  EXPECT_TRUE(master.skins.empty());  // absent keys read as empty lists
  master.Init();

  ASSERT_EQ(master.avatars.size(), 3u);
  ASSERT_EQ(master.skins.size(), 1u);
  ASSERT_EQ(master.items.size(), 1u);

  const hv::SkinData* skin = master.GetSkinData("avatar-a");
  // ASSERT stops the test here, before a null pointer would be dereferenced by the checks that
  // follow.
  ASSERT_NE(skin, nullptr);
  EXPECT_EQ(skin->file_path, "avatar/common/skin/avatar-a");
  EXPECT_EQ(skin->dead_animation, "down");
  EXPECT_TRUE(skin->secret);
  EXPECT_EQ(skin->emote_ids, std::vector<std::string>{"wave"});
  EXPECT_EQ(skin->Posing(), hv::HumanPosing::Standing);

  const hv::ItemData* item = master.GetItemData("hat");
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->animation, "hold");
  EXPECT_EQ(item->gimmicks, std::vector<std::string>{"float"});
  ASSERT_EQ(item->attach_settings.size(), 1u);
  EXPECT_EQ(item->attach_settings[0].Bone(), engine::HumanoidBone::Head);

  // Each lookup searches its own list: "hat" exists but is an item, and "odd" was sorted into
  // neither list.
  EXPECT_EQ(master.GetSkinData("hat"), nullptr);
  EXPECT_EQ(master.GetItemData("odd"), nullptr);
  EXPECT_EQ(master.GetSkinData("odd"), nullptr);
  EXPECT_EQ(master.GetSkinData("Avatar-a"), nullptr);  // exact text
}

// Create only fills avatars; the skin checked here appears because Init runs after it.
TEST_F(AvatarMasterDataTest, UploadedAvatarGetsOneSkinInTheUserStorage) {
  auto master = AvatarMasterData::Create("u123");
  master.Init();
  EXPECT_EQ(master.collection_id, "u123");
  EXPECT_EQ(master.collection_name, "u123");
  EXPECT_TRUE(master.isUserResource);
  EXPECT_TRUE(master.items.empty());
  ASSERT_EQ(master.skins.size(), 1u);
  const hv::SkinData& skin = master.skins[0];
  EXPECT_EQ(skin.id, "u123");
  EXPECT_EQ(skin.title, "u123");
  EXPECT_EQ(skin.file_path, "avatar/default/skin/u123.aas");
  EXPECT_EQ(skin.thum_path, "avatars/res/u123/origin/icon.png");
  EXPECT_EQ(skin.animation, "default");
  EXPECT_EQ(skin.pose, "");
}

TEST_F(AvatarMasterDataTest, NamesOutsideTheEnumerationsAreArgumentErrors) {
  hv::ItemData::AttachData attach;
  // The member name is "Head", so the lower-case spelling must be refused rather than matched
  // loosely.
  attach.bone = "head";
  EXPECT_THROW(attach.Bone(), engine::ArgumentException);
  // A new SkinData has an empty pose, which throws as well: there is no fallback to Standing.
  hv::SkinData skin;
  EXPECT_THROW(skin.Posing(), engine::ArgumentException);
}

TEST_F(AvatarMasterDataTest, ThumbnailsResolveBelowTheRightStorageAndMakeTheirCacheEntries) {
  // The domains must be set before the remote addresses are read, because the prefixes are empty
  // until then. Two different hosts show which storage each thumbnail picks.
  hv::ServiceLocator::Get<hv::Avatar::Constants>()->SetResourceStorageDomain("https://res.example.test");
  hv::ServiceLocator::Get<hv::Avatar::Constants>()->SetUserResourceStorageDomain("https://user.example.test");
  auto master = engine::RecordJson::FromJson<AvatarMasterData>(kMasterJson);
  master.Init();

  // The argument false selects the resource storage, and "a_{0}.png" becomes "a_256.png".
  const auto sized = master.skins[0].GetThumbnailMasterData(false, "256");
  EXPECT_EQ(sized.thum_path, "avatar/thumb/a_256.png");
  EXPECT_EQ(sized.GetRemoteUri(), "https://res.example.test/avatar/thumb/a_256.png");
  EXPECT_EQ(sized.GetLocalPath(), "/data/app/avatar/thumb/a_256.png");
  EXPECT_EQ(sized.GetLocalUri(), "file:///data/app/avatar/thumb/a_256.png");

  // The path of the hat has no placeholder, so the size has no effect; true moves only the host to
  // the user storage.
  const auto plain = master.items[0].GetThumbnailMasterData(true, "256");
  EXPECT_EQ(plain.thum_path, "avatar/thumb/hat.png");
  EXPECT_EQ(plain.GetRemoteUri(), "https://user.example.test/avatar/thumb/hat.png");

  auto entry = sized.CreateMetaData();
  // The cast checks the concrete type behind the shared base pointer, which the path comparisons
  // alone would not show.
  ASSERT_NE(dynamic_cast<hv::AvatarThumbnailMetaData*>(entry.get()), nullptr);
  EXPECT_EQ(entry->RemotePath, sized.GetRemoteUri());
  EXPECT_EQ(entry->LocalPath, sized.GetLocalPath());

  auto itemEntry = master.items[0].attach_settings[0].CreateMetaData();
  ASSERT_NE(dynamic_cast<hv::AvatarItemMetaData*>(itemEntry.get()), nullptr);
  // The item's entry keeps file_path as it stands, without the storage prefix that a thumbnail's
  // RemotePath carries.
  EXPECT_EQ(itemEntry->RemotePath, "avatar/common/item/hat");
}

// The bounds come from defaultScale and not from scale: with an attached scale of 1 on each axis
// they are 2 and 0.5.
TEST(ItemEquipData, ScaleBoundsAndSavedFormKeepTheBoneNumber) {
  hv::ItemEquipData::EquipSetting setting;
  EXPECT_EQ(setting.scale, 1.0f);
  // A zero w tells the unattached state from the identity rotation, whose w is 1.
  EXPECT_EQ(setting.defaultRotation.w, 0.0f);
  setting.defaultScale = {1, 1, 1};
  EXPECT_EQ(setting.MaxScale(), engine::Vector3(2, 2, 2));
  EXPECT_EQ(setting.MinScale(), engine::Vector3(0.5f, 0.5f, 0.5f));

  setting.bone = engine::HumanoidBone::LeftHand;
  const hv::ItemEquipData equip{"common::item::Item::hat", {setting}};
  const std::string json = engine::RecordJson::ToJson(equip);
  // The bone is saved as its number, so renumbering the enumeration would change the meaning of
  // saved data.
  EXPECT_NE(json.find(R"("bone":17)"), std::string::npos) << json;
  const auto back = engine::RecordJson::FromJson<hv::ItemEquipData>(json);
  ASSERT_EQ(back.equipSettings.size(), 1u);
  EXPECT_EQ(back.equipSettings[0].bone, engine::HumanoidBone::LeftHand);
  EXPECT_EQ(back.equipSettings[0].defaultScale, engine::Vector3(1, 1, 1));
}

TEST(SkinGroupData, FindsTheFirstGroupListingTheSkin) {
  const auto groups = engine::RecordJson::FromJson<hv::SkinGroupData>(
      R"({"skin_groups":[{"skins":["a","b"]},{"skins":["b","c"]}]})");
  ASSERT_NE(groups.GetSkinGroupByCustomId("b"), nullptr);
  // Skin "b" is in both groups. Comparing addresses proves that the first one is returned, and
  // that it is the stored group and not a copy.
  EXPECT_EQ(groups.GetSkinGroupByCustomId("b"), &groups.skin_groups[0]);
  EXPECT_EQ(groups.GetSkinGroupByCustomId("c"), &groups.skin_groups[1]);
  EXPECT_EQ(groups.GetSkinGroupByCustomId("B"), nullptr);
}

}  // namespace
