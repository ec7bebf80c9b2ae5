/*
 * Drives AvatarRepository through the service locator and compares three things with exact
 * expectations: the slots it shows, the text it puts in the preferences and the events it raises.
 * A later run is played by calling Init again on the repository, so what the tests see after
 * Restart has to come from the saved values. Events of different kinds go as text lines into one
 * shared list, which lets a test check their order across kinds. A test that restarts and then
 * looks at events calls Record after Restart, so that the list begins empty.
 */
#include "Core/Players/Avatar/AvatarRepository.h"

#include "Core/Services/SaveData/UserDataKey.h"
#include "Core/Players/Avatar/AvatarSkinService.h"
#include "Core/Players/Avatar/AvatarTestSupport.h"
#include "Core/Services/SaveData/SaveDataService.h"

#include "engine/Core/Exception.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

namespace hv {
namespace {

// The part after the last "::" is the id under which master data lists the avatar. Looking up
// "item-sample_hat" with TryGetOfficialAvatarAddress has to give back the whole of kHat.
const std::string kSkinA = "common::skin::Skin::avatar-sample_vrm0";
const std::string kSkinB = "common::skin::Skin::avatar-sample_vrm1";
const std::string kHat = "common::item::Item::item-sample_hat";
const std::string kBand = "common::item::Item::item-sample_band";
const std::string kPack = "common::item::Item::item-sample_backpack";

// Makes a fresh record at each call, so two hats are separate objects with equal addresses. The
// one default setting gives the saved text an entry to show and lets a test write to
// equipSettings[0].
std::shared_ptr<ItemEquipData> Item(const std::string& address) {
  auto item = std::make_shared<ItemEquipData>();
  item->address = address;
  item->equipSettings.push_back({});
  return item;
}

class AvatarRepositoryTest : public testing::AvatarContentFixture {
 protected:
  void SetUp() override {
    AvatarContentFixture::SetUp();
    Restart();
    Record();
  }
  // A new run: the saved values read back. Putting on a skin takes off the items that
  // may not be used, so the sample items are usable as after the title's rebuild.
  void Restart() {
    Repo().Init();
    for (const std::string& item : {kHat, kBand, kPack}) Repo().SetUsableAvatar(AvatarType::Item, item, {});
  }
  AvatarRepository& Repo() { return *ServiceLocator::Get<AvatarRepository>(); }
  std::string Saved(const std::string& key) { return engine::Preferences::Default().GetString(key, "<none>"); }

  // Every event of the repository as a line, in order.
  void Record() {
    events_.clear();
    // Dropping the old handles has to end the old subscriptions: SetUp has already recorded once,
    // and a test that calls Record again would otherwise get each event twice.
    subscriptions_.clear();
    subscriptions_.push_back(Repo().OnUpdateSkin().Subscribe([this](const std::string& s) { events_.push_back("skin " + s); }));
    subscriptions_.push_back(Repo().OnEquipItem().Subscribe([this](const AvatarRepository::EquipEvent& e) {
      // The second value is the slot number, negative for an event slot: "equip <address> -1".
      events_.push_back("equip " + e.first->address + " " + std::to_string(e.second));
    }));
    subscriptions_.push_back(Repo().OnRemoveItem().Subscribe(
        [this](const std::shared_ptr<ItemEquipData>& item) { events_.push_back("remove " + item->address); }));
    subscriptions_.push_back(Repo().OnSwapItemSlot().Subscribe([this](const std::pair<int, int>& s) {
      events_.push_back("swap " + std::to_string(s.first) + " " + std::to_string(s.second));
    }));
    subscriptions_.push_back(Repo().OnUpdateAvatar().Subscribe([this](const engine::Unit&) { events_.push_back("avatar"); }));
  }
  // Shows a null slot and a record with an empty address alike as "", so the lists compare slot
  // numbers and addresses but not how an empty slot is held.
  std::vector<std::string> Slots() {
    std::vector<std::string> slots;
    for (const auto& item : Repo().CurrentEquipItemList()) slots.push_back(item ? item->address : "");
    return slots;
  }
  void Subscribe(const std::string& collection) {
    Await(Repo().SubscribeMasterDataByCollectionInfo(collection, {}));
  }

