// The skin tab: the grid of owned skins folded by skin group, wearing a skin from it
// (what is saved and what is sent to the room), the variant list of the worn group,
// the refusal of skins the user may not use, and the upload slot of the sandbox.
#include "Core/UI/Customize/CustomizeWindowTestSupport.h"

#include "Core/Records/Avatar/SkinGroupData.h"
#include "Core/Services/SaveData/UserDataKey.h"
#include "Core/Records/Socket/WSSyncData.h"
#include "Core/UI/Customize/SkinCellController.h"
#include "Core/UI/Customize/SkinCustomizeController.h"
#include "Core/Players/Local/LocalPlayerEventSenders.h"
#include "Core/Room/Socket/WSClientData.h"
#include "Core/Room/Socket/WSClientSender.h"
#include "Core/Room/Socket/RoomPartsTestSupport.h"

#include "engine/Storage/Preferences.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace hv::testing {
namespace {

// Starts each test with three usable skins, one the user may not use, and kSkinVrm0 worn. Taps go
// through the opened window, and a test then reads their effect in three places: the local
// player's current skin, the saved preference and the Customize records that sender_ queued in
// data_.
class SkinTabTest : public CustomizeWindowFixture {
 protected:
  void SetUp() override {
    CustomizeWindowFixture::SetUp();
    // kSkinBox stands between the two VRM skins, yet the grid test expects kSkinVrm1 in the first
    // cell with kSkinVrm0, so folding has to reach past a neighbour that is not in the group.
    for (const std::string& skin : {kSkinVrm0, kSkinBox, kSkinVrm1}) Repo().SetUsableAvatar(AvatarType::Skin, skin, {});
    Repo().SetUnusableAvatar(AvatarType::Skin, kSkinLite, {});
    Repo().SetSkin(kSkinVrm0);
  }

  // The grid, once its first build is in.
  SkinCellController* OpenGrid() {
    // The avatar comes first because the sender is added to its root, and the sender has to be
    // there before a tap, or a worn skin would never reach data_.
    StartLocalAvatar();
    avatar_.root->AddComponent<LocalPlayerCustomizeSender>()->Construct(&sender_, ServiceLocator::Get<AvatarRepository>());
    // Null tells the test that the window did not open; callers assert on it before they touch a
    // cell.
    if (!Open(AvatarType::Skin)) return nullptr;
    auto* grid = Part("SkinGrid")->GetComponent<SkinCellController>();
    // The condition runs a frame itself at each poll, since the build moves on with the loop. Both
    // checks are needed: a list that has entries may still be loading.
    EXPECT_TRUE(engine::testing::RunUntilReal([&] {
      engine::testing::RunFrames(1);
      return !grid->skinDataList().empty() && !grid->isLoading();
    }));
    // The thumbnails of the first row, loaded one after the other.
    auto* last = Slot("Cell 0 to 4", 2)->GetComponent<SkinRowCellView>()->iconImage();
    // Thumbnails load in order, so a sprite in slot 2 means the slots before it have had their
    // turn. Each poll moves the loop's time on by 0.05 s.
    EXPECT_TRUE(engine::testing::RunUntilReal([&] {
      engine::testing::AdvanceSeconds(0.05);
      return last->sprite() != nullptr;
    }));
    return grid;
  }
  // Null when the row or the slot does not exist, so that a test can assert on it.
  engine::SceneObject* Slot(const std::string& row, int slot) {
    auto* r = Part(row);
    engine::Transform* t = r ? r->transform().Find("Slot" + std::to_string(slot)) : nullptr;
    return t ? t->owner() : nullptr;
  }
  // The node that takes the tap. The slot has to exist: the result of Slot is used without a
  // check.
  engine::SceneObject* Container(const std::string& row, int slot) {
    return Slot(row, slot)->transform().Find(SkinRowCellView::kContainer)->owner();
  }
  // Per slot of the first row: shown, equipped, marked unusable.
  std::vector<std::string> FirstRowLook() {
    std::vector<std::string> look;
    for (int i = 0; i < 5; ++i) {
      auto* view = Slot("Cell 0 to 4", i)->GetComponent<SkinRowCellView>();
      std::string s = view->container()->IsActiveSelf() ? "shown" : "hidden";
      // Marks are read on a shown slot alone, equip before unusable, so an empty slot reads
      // "hidden" whatever state its images were left in.
      if (view->container()->IsActiveSelf()) {
        if (view->equipImage()->enabled()) s += "+equip";
        if (view->unusableImage()->IsActiveSelf()) s += "+unusable";
      }
      look.push_back(s);
    }
    return look;
  }
  void Tap(engine::SceneObject* o) {
    ui_.Click(o);
    Settle();
    engine::testing::RunFrames(3);
  }
  // The skin addresses of the Customize records queued for the room.
  std::vector<std::string> SentSkins() {
    // Records of other types are skipped by their "ua" number. The addresses add up in the order
    // of the taps, so a test that taps three skins expects all three here.
    std::vector<std::string> skins;
    for (const std::string& text : data_->SyncDataList().data) {
      auto json = nlohmann::json::parse(text);
      if (json["ua"] == static_cast<int>(WSDataType::Customize)) skins.push_back(json["data"]["address"]);
    }
    return skins;
  }
  std::string Saved() { return engine::Preferences::Default().GetString(UserDataKey::GetSkinKey(), ""); }