  // Declared before subscriptions_ and so destroyed after it: the callbacks write to this list
  // through the captured this.
  std::vector<std::string> events_;
  std::vector<engine::Disposable> subscriptions_;
};

// Skin A gets a hat in slot 0 and skin B a band in slot 4. Each change of skin must bring back
// that skin's own list, in the same run and after a restart.
TEST_F(AvatarRepositoryTest, EachSkinKeepsItsOwnSlotsAcrossSkinChangesAndRestarts) {
  EXPECT_EQ(Repo().CurrentSkinAddress(), "");
  EXPECT_TRUE(Slots().empty());
  // Starting up and registering usable items writes no item text.
  EXPECT_EQ(Saved("User-Item"), "<none>");

  Repo().SetSkin(kSkinA);
  Repo().SetItem(Item(kHat), 0);
  Repo().SetSkin(kSkinB);
  EXPECT_TRUE(Slots().empty());
  // Setting a slot past the end grows the list: slot 4 on an empty list gives five slots, the
  // first four empty.
  Repo().SetItem(Item(kBand), 4);
  EXPECT_EQ(Slots(), (std::vector<std::string>{"", "", "", "", kBand}));
  Repo().SetSkin(kSkinA);
  EXPECT_EQ(Slots(), (std::vector<std::string>{kHat}));
  EXPECT_EQ(Saved("User-Skin"), kSkinA);

  // The saved text: compact, fields in order, an empty slot as an empty item.
  const std::string setting =
      R"({"bone":0,"position":{"x":0.0,"y":0.0,"z":0.0},"rotation":{"x":0.0,"y":0.0,"z":0.0},"scale":1.0,)"
      R"("defaultPosition":{"x":0.0,"y":0.0,"z":0.0},"defaultRotation":{"x":0.0,"y":0.0,"z":0.0,"w":0.0},)"
      R"("defaultScale":{"x":0.0,"y":0.0,"z":0.0}})";
  const std::string empty = R"({"address":"","equipSettings":[]})";
  // Both skins are in the text although kSkinA is the one worn. The four empty items before the
  // band are what keeps it in slot 4 when read back. The text is compared whole, so a change of
  // field order, spacing or number format fails here.
  EXPECT_EQ(Saved("User-Item"), R"({"list":[{"skinId":")" + kSkinA + R"(","itemDataList":[{"address":")" + kHat +
                                    R"(","equipSettings":[)" + setting + R"(]}]},{"skinId":")" + kSkinB +
                                    R"(","itemDataList":[)" + empty + "," + empty + "," + empty + "," + empty +
                                    R"(,{"address":")" + kBand + R"(","equipSettings":[)" + setting + "]}]}]}");

  Restart();
  EXPECT_EQ(Repo().CurrentSkinAddress(), kSkinA);
  EXPECT_EQ(Slots(), (std::vector<std::string>{kHat}));
  Repo().SetSkin(kSkinB);
  EXPECT_EQ(Slots(), (std::vector<std::string>{"", "", "", "", kBand}));
  // Items saved on an earlier run count as worn.
  ASSERT_NE(Repo().TryGetTempItemData(kBand), nullptr);
  // The hat is saved under kSkinA, and the lookup covers the worn skin's items, here those of
  // kSkinB.
  EXPECT_EQ(Repo().TryGetTempItemData(kHat), nullptr);
}

// A negative slot puts the item into the event map in place of the saved list, and changing the
// skin empties that map.
TEST_F(AvatarRepositoryTest, EventSlotsAreNeverSavedAndGoWithTheSkin) {
  Repo().SetSkin(kSkinA);
  // Taken after SetSkin, so that whatever the skin change itself saves is already in it.
  const std::string savedItems = Saved("User-Item");
  auto hat = Item(kHat);
  Repo().SetItem(hat, -1);
  // Compares pointers: the map holds the very record passed in, while EventEquipItems is checked
  // by address.
  EXPECT_EQ(Repo().EventEquipItemMap().at(-1), hat);
  EXPECT_EQ(Saved("User-Item"), savedItems);
  EXPECT_EQ(Repo().TryGetTempItemData(kHat), nullptr);
  EXPECT_EQ(Repo().EventEquipItems().at(-1).address, kHat);
  Repo().RemoveItem(kBand, true);  // not worn: nothing
  Repo().SetSkin(kSkinB);
  EXPECT_TRUE(Repo().EventEquipItemMap().empty());
  // The hat goes with the skin without a "remove" line, so a listener has to drop event items on
  // the skin event.
  EXPECT_EQ(events_, (std::vector<std::string>{"skin " + kSkinA, "equip " + kHat + " -1", "skin " + kSkinB}));
}

TEST_F(AvatarRepositoryTest, RemovingAndSwappingSlots) {
  Repo().SetSkin(kSkinA);
  Repo().SetItem(Item(kHat), 0);
  Repo().SetItem(Item(kBand), 1);
  // The hat is worn twice on purpose: RemoveItem below must empty slot 0 and leave the copy in
  // slot 2.
  Repo().SetItem(Item(kHat), 2);
  events_.clear();
  Repo().RemoveItem(kHat, false);
  EXPECT_EQ(Slots(), (std::vector<std::string>{"", kBand, kHat}));
  Repo().SwapItemSlot(0, 2);
  EXPECT_EQ(Slots(), (std::vector<std::string>{kHat, kBand, ""}));
  // Three slots exist, so 2 is the last valid index. Unlike SetItem, a swap does not grow the
  // list; a refused one changes no slot and raises no event.
  EXPECT_THROW(Repo().SwapItemSlot(1, 3), engine::ArgumentOutOfRangeException);
  EXPECT_THROW(Repo().SwapItemSlot(-1, 0), engine::ArgumentOutOfRangeException);
  EXPECT_EQ(Slots(), (std::vector<std::string>{kHat, kBand, ""}));
  // Empties the slots but keeps their number. The expected events show the order, last slot first:
  // the band in slot 1, then the hat in slot 0, and nothing for the empty slot 2.
  Repo().RemoveAllItems();
  EXPECT_EQ(Slots(), (std::vector<std::string>{"", "", ""}));
  EXPECT_EQ(events_, (std::vector<std::string>{"remove " + kHat, "swap 0 2", "remove " + kBand, "remove " + kHat}));
  Restart();
  EXPECT_EQ(Slots(), (std::vector<std::string>{"", "", ""}));

  // A changed record is the saved one.
  auto pack = Item(kPack);
  Repo().SetItem(pack, 0);
  pack->equipSettings[0].bone = engine::HumanoidBone::Head;
  // The record was edited in place after SetItem; this call reports the edit, and the restart
  // shows that the new bone reached the saved text.
  Repo().ChangeItemData(pack, ItemDataChangeInfoType::ChangeBone);
  Restart();
  EXPECT_EQ(Repo().CurrentEquipItemList()[0]->equipSettings[0].bone, engine::HumanoidBone::Head);
}

TEST_F(AvatarRepositoryTest, CubeIdsAndUnreadableSavedValues) {
  // This is 2^53 + 1, the first whole number a double cannot hold. An id passing through a double
  // would come back as 9007199254740992.
  Repo().SetCube(9007199254740993);
  EXPECT_EQ(Saved("User-Cube"), "9007199254740993");
  Restart();
  EXPECT_EQ(Repo().CurrentCube(), 9007199254740993);
  // The last text is about 1e20, beyond even an unsigned 64-bit integer. Unreadable ids must give
  // 0 and not an exception at start-up.
  for (const char* text : {"x", "", "99999999999999999999"}) {
    engine::Preferences::Default().SetString("User-Cube", text);
    Restart();
    EXPECT_EQ(Repo().CurrentCube(), 0) << text;
  }
  // A saved skin is needed so that each restart has one worn, whose slots can be read and then
  // set.
  engine::Preferences::Default().SetString("User-Skin", kSkinA);
  // Three kinds of damage: text that is not JSON, a number where the skin id should be a string,
  // and an array where an object is expected.
  for (const char* text : {"{not json", R"({"list":[{"skinId":3}]})", "[]"}) {
    engine::Preferences::Default().SetString("User-Item", text);
    Restart();
    EXPECT_TRUE(Slots().empty()) << text;
    Repo().SetItem(Item(kHat), 0);  // and the next save rewrites it
    EXPECT_NE(Saved("User-Item").find(kHat), std::string::npos);
  }
}

TEST_F(AvatarRepositoryTest, ARebuildFromTheServersCollectionsFixesSkinAndItems) {
  // Saved on an earlier run: a skin that is no longer offered, and on the first
  // offered skin an item that is not (worn twice) around one that is.
  Repo().SetSkin("common::skin::Skin::avatar-retired");
  Repo().SetSkin("common::skin::Skin::avatar-sample_vrm0");
  Repo().SetItem(Item("common::item::Item::item-retired"), 0);
  Repo().SetItem(Item(kBand), 1);
  Repo().SetItem(Item("common::item::Item::item-retired"), 2);
  // Leaves the retired skin as the saved current one, while the items stay with
  // avatar-sample_vrm0. The rebuild therefore has to change the skin first and then clean the
  // slots of the skin it chose.
  Repo().SetSkin("common::skin::Skin::avatar-retired");
  Restart();
  Record();

  Subscribe("skin");
  Subscribe("item");
  Subscribe("skin");                         // the same record is not added twice
  Subscribe("../etc");                       // logged, not raised
  // Four calls, two collections: the repeated "skin" and the refused "../etc" add nothing.
  ASSERT_EQ(Repo().SubscribedCollections().size(), 2u);
  Repo().ForceUpdateAvatarInformation();

  EXPECT_EQ(Repo().UnlockedDefaultSkins().Avatars.size(), 4u);
  // Restart had already registered the three sample items as usable; a count of 3 shows that the
  // collection did not list them a second time.
  EXPECT_EQ(Repo().UnlockedDefaultItems().Avatars.size(), 3u);
  EXPECT_EQ(Repo().CurrentSkinAddress(), "common::skin::Skin::avatar-sample_vrm0");
  // Removal empties slots without closing the gaps, so the band stays in slot 1.
  EXPECT_EQ(Slots(), (std::vector<std::string>{"", kBand, ""}));
  // Both copies of the retired item go (the later slot too), before the skin event.
  EXPECT_EQ(events_, (std::vector<std::string>{"remove common::item::Item::item-retired",
                                               "remove common::item::Item::item-retired",
                                               "skin common::skin::Skin::avatar-sample_vrm0", "avatar"}));
  EXPECT_EQ(Repo().TryGetOfficialAvatarAddress("avatar-sample_vrm1"), "common::skin::Skin::avatar-sample_vrm1");
  EXPECT_EQ(Repo().TryGetOfficialAvatarAddress("item-sample_hat"), kHat);
  EXPECT_EQ(Repo().TryGetOfficialAvatarAddress("avatar-none"), std::nullopt);
  // Usable skins are registered with the skin service, with an empty information.
  EXPECT_TRUE(ServiceLocator::Get<AvatarSkinService>()->AvatarInfoDic().contains(kSkinB));
  ASSERT_NE(Repo().AvatarInfoFor(kSkinB), nullptr);
  EXPECT_FALSE(Repo().AvatarInfoFor(kSkinB)->IsUploadAvatar());
}