  std::shared_ptr<WSClientData> data_ = std::make_shared<WSClientData>();
  WSClientSender sender_{data_, hv::testing::SenderCollaborators()};
};

TEST_F(SkinTabTest, TheGridFoldsGroupsAndATapWearsSavesAndSendsTheSkin) {
  auto* grid = OpenGrid();
  ASSERT_NE(grid, nullptr);
  const auto& entries = grid->skinDataList();
  ASSERT_EQ(entries.size(), 3u);
  // Four skins give three entries: kSkinVrm1 joins the entry that kSkinVrm0 opened, and the
  // unusable skin keeps an entry of its own at the end.
  EXPECT_EQ(entries[0].addresses, (std::vector<std::string>{kSkinVrm0, kSkinVrm1}));
  EXPECT_EQ(entries[1].addresses, (std::vector<std::string>{kSkinBox}));
  EXPECT_EQ(entries[2].addresses, (std::vector<std::string>{kSkinLite}));
  EXPECT_TRUE(entries[0].isUsable && entries[1].isUsable);
  EXPECT_FALSE(entries[2].isUsable);
  EXPECT_EQ(FirstRowLook(),
            (std::vector<std::string>{"shown+equip", "shown", "shown+unusable", "hidden", "hidden"}));
  EXPECT_NE(Slot("Cell 0 to 4", 1)->GetComponent<SkinRowCellView>()->iconImage()->sprite(), nullptr);

  Tap(Container("Cell 0 to 4", 1));
  EXPECT_EQ(local_->CurrentSkin().Address, kSkinBox);
  EXPECT_EQ(Saved(), kSkinBox);
  // One record, from the tap: wearing kSkinVrm0 during the setup queued nothing.
  EXPECT_EQ(SentSkins(), std::vector<std::string>{kSkinBox});
  EXPECT_EQ(FirstRowLook(), (std::vector<std::string>{"shown", "shown+equip", "shown+unusable", "hidden", "hidden"}));
  // Box has no group: no variants.
  EXPECT_TRUE(Part("SkinVariants")->GetComponent<SkinCustomizeController>()->customizeDataList().empty());
  // The message is evaluated only when the check fails, that is when failures_ has a first element
  // to show.
  EXPECT_TRUE(failures_.empty()) << failures_.front();
}

TEST_F(SkinTabTest, ASkinTheUserMayNotUseIsNeitherWornNorSavedNorSent) {
  ASSERT_NE(OpenGrid(), nullptr);
  // Taken before the tap, so the test compares with the state it found and does not depend on
  // which skin was worn or what was already queued.
  const std::string before = local_->CurrentSkin().Address;
  const auto sentBefore = SentSkins();
  Tap(Container("Cell 0 to 4", 2));
  EXPECT_EQ(local_->CurrentSkin().Address, before);
  EXPECT_NE(Saved(), kSkinLite);
  EXPECT_EQ(SentSkins(), sentBefore);
  EXPECT_EQ(FirstRowLook()[2], "shown+unusable");
}

TEST_F(SkinTabTest, TheVariantListShowsTheWornGroupAndMarksTheWornVariant) {
  ASSERT_NE(OpenGrid(), nullptr);
  // kSkinVrm0 is worn from the start, so going to the box first makes the next tap a real change
  // of skin, with a record of its own.
  Tap(Container("Cell 0 to 4", 1));  // box: no variants
  Tap(Container("Cell 0 to 4", 0));  // the group's first skin
  auto* variants = Part("SkinVariants")->GetComponent<SkinCustomizeController>();
  // The list fills some time after the tap, hence a wait for both variants of the group.
  ASSERT_TRUE(engine::testing::RunUntil([&] { return variants->customizeDataList().size() == 2; }, 300));
  EXPECT_EQ(local_->CurrentSkin().Address, kSkinVrm0);
  // Looks the cell up afresh at each call, as the list may have changed since the last one, and
  // gives null for a row that has no visible cell. A variant is read from Slot0 of its row.
  auto variantRow = [&](int row) {
    auto cells = Part("SkinVariants")->GetComponent<engine::RecyclingListView>()->VisibleCells();
    return cells.count(row) ? cells[row]->owner()->transform().Find("Slot0")->owner() : nullptr;
  };
  ASSERT_NE(variantRow(1), nullptr);
  auto equipped = [](engine::SceneObject* slot) { return slot->GetComponent<SkinRowCellModel>()->IsEquip(); };
  EXPECT_TRUE(equipped(variantRow(0)));
  EXPECT_FALSE(equipped(variantRow(1)));

  Tap(variantRow(1)->transform().Find(SkinRowCellView::kContainer)->owner());
  EXPECT_EQ(local_->CurrentSkin().Address, kSkinVrm1);
  EXPECT_EQ(Saved(), kSkinVrm1);
  EXPECT_EQ(SentSkins(), (std::vector<std::string>{kSkinBox, kSkinVrm0, kSkinVrm1}));
  // The group's cell stays marked while the user moves between its variants.
  EXPECT_EQ(FirstRowLook()[0], "shown+equip");
  engine::testing::RunFrames(3);
  EXPECT_FALSE(equipped(variantRow(0)));
  EXPECT_TRUE(equipped(variantRow(1)));
}

TEST_F(SkinTabTest, InTheSandboxTheFirstSlotIsTheUploadButtonAndTapsOnItChangeNothing) {
  // The address has to be set before the grid is built, because the build decides whether there is
  // an upload button.
  ServiceLocator::Get<UserRepositorySlot>()->current->SetCurrentAddress(std::make_shared<Address>(std::string("sandbox"), std::string()));
  auto* grid = OpenGrid();
  ASSERT_NE(grid, nullptr);
  EXPECT_TRUE(grid->isActiveUploadButton());
  auto* upload = Slot("Cell 0 to 4", 0)->GetComponent<SkinRowCellModel>();
  EXPECT_TRUE(upload->IsUploadButton());
  // The upload cell carries "0" in place of a skin address, and kSkinBox is found in slot 1, as it
  // is in the grid without the button.
  EXPECT_EQ(upload->Address(), "0");
  EXPECT_EQ(Slot("Cell 0 to 4", 1)->GetComponent<SkinRowCellModel>()->Address(), kSkinBox);
  const std::string before = local_->CurrentSkin().Address;
  Tap(Container("Cell 0 to 4", 0));
  EXPECT_EQ(local_->CurrentSkin().Address, before);
}

// Calls the grouping directly, without a window. A group takes the place of its first owned
// member, and its members keep the order in which they are owned.
TEST(SkinCellControllerTest, AddressesAreGroupedInTheOrderOfTheirFirstMembers) {
  SkinGroupData groups;
  groups.skin_groups = {{{"a1", "a2"}}, {{"c1", "c2"}}};
  // The group table holds bare ids while owned addresses carry this prefix, so the grouping has to
  // match the two forms. In the second case a2 opens a group, c1 opens another, a1 joins a2 and c2
  // joins c1, which gives {a2, a1}, {c1, c2} although the table lists a1 first.
  auto skin = [](const std::string& id) { return "common::skin::Skin::" + id; };
  struct Case {
    std::vector<std::string> owned;
    std::vector<std::vector<std::string>> grouped;
  } cases[] = {
      {{"a1", "b", "a2"}, {{"a1", "a2"}, {"b"}}},
      {{"a2", "c1", "a1", "c2"}, {{"a2", "a1"}, {"c1", "c2"}}},
      {{"c2"}, {{"c2"}}},  // one owned member of a group
      {{}, {}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> owned;
    for (const auto& id : c.owned) owned.push_back(skin(id));
    std::vector<std::vector<std::string>> expected;
    for (const auto& group : c.grouped) {
      // Opens an empty group, which back() then refers to while its members are added.
      expected.emplace_back();
      for (const auto& id : group) expected.back().push_back(skin(id));
    }
    EXPECT_EQ(SkinCellController::CreateAddressesList(owned, groups), expected);
  }
}

}  // namespace
}  // namespace hv::testing