// A collection that did not arrive must not be taken for one that offers nothing, or a failed
// download would strip the user's saved items.
TEST_F(AvatarRepositoryTest, ARebuildWhoseItemCollectionDidNotLoadKeepsTheSavedItems) {
  Repo().SetSkin("common::skin::Skin::avatar-sample_box");
  Repo().SetItem(Item(kBand), 1);
  const std::string saved = Saved("User-Item");
  Restart();
  Record();
  Subscribe("skin");  // the item collection's answer never came
  Repo().ForceUpdateAvatarInformation();
  EXPECT_EQ(Slots(), (std::vector<std::string>{"", kBand}));
  EXPECT_EQ(Saved("User-Item"), saved);
  // Counts the "remove" lines alone, since the rebuild may raise other events such as "avatar".
  EXPECT_EQ(std::count_if(events_.begin(), events_.end(), [](const std::string& e) { return e.starts_with("remove"); }),
            0);
}

TEST_F(AvatarRepositoryTest, MasterEntriesWithUnsafeIdsAreLeftOutOfTheUsableLists) {
  // Written before Subscribe, which reads it. An id becomes the end of an address: "x::Item::y"
  // would bring separators of its own and "../up" a parent directory step, so neither may enter
  // the lists.
  WriteContent("avatar/master/skin.json", R"({"collection_id":"skin","collection_name":"common","avatars":[
      {"id":"ok-1","type":1},{"id":"x::Item::y","type":1},{"id":"../up","type":1},{"id":"","type":1}]})");
  Subscribe("skin");
  Repo().ForceUpdateAvatarInformation();
  EXPECT_EQ(Repo().UnlockedDefaultSkins().Avatars, (std::vector<std::string>{"common::skin::Skin::ok-1"}));
  EXPECT_EQ(Repo().TryGetOfficialAvatarAddress("../up"), std::nullopt);
}

TEST_F(AvatarRepositoryTest, UsableAndUnusableListsHoldEachAddressOnce) {
  AvatarInfo uploaded;
  // The quality text is what makes the first record count as an upload. Had this second, blank
  // record replaced it, IsUploadAvatar at the end would be false.
  uploaded.quality = "v1/high";
  Repo().SetUsableAvatar(AvatarType::Skin, kSkinA, uploaded);
  Repo().SetUsableAvatar(AvatarType::Skin, kSkinA, AvatarInfo{});  // already there: the first stays
  Repo().SetUnusableAvatar(AvatarType::Item, kHat, AvatarInfo{});
  Repo().SetUnusableAvatar(AvatarType::Item, kHat, AvatarInfo{});
  // The type decides the list, not the address: with None, even an address that reads like an item
  // is left out of the item list.
  Repo().SetUsableAvatar(AvatarType::None, "common::item::Item::other", AvatarInfo{});
  EXPECT_EQ(Repo().UnlockedDefaultSkins().Avatars, (std::vector<std::string>{kSkinA}));
  EXPECT_EQ(Repo().UnusableDefaultItems().Avatars, (std::vector<std::string>{kHat}));
  EXPECT_FALSE(Repo().UnlockedDefaultItems().Contains("common::item::Item::other"));
  EXPECT_TRUE(Repo().AvatarInfoFor(kSkinA)->IsUploadAvatar());
}

}  // namespace
}  // namespace hv
