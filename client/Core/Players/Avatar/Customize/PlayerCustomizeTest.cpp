/*
 * Drives local and online avatars through real skin, item and voxel changes against a local
 * content server, and checks what is worn, saved, announced and requested. The fixture builds
 * avatars from test objects and steps the frame loop until their loads settle. SentRecords turns
 * the repository's events into the records a peer would read, so one avatar's changes can be
 * replayed on another. Many tests depend on order: an avatar is started before recording or
 * counting begins, and saved data is read back through Restart after the first avatar is
 * destroyed.
 */
#include "Core/Players/Avatar/Customize/LocalPlayerCustomize.h"
#include "Core/Players/Avatar/Customize/OnlinePlayerCustomize.h"

#include "Core/Records/Player/PlayerRecords.h"
#include "Core/Services/SaveData/UserDataKey.h"
#include "Core/World/Gimmick/Status/ParentConstraint.h"
#include "Core/Players/Avatar/AvatarRepository.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/Players/Avatar/AvatarModelStore.h"
#include "Core/Players/Avatar/AvatarSkinService.h"
#include "Core/Players/Avatar/AvatarTestSupport.h"
#include "Core/Players/Avatar/Customize/AvatarLayers.h"
#include "Core/Players/Avatar/Customize/CustomizeTestSupport.h"
#include "Core/Services/SaveData/SaveDataService.h"
#include "Core/Room/Socket/WSClientReceiver.h"
#include "Core/Room/Socket/WSClientSender.h"
#include "Core/Room/Socket/RoomPartsTestSupport.h"

#include "engine/Data/Proto/ProtoJson.h"
#include "engine/Data/RecordJson.h"
#include "engine/Model/VrmAvatar.h"
#include "engine/Scene/SceneObject.h"
#include "engine/Storage/Preferences.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace hv {
namespace {

const std::string kVrm0 = "common::skin::Skin::avatar-sample_vrm0";
const std::string kLite = "common::skin::Skin::avatar-sample_lite";
const std::string kPack = "common::item::Item::item-sample_backpack";
const std::string kSkins = "avatar/vandu-aas/dev/Android/skins/";

// The records the local player's customize sender makes of the repository's events.
struct SentRecords {
  std::vector<SyncPlayerCustomizeData> records;
  engine::CompositeDisposable subscriptions;

  // The handlers capture this object's address, so it must stay where it was made while the
  // subscriptions live. Make it after the set-up steps of a test, because it records from its
  // construction on.
  explicit SentRecords(AvatarRepository& repo) {
    repo.OnUpdateSkin()
        .Subscribe([this](const std::string& skin) {
          SyncPlayerCustomizeData record;
          record.address = skin;
          // The skin event carries just the address, so the info that belongs to it is looked up
          // in the repository at that moment.
          record.avatarInfo = ServiceLocator::Get<AvatarRepository>()->AvatarInfoFor(skin);
          Add(record);
        })
        .AddTo(subscriptions);
    repo.OnEquipItem()
        .Subscribe([this](const AvatarRepository::EquipEvent& e) {
          Add({e.first->address, nullptr, e.first, ItemDataChangeInfoType::Equip});
        })
        .AddTo(subscriptions);
    repo.OnRemoveItem()
        .Subscribe([this](const std::shared_ptr<ItemEquipData>& item) {
          Add({item->address, nullptr, item, ItemDataChangeInfoType::Unequip});
        })
        .AddTo(subscriptions);
  }
  // Through the wire format, as a peer reads it.
  void Add(const SyncPlayerCustomizeData& record) {
    // Writing to JSON and reading back makes the tests fail when a field does not survive the
    // trip, which a plain copy would hide.
    records.push_back(engine::RecordJson::FromJson<SyncPlayerCustomizeData>(engine::RecordJson::ToJson(record)));
  }
};

// Holds what the avatars of one test share: the receiver they listen to, the roots to destroy and
// the counter of idle frames. Each test begins with a fresh user repository and the sample items
// usable.
class PlayerCustomizeTest : public testing::AvatarContentFixture {
 protected:
  void SetUp() override {
    AvatarContentFixture::SetUp();
    UserRepository::Init();
    Restart();
  }
  void TearDown() override {
    for (auto& root : roots_) {
      // Tests that simulate a restart have destroyed a root themselves, and its reference then
      // reads as empty. Avatars go before the base fixture is torn down, and the two frames let
      // work they left behind finish.
      if (root) engine::DestroyNow(root.Get());
    }
    engine::testing::RunFrames(2);
    AvatarContentFixture::TearDown();
  }

  // A new run: the saved equipment read back, the sample items usable.
  void Restart() {
    Repo().Init();
    // Covers the three items the tests equip. Init comes first because it reads the saved
    // equipment that a restarted avatar is dressed from.
    for (const std::string& item : {testing::kSampleHat, testing::kSampleBand, kPack}) Repo().SetUsableAvatar(AvatarType::Item, item, {});
  }
  AvatarRepository& Repo() { return *ServiceLocator::Get<AvatarRepository>(); }
  std::string Saved(const std::string& key) { return engine::Preferences::Default().GetString(key, "<none>"); }

  template <class T>
  T* Avatar(testing::TestAvatar& a, const std::string& name) {
    // The caller's struct is filled before the component is made, so a test can reach the pivot,
    // the animator and the default skin through it. The root is kept for TearDown.
    a = testing::MakeAvatarObjects(name);
    roots_.push_back(a.root);
    return testing::MakeAvatar<T>(a);
  }
  LocalPlayerCustomize* StartLocal(testing::TestAvatar& a) {
    auto* local = Avatar<LocalPlayerCustomize>(a, "Local");
    // The receiver is handed over by address. It is a fixture member and outlives the avatar,
    // whose root TearDown destroys first.
    local->Constructor(&receiver_);
    // Started, and the start-up request for the saved skin has run its course.
    EXPECT_TRUE(engine::testing::RunUntilReal([&] {
      engine::testing::RunFrames(1);
      // A skin request waits a frame before it raises its loading flag, so one idle reading proves
      // nothing. The counter rises only on idle polls, and the seventh ends the wait.
      return !local->IsLoadingSkin() && !local->GetItemCustomizer().IsLoadingItem() && ++settled_ > 6;
    }));
    // Reset for the next wait, which would otherwise start past the limit and end at its first
    // idle poll.
    settled_ = 0;
    return local;
  }
  // Waits as StartLocal does, for changes that give no task to await, but looks at the skin load
  // alone.
  void Settle(PlayerCustomize& customize) {
    EXPECT_TRUE(engine::testing::RunUntilReal([&] {
      engine::testing::RunFrames(1);
      return !customize.IsLoadingSkin() && ++settled_ > 6;
    }));
    settled_ = 0;
  }
  // Replaces the first `from` in a served skin with `to` of the same length.
  void Corrupt(const std::string& file, std::string_view from, std::string_view to) {
    std::ifstream in(ContentDir() / kSkins / file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The length has to stay the same because the binary model file stores the sizes of its parts;
    // a longer or shorter text would break the container instead of the one property under test.
    const size_t at = bytes.find(from);
    // Stops with the searched text in the message when the sample no longer contains it, so a case
    // cannot pass on an undamaged file.
    ASSERT_NE(at, std::string::npos) << from;
    bytes.replace(at, from.size(), to);
    WriteContent(kSkins + file, bytes);
  }
  void ServeCharacter(int id, const std::string& voxels) {
    Server().Api().RegisterCommand("NovimCharacterGetRequest", [id, voxels](const devserver::Json& data) {
      devserver::Json answer = {{"success", true}};
      // Other ids get a successful answer without a character, which TryUpdateCube treats as a
      // failure just like an unsuccessful one.
      if (data.value("characterId", 0) == id) {
        // The voxel list sits in a "data" field inside the character's own "data", because the
        // record holds a free-form struct and the list is one entry of it.
        answer["novimCharacter"] = {{"characterId", id}, {"data", {{"data", devserver::Json::parse(voxels)}}}};
      }
      return answer;
    });
  }

  WSClientReceiver receiver_{engine::FrameLoop::Current().GetPostTarget(), hv::testing::ReceiverCollaborators()};
  std::vector<engine::Ref<engine::SceneObject>> roots_;
  int settled_ = 0;
};

engine::Transform* ItemRoot(const PlayerCustomize& customize, const ItemCustomizer& items, const std::string& address,
                            size_t index = 0) {
  (void)customize;
  // An item has one object for each bone it was equipped on. An address that is not worn or an
  // index past the last object gives null, so the caller can assert on it.
  const auto* objects = items.ItemObjects(address);
  return objects && objects->size() > index ? (*objects)[index].Transform.Get() : nullptr;
}

TEST_F(PlayerCustomizeTest, ALocalChangeIsSavedAnnouncedAndShownAlikeByAnOnlineAvatar) {
  testing::TestAvatar la, oa;
  auto* local = StartLocal(la);
  // Made after the start-up has settled, so the two changes below are all that it holds.
  SentRecords sent(Repo());
  int afterEquip = 0;
  local->OnUpdateSkinAfterItemEquip().Subscribe([&](engine::Unit) { ++afterEquip; }).AddTo(local);

  Await(local->RequestUpdateSkin(testing::kSampleVrm1, nullptr));
  Await(local->RequestEquipItem(testing::EquipItem(testing::kSampleHat, {engine::HumanoidBone::Head}), 0));

  EXPECT_EQ(local->CurrentSkin().Address, testing::kSampleVrm1);
  // The address could match while the template's object was still in place, so the object itself
  // is compared too.
  EXPECT_NE(local->CurrentSkin().SkinObject.Get(), la.defaultSkin);
  EXPECT_EQ(local->CurrentSkin().SkinObject->transform().parent(), &la.pivot->transform());
  EXPECT_EQ(local->CurrentSkin().SkinObject->layer(), AvatarLayers::Resolve(AvatarLayers::kPlayer));
  EXPECT_EQ(afterEquip, 1);
  EXPECT_EQ(Saved(UserDataKey::GetSkinKey()), testing::kSampleVrm1);
  EXPECT_NE(Saved(UserDataKey::GetItemKey()).find(testing::kSampleHat), std::string::npos);
  // The order matters as much as the count: a skin change takes worn items off, so a peer that got
  // the hat first would lose it again.
  ASSERT_EQ(sent.records.size(), 2u);
  EXPECT_EQ(sent.records[0].address, testing::kSampleVrm1);
  EXPECT_EQ(sent.records[1].address, testing::kSampleHat);
  EXPECT_EQ(sent.records[1].itemDataChangeInfoType, ItemDataChangeInfoType::Equip);

  auto* online = Avatar<OnlinePlayerCustomize>(oa, "Online");
  testing::RecordingAvatarState state;
  online->Constructor(&state);
  // Each record is awaited before the next is applied, so the hat is put on the new skin's bones
  // and not on the default skin's.
  for (const auto& record : sent.records) Await(online->ApplyCustomizeAsync(record, {}));

  EXPECT_EQ(online->CurrentSkin().Address, testing::kSampleVrm1);
  EXPECT_EQ(online->CurrentSkin().SkinObject->layer(), AvatarLayers::Resolve(AvatarLayers::kOnlinePlayer));
  EXPECT_EQ(state.skin, testing::kSampleVrm1);
  ASSERT_EQ(state.items.size(), 1u);
  EXPECT_EQ(state.items[0].address, testing::kSampleHat);
  ASSERT_TRUE(oa.animator->isHuman());
  engine::Transform* head = oa.animator->GetBoneTransform(engine::HumanoidBone::Head);
  ASSERT_NE(head, nullptr);
  // Shows that the animator was given the new skin's bone map: its head bone lies within the skin
  // just put on.
  EXPECT_TRUE(head->IsChildOf(&online->CurrentSkin().SkinObject->transform()));
  engine::Transform* hat = ItemRoot(*online, online->GetItemCustomizer(), testing::kSampleHat);
  ASSERT_NE(hat, nullptr);
  // The item hangs under the pivot and follows the bone through a constraint, so it is not a child
  // of the skin.
  EXPECT_EQ(hat->parent(), &oa.pivot->transform());
  EXPECT_EQ(hat->owner()->GetComponent<ParentConstraint>()->SourceTransform(), head);
  // The constraint moves the item during frames, so the position is compared after two of them.
  // The squared limit 1e-6 allows a distance of 0.001.
  engine::testing::RunFrames(2);
  EXPECT_LT((hat->position() - head->position()).squaredLength(), 1e-6f);
  EXPECT_EQ(online->GetItemTransform(testing::kSampleHat), hat->GetChild(0));
}

TEST_F(PlayerCustomizeTest, TheEyesAreKnownOnlyOnceANewSkinIsInPlaceAndTheHeadlessCopyIsMadeOnce) {
  testing::TestAvatar a;
  auto* local = StartLocal(a);
  engine::Vector3 eye;
  EXPECT_FALSE(local->TryGetEyePosition(eye));  // the default skin has no humanoid
  auto changing = local->RequestUpdateSkin(testing::kSampleVrm1, nullptr);
  bool parkedSeen = false;
  ASSERT_TRUE(engine::testing::RunUntilReal([&] {
    if (local->CurrentSkin().SkinObject && local->CurrentSkin().SkinObject.Get() != a.defaultSkin &&
        local->CurrentSkin().SkinObject->transform().localPosition().squaredLength() > 999) {
      parkedSeen = true;
      EXPECT_FALSE(local->TryGetEyePosition(eye));
    }
    return changing.IsCompleted();
  }));
  // Guards the check inside the loop: had the parked phase been missed, the expectation there
  // would never have run and the test would prove nothing.
  EXPECT_TRUE(parkedSeen);
  ASSERT_TRUE(local->TryGetEyePosition(eye));
  ASSERT_NE(local->Vrm10Instance(), nullptr);
  // Exact equality is meant, as the position should come straight from the model's look-at origin.
  EXPECT_EQ(eye, *local->Vrm10Instance()->LookAtOrigin());

  const auto headless = [&] {
    int n = 0;
    // Inactive objects are searched too, since a copy may be present but switched off.
    for (auto* t : local->CurrentSkin().SkinObject->GetComponentsInChildren<engine::Transform>(true)) {
      n += t->owner()->name().find("_headless_") != std::string::npos;
    }
    return n;
  };
  Await(local->SetupHeadlessModelAsync());
  const int made = headless();
  EXPECT_GT(made, 0);
  Await(local->SetupHeadlessModelAsync());
  // Compared with the first count instead of a fixed number, which depends on how many parts of
  // the sample model are copied.
  EXPECT_EQ(headless(), made);
}

TEST_F(PlayerCustomizeTest, EquippingIntoAnOccupiedSlotTakesTheOldItemOffFirst) {
  testing::TestAvatar a;
  auto* local = StartLocal(a);
  Await(local->RequestUpdateSkin(kVrm0, nullptr));
  Await(local->RequestEquipItem(testing::EquipItem(testing::kSampleHat, {engine::HumanoidBone::Head}), 0));
  SentRecords sent(Repo());
  // Turns the records so far into short signs and empties the list, so each call shows what
  // happened since the last one. An equip of "common::item::Item::item-sample_hat" reads
  // "+item-sample_hat".
  const auto kinds = [&] {
    std::vector<std::string> out;
    for (const auto& r : sent.records) {
      out.push_back((r.itemDataChangeInfoType == ItemDataChangeInfoType::Equip ? "+" : "-") +
                    r.address.substr(r.address.rfind(':') + 1));
    }
    sent.records.clear();
    return out;
  };
  // An empty slot reads as an empty string, which keeps the positions of the other slots visible
  // in the comparison.
  const auto slots = [&] {
    std::vector<std::string> out;
    for (const auto& item : Repo().CurrentEquipItemList()) out.push_back(item ? item->address : "");
    return out;
  };

  // Slot 0 holds the worn hat: it comes off, announced, before the pack goes on.
  Await(local->RequestEquipItem(testing::EquipItem(kPack, {engine::HumanoidBone::UpperChest}), 0));
  EXPECT_EQ(kinds(), (std::vector<std::string>{"-item-sample_hat", "+item-sample_backpack"}));
  EXPECT_EQ(slots(), std::vector<std::string>{kPack});
  EXPECT_EQ(local->GetItemCustomizer().CurrentEquipItems(), std::vector<std::string>{kPack});

  // An address already worn is not loaded again, and the new slot is still saved.
  Await(local->RequestEquipItem(testing::EquipItem(kPack, {engine::HumanoidBone::UpperChest}), 1));
  EXPECT_EQ(slots(), (std::vector<std::string>{kPack, kPack}));
  // Called just to drop the records of the step above, so that they do not show up in the next
  // comparison.
  kinds();

  // Event slots: the old event item comes off the event slots; the new one is not saved.
  Await(local->RequestEquipItem(testing::EquipItem(testing::kSampleHat, {engine::HumanoidBone::Head}), -1));
  Await(local->RequestEquipItem(testing::EquipItem(testing::kSampleBand, {engine::HumanoidBone::LeftHand, engine::HumanoidBone::RightHand}), -1));
  // Three entries from two calls: the hat goes on, then the band's call takes the hat off before
  // it puts the band on.
  EXPECT_EQ(kinds(), (std::vector<std::string>{"+item-sample_hat", "-item-sample_hat", "+item-sample_band"}));
  ASSERT_EQ(Repo().EventEquipItemMap().size(), 1u);
  EXPECT_EQ(Repo().EventEquipItemMap().at(-1)->address, testing::kSampleBand);
  // The band is worn but must not appear in the saved items, or a restart would bring an event
  // item back.
  EXPECT_EQ(Saved(UserDataKey::GetItemKey()).find(testing::kSampleBand), std::string::npos);

  // A refused item leaves its slot empty: the worn one came off first.
  Await(local->RequestRemoveItem(kPack, false));
  kinds();
  Await(local->RequestEquipItem(testing::EquipItem(testing::kSampleHat, {engine::HumanoidBone::Head}), 0));
  kinds();
  // A skin address passed as an item is refused by its kind. The check comes after the slot was
  // emptied, so the hat's removal is announced and no equip follows.
  Await(local->RequestEquipItem(testing::EquipItem(testing::kSampleVrm1, {engine::HumanoidBone::Head}), 0));
  EXPECT_EQ(kinds(), std::vector<std::string>{"-item-sample_hat"});
  EXPECT_EQ(slots()[0], "");

  // No call above asked for the band to come off its event slot, so this has to clear more than
  // the numbered slots.
  Await(local->RequestRemoveAllItems());
  EXPECT_TRUE(local->GetItemCustomizer().CurrentEquipItems().empty());
}

TEST_F(PlayerCustomizeTest, ARestartBringsBackTheSkinAndEverySavedItem) {
  {
    testing::TestAvatar a;
    auto* local = StartLocal(a);
    Await(local->RequestUpdateSkin(kVrm0, nullptr));
    Await(local->RequestEquipItem(testing::EquipItem(testing::kSampleHat, {engine::HumanoidBone::Head}), 0));
    Await(local->RequestEquipItem(testing::EquipItem(testing::kSampleBand, {engine::HumanoidBone::LeftLowerArm, engine::HumanoidBone::RightLowerArm}), 1));
    Await(local->RequestEquipItem(testing::EquipItem(kPack, {engine::HumanoidBone::UpperChest}), 2));
    EXPECT_EQ(local->GetItemCustomizer().CurrentEquipItems().size(), 3u);
    // The first avatar goes completely before the repository is read again, so what the second one
    // wears can come from the saved data alone.
    engine::DestroyNow(a.root);
    engine::testing::RunFrames(2);
  }
  Restart();
  testing::TestAvatar a;
  auto* local = StartLocal(a);
  EXPECT_EQ(local->CurrentSkin().Address, kVrm0);
  // The list is in equip order, and the start-up puts the items on by slot, so slots 0, 1 and 2
  // give hat, band and backpack.
  EXPECT_EQ(local->GetItemCustomizer().CurrentEquipItems(), (std::vector<std::string>{testing::kSampleHat, testing::kSampleBand, kPack}));
  const auto* band = local->GetItemCustomizer().ItemObjects(testing::kSampleBand);
  // The band was equipped on two bones, so it must come back with two objects. Index 1 belongs to
  // the second bone asked for, which shows that the bones were saved in order.
  ASSERT_TRUE(band && band->size() == 2);
  EXPECT_EQ((*band)[1].Transform->owner()->GetComponent<ParentConstraint>()->SourceTransform(),
            a.animator->GetBoneTransform(engine::HumanoidBone::RightLowerArm));
}

TEST_F(PlayerCustomizeTest, ARestartBringsBackTheVoxelCharacterOnTheBaseSkin) {
  // Two inner lists stand for two voxels, which is where the cube counts of 2 below come from.
  ServeCharacter(7, "[[10, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 1], [10, 1, 0, 0, 0, 0, 0, 1, 1, 1, 0, 1, 0, 0.5]]");
  {
    testing::TestAvatar a;
    auto* local = StartLocal(a);
    Await(local->RequestUpdateCube(7));
    // Nobody asked for this skin directly: the cube request puts it on before it fetches the
    // character.
    EXPECT_EQ(local->CurrentSkin().Address, PlayerCustomize::NovimBaseAddress);
    EXPECT_EQ(local->CubeObjects().size(), 2u);
    EXPECT_EQ(Repo().CurrentCube(), 7);
    const auto cubeText = ServiceLocator::Get<UserRepositorySlot>()->current->UserData()->CharacterCubeInfo();
    // The character's text is kept beside its id, because other players are sent the text and not
    // just a number to look up.
    ASSERT_TRUE(cubeText);
    EXPECT_NE(cubeText->find("\"data\""), std::string::npos);
    engine::DestroyNow(a.root);
    engine::testing::RunFrames(2);
  }
  Restart();
  testing::TestAvatar a;
  auto* local = StartLocal(a);
  EXPECT_EQ(local->CurrentSkin().Address, PlayerCustomize::NovimBaseAddress);
  ASSERT_EQ(local->CubeObjects().size(), 2u);
  engine::Transform* head = a.animator->GetBoneTransform(engine::HumanoidBone::Head);
  ASSERT_NE(head, nullptr);
  // A cube sits one level below the bone, under an object in between, so the bone is its parent's
  // parent.
  EXPECT_EQ(local->CubeObjects()[0]->transform().parent()->parent(), head);
  EXPECT_EQ(local->CubeObjects()[0]->layer(), AvatarLayers::kLocalCubeLayer);
}

// A character streamed onto the voxel base skin: once complete, the base skin is
// recorded (announced and saved) with the character, so that the Info record the room
// gets names it beside the cube text, and a peer dressed from that record wears the
// base skin with the same voxels. Before, the record named the skin worn before it.
TEST_F(PlayerCustomizeTest, AStreamedCharacterIsRecordedOnItsBaseSkinAndAPeerWearsItFromTheInfoRecord) {
  testing::TestAvatar la, oa;
  auto* local = StartLocal(la);
  Await(local->RequestUpdateSkin(testing::kSampleVrm1, nullptr));
  SentRecords sent(Repo());
  Await(local->RefreshSkinOrCubes());  // as the creative world does before a character stream
  ASSERT_EQ(local->CurrentSkin().Address, PlayerCustomize::NovimBaseAddress);
  EXPECT_EQ(Repo().CurrentSkinAddress(), testing::kSampleVrm1) << "nothing recorded while the character streams";
  for (float x : {0.f, 0.5f}) {
    VoxelData voxel;
    // Both voxels go on the head, which is where the peer's cubes are looked for at the end.
    voxel.bone = static_cast<int32_t>(engine::HumanoidBone::Head);
    voxel.position = {x, 0.1f, 0};
    voxel.size = {0.1f, 0.1f, 0.1f};
    voxel.color = {1, 0, 0, 1};
    EXPECT_NE(Await(local->AddCube("stream-1", voxel)), nullptr);
  }
  CharacterMeshCreator* creator = local->GetCharacterMeshCreator();
  // Done before the structure is read, so that the data taken is that of the finished character
  // and not of one still being streamed.
  creator->AdjustCubes("stream-1");
  const std::optional<google::protobuf::Struct> data = creator->GetStructureData("stream-1");
  ASSERT_TRUE(data);

  local->KeepStreamedCube(9, *data);
  EXPECT_EQ(Repo().CurrentSkinAddress(), PlayerCustomize::NovimBaseAddress);
  EXPECT_EQ(Saved(UserDataKey::GetSkinKey()), PlayerCustomize::NovimBaseAddress);
  EXPECT_EQ(Repo().CurrentCube(), 9);
  // One record for the whole stream: adding the two cubes and changing to the base skin announced
  // nothing until the character was kept.
  ASSERT_EQ(sent.records.size(), 1u);
  EXPECT_EQ(sent.records[0].address, PlayerCustomize::NovimBaseAddress);
  WSClientSender sender(std::make_shared<WSClientData>(), hv::testing::SenderCollaborators());
  const SyncPlayerInfoData info =
      engine::RecordJson::FromJson<SyncPlayerInfoData>(engine::RecordJson::ToJson(sender.BuildInfoData()));
  ASSERT_FALSE(info.items.empty());
  // The skin has to lead the entries, because they are applied in turn and a skin change would
  // take off items put on before it.
  EXPECT_EQ(info.items[0].address, PlayerCustomize::NovimBaseAddress);
  ASSERT_TRUE(info.characterCubeInfo);

  // The peer's side, as a remote player applies the record: its entries, then the cubes.
  auto* online = Avatar<OnlinePlayerCustomize>(oa, "Online");
  Await(online->ApplyInfoAsync(info, {}));
  // Comes after the info record has been applied, since the cubes are built on the bones of the
  // skin that it names.
  online->RequestUpdateCube(engine::ProtoJson::Parse<google::protobuf::Struct>(*info.characterCubeInfo));
  EXPECT_EQ(online->CurrentSkin().Address, PlayerCustomize::NovimBaseAddress);
  ASSERT_EQ(online->CubeObjects().size(), 2u);
  EXPECT_EQ(online->CubeObjects()[0]->transform().parent()->parent(),
            oa.animator->GetBoneTransform(engine::HumanoidBone::Head));

  // A second character on the same skin announces no skin again.
  local->KeepStreamedCube(10, *data);
  EXPECT_EQ(Repo().CurrentCube(), 10);
  // Still one: the recorded skin is the base skin already, so keeping another character changes
  // the id and the text only.
  EXPECT_EQ(sent.records.size(), 1u);

  // The same skin asked for again keeps the character's text; another skin takes the
  // voxels off, and the records stop carrying them.
  const auto cubeText = [] {
    return ServiceLocator::Get<UserRepositorySlot>()->current->UserData()->CharacterCubeInfo().value_or("");
  };
  Await(local->RequestUpdateSkin(std::string(PlayerCustomize::NovimBaseAddress), nullptr));
  EXPECT_NE(cubeText(), "");
  Await(local->RequestUpdateSkin(testing::kSampleVrm1, nullptr));
  EXPECT_EQ(local->CurrentSkin().Address, testing::kSampleVrm1);
  EXPECT_EQ(cubeText(), "");
  const SyncPlayerInfoData after =
      engine::RecordJson::FromJson<SyncPlayerInfoData>(engine::RecordJson::ToJson(sender.BuildInfoData()));
  // A missing field and an empty one both count as no cubes, so the test does not depend on how
  // the record writes the absence.
  EXPECT_EQ(after.characterCubeInfo.value_or(""), "");
}

// A base skin that did not load leaves the recorded skin: the character's voxels stand
// on the skin worn before, and the Info record goes on naming that one.
TEST_F(PlayerCustomizeTest, AStreamedCharacterOnAnotherSkinLeavesTheRecordedSkin) {
  testing::TestAvatar a;
  auto* local = StartLocal(a);
  Await(local->RequestUpdateSkin(testing::kSampleVrm1, nullptr));
  SentRecords sent(Repo());
  google::protobuf::Struct data;
  (*data.mutable_fields())["data"].mutable_list_value();
  // The avatar wears another skin than the base skin at this point, which is what keeps the skin
  // from being recorded with the character.
  local->KeepStreamedCube(4, data);
  EXPECT_EQ(Repo().CurrentSkinAddress(), testing::kSampleVrm1);
  EXPECT_TRUE(sent.records.empty());
  EXPECT_EQ(Repo().CurrentCube(), 4);
  EXPECT_EQ(ServiceLocator::Get<UserRepositorySlot>()->current->UserData()->CharacterCubeInfo(),
            std::optional<std::string>(R"({"data":[]})"));
}

TEST_F(PlayerCustomizeTest, OnlyTheNewestOfOverlappingSkinRequestsIsCarriedOut) {
  testing::TestAvatar a;
  auto* online = Avatar<OnlinePlayerCustomize>(a, "Online");
  testing::RecordingAvatarState state;
  online->Constructor(&state);
  int changes = 0;
  online->OnSkinChangedObservable().Subscribe([&](const std::string&) { ++changes; }).AddTo(online);

  // Same frame: only the second survives the first frame's wait.
  auto first = online->RequestUpdateSkin(kVrm0, nullptr, false);
  // Takes the request id over from the first before any frame has run. When the first one wakes it
  // finds a foreign id and gives false without loading.
  auto second = online->RequestUpdateSkin(testing::kSampleVrm1, nullptr, false);
  // An item address is refused without superseding the pending request.
  auto notASkin = online->RequestUpdateSkin(testing::kSampleHat, nullptr, false);
  Await(std::move(second));
  EXPECT_TRUE(first.IsCompleted());
  EXPECT_EQ(online->CurrentSkin().Address, testing::kSampleVrm1);
  EXPECT_EQ(changes, 1);
  // The state is written once as well: the overtaken request must not record a skin that was never
  // worn.
  EXPECT_EQ(state.skinCalls, 1);

  // During a running load: a waiting request goes on once it ends, unless a newer
  // one came meanwhile.
  auto running = online->RequestUpdateSkin(kVrm0, nullptr, false);
  // Steps until the load has really begun. A request made earlier would overtake this one in its
  // first wait, which is the case tested above.
  ASSERT_TRUE(engine::testing::RunUntilReal([&] {
    engine::testing::RunFrames(1);
    return online->IsLoadingSkin();
  }));
  auto overtaken = online->RequestUpdateSkin(kLite, nullptr, false);
  // Gives the middle request a frame of its own, so that it is overtaken while waiting for the
  // running load and not within one frame.
  engine::testing::RunFrames(1);
  auto newest = online->RequestUpdateSkin(testing::kSampleVrm1, nullptr, false);
  Await(std::move(newest));
  EXPECT_TRUE(running.IsCompleted());
  EXPECT_TRUE(overtaken.IsCompleted());
  Settle(*online);
  EXPECT_EQ(online->CurrentSkin().Address, testing::kSampleVrm1);
  // One change from the first half and two from this one: vrm0, whose load was running and is
  // completed, and vrm1 after it. The overtaken lite skin adds none.
  EXPECT_EQ(changes, 3);
  EXPECT_EQ(state.skinCalls, 3);
  // The overtaken request left before it reached the skin service, so its model was never loaded.
  // The vrm0 model was, but it is given up when no avatar wears it any more.
  EXPECT_FALSE(ServiceLocator::Get<AvatarModelStore>()->IsModelLoaded("avatar/common/skin/avatar-sample_lite"));
  EXPECT_FALSE(ServiceLocator::Get<AvatarModelStore>()->IsModelLoaded("avatar/common/skin/avatar-sample_vrm0"));
}

TEST_F(PlayerCustomizeTest, ASkinThatCannotBeLoadedKeepsTheDefaultSkinAndIsNeitherSavedNorAnnounced) {
  // One way for a skin to fail. An empty search text means that the served files stay untouched
  // and the address itself is the problem.
  struct Case {
    const char* what;
    std::string address;
    std::string_view from, to;  // a corruption of the lite skin, when set
  };
  const Case cases[] = {
      {"no such skin", "common::skin::Skin::avatar-missing", {}, {}},
      {"a required bone missing", kLite, R"("hips":{)", R"("hipz":{)"},
      {"an expression bound to a missing morph target", kLite, R"("index":1,"weight")", R"("index":9,"weight")"},
      {"no head bone to hang the look-at on", kLite, R"("head":{)", R"("hexd":{)"},
  };
  testing::TestAvatar a;
  auto* local = StartLocal(a);
  Await(local->RequestUpdateSkin(kVrm0, nullptr));
  Await(local->RequestEquipItem(testing::EquipItem(testing::kSampleHat, {engine::HumanoidBone::Head}), 0));
  // The object is remembered and not just the address, so a failed request that took the skin off
  // and loaded it again would be noticed.
  const engine::SceneObject* worn = local->CurrentSkin().SkinObject.Get();
  SentRecords sent(Repo());
  testing::TestAvatar oa;
  auto* online = Avatar<OnlinePlayerCustomize>(oa, "Online");
  testing::RecordingAvatarState state;
  online->Constructor(&state);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (!c.from.empty()) {
      // A whole skin is copied over the lite one before each corruption, so damage from earlier
      // cases does not add up and each case fails for its own reason.
      std::filesystem::copy_file(ContentDir() / kSkins / "avatar-sample_vrm1.vrm",
                                 ContentDir() / kSkins / "avatar-sample_lite.vrm",
                                 std::filesystem::copy_options::overwrite_existing);
      Corrupt("avatar-sample_lite.vrm", c.from, c.to);
    }
    Await(local->RequestUpdateSkin(c.address, nullptr));
    EXPECT_EQ(local->CurrentSkin().SkinObject.Get(), worn);
    EXPECT_EQ(local->CurrentSkin().Address, kVrm0);
    // Items come off only after a load has succeeded, so the hat must still be worn after each
    // failure.
    EXPECT_EQ(local->GetItemCustomizer().CurrentEquipItems(), std::vector<std::string>{testing::kSampleHat});
    EXPECT_EQ(Saved(UserDataKey::GetSkinKey()), kVrm0);
    EXPECT_TRUE(sent.records.empty());

    Await(online->RequestUpdateSkin(c.address, nullptr, false));
    // The online avatar never wore a loaded skin, so it has to fall back on the template's own
    // object, still active.
    EXPECT_EQ(online->CurrentSkin().SkinObject.Get(), oa.defaultSkin);
    EXPECT_TRUE(oa.defaultSkin->IsActiveSelf());
    EXPECT_EQ(state.skinCalls, 0);
  }
  // The online avatar's default skin comes from the template and is not counted. A failed load
  // that left its instance behind would raise this number.
  EXPECT_EQ(ServiceLocator::Get<AvatarModelStore>()->InstanceCount(), 2u);  // the worn vrm0 skin and the hat
}

TEST_F(PlayerCustomizeTest, HostileAddressesFromPeersAreRefusedBeforeAnyRequest) {
  const std::string hostile[] = {
      "common::skin::Skin::../../../etc/passwd",
      "common::skin::Skin::/etc/passwd",
      "common::skin::Skin::http://evil.example/x",
      "common::skin::Skin::file:avatar",
      "common::..::Skin::avatar-sample_vrm0",
      "common::skin/../x::Skin::avatar-sample_vrm0",
      "common::skin::Skin::%2e%2e",
      "common::skin::Skin::" + std::string(300, 'a'),
      "common::skin::Skin::a\nb",
  };
  testing::TestAvatar oa;
  auto* online = Avatar<OnlinePlayerCustomize>(oa, "Online");
  testing::RecordingAvatarState state;
  online->Constructor(&state);
  testing::TestAvatar la;
  auto* local = StartLocal(la);
  // Taken after the local avatar has settled, so its start-up traffic is not counted against the
  // addresses below.
  const size_t before = Server().Requests().Entries().size();
  for (const std::string& address : hostile) {
    SCOPED_TRACE(address.substr(0, 60));
    Await(online->ApplyCustomizeAsync({address, nullptr, nullptr, ItemDataChangeInfoType::Equip}, {}));
    std::string item = address;
    // Both markers are eight characters long, and the swap turns the same malformed parts into an
    // item address, so the item path is tested with them too.
    item.replace(item.find("::Skin::"), 8, "::Item::");
    auto itemData = testing::EquipItem(item, {engine::HumanoidBone::Head});
    Await(online->ApplyCustomizeAsync({item, nullptr, itemData, ItemDataChangeInfoType::Equip}, {}));
    // A peer's item record whose data names another address than the record.
    Await(online->ApplyCustomizeAsync({testing::kSampleHat, nullptr, itemData, ItemDataChangeInfoType::Equip}, {}));
    Await(local->RequestUpdateSkin(address, nullptr));
  }
  // A room command naming a skin id that is no plain id.
  receiver_.SendLocalMessage(engine::RecordJson::ToJson(
      WSSyncData<SyncChangeAvatarCommand>{WSDataType::Change_Avatar, 1, 0, {"../../x"}}));
  // A room command gives no task to await, so frames are run for the message to be handled, and
  // Settle then waits out any load it might have started.
  engine::testing::RunFrames(3);
  Settle(*local);
  // An unchanged count shows that the addresses were stopped on this side. A request answered with
  // "not found" would leave the avatar looking the same but would be counted here.
  EXPECT_EQ(Server().Requests().Entries().size(), before);
  EXPECT_EQ(state.skinCalls, 0);
  EXPECT_TRUE(state.items.empty());
  EXPECT_EQ(online->CurrentSkin().SkinObject.Get(), oa.defaultSkin);
  EXPECT_EQ(Repo().CurrentSkinAddress(), "");

  // The same command with a plain id is obeyed.
  receiver_.SendLocalMessage(engine::RecordJson::ToJson(
      WSSyncData<SyncChangeAvatarCommand>{WSDataType::Change_Avatar, 1, 0, {"avatar-sample_vrm1"}}));
  // Polls the repository because the command is carried out in later frames and hands nothing back
  // to the test.
  ASSERT_TRUE(engine::testing::RunUntilReal([&] {
    engine::testing::RunFrames(1);
    return Repo().CurrentSkinAddress() == testing::kSampleVrm1;
  }));
  // Worn, never saved: the next start puts the user's own skin back on.
  EXPECT_EQ(ServiceLocator::Get<SaveDataService>()->Load<std::string>(UserDataKey::GetSkinKey()), "");
}

TEST_F(PlayerCustomizeTest, ASkinChangeTakesTheItemsOffAndClearsTheOnlinePlayersItems) {
  testing::TestAvatar a;
  auto* online = Avatar<OnlinePlayerCustomize>(a, "Online");
  testing::RecordingAvatarState state;
  online->Constructor(&state);
  Await(online->ApplyCustomizeAsync({kVrm0, nullptr, nullptr, ItemDataChangeInfoType::Equip}, {}));
  Await(online->ApplyCustomizeAsync({testing::kSampleHat, nullptr, testing::EquipItem(testing::kSampleHat, {engine::HumanoidBone::Head}), ItemDataChangeInfoType::Equip}, {}));
  ASSERT_EQ(state.items.size(), 1u);
  // The same skin again changes nothing.
  Await(online->ApplyCustomizeAsync({kVrm0, nullptr, nullptr, ItemDataChangeInfoType::Equip}, {}));
  // Shows that a request for the worn skin ends as unchanged before the swap, which is the step
  // that takes items off and clears the state.
  EXPECT_EQ(state.items.size(), 1u);
  EXPECT_EQ(online->GetItemCustomizer().CurrentEquipItems().size(), 1u);

  auto info = std::make_shared<AvatarInfo>();
  // The info is given an id of its own so that the test can tell below that this very record
  // reached the state.
  info->id = "avatar-sample_vrm1";
  Await(online->ApplyCustomizeAsync({testing::kSampleVrm1, info, nullptr, ItemDataChangeInfoType::Equip}, {}));
  EXPECT_TRUE(online->GetItemCustomizer().CurrentEquipItems().empty());
  EXPECT_TRUE(state.items.empty());
  EXPECT_EQ(state.skin, testing::kSampleVrm1);
  ASSERT_TRUE(state.info);
  EXPECT_EQ(state.info->id, "avatar-sample_vrm1");

  // A preview's override wears the skin without recording its address.
  Await(online->RequestUpdateSkin(kVrm0, nullptr, true));
  EXPECT_EQ(online->CurrentSkin().Address, kVrm0);
  // The address stays that of the last real change while the info is replaced, here by null, so
  // the two no longer belong to the same skin after an override.
  EXPECT_EQ(state.skin, testing::kSampleVrm1);
  EXPECT_EQ(state.info, nullptr);
}

TEST_F(PlayerCustomizeTest, InfoRecordsApplyEveryEntryInOrderThenTheSize) {
  testing::TestAvatar a;
  auto* online = Avatar<OnlinePlayerCustomize>(a, "Online");
  testing::RecordingAvatarState state;
  online->Constructor(&state);
  std::vector<float> scales;
  online->OnUpdateScaleObservable().Subscribe([&](float s) { scales.push_back(s); }).AddTo(online);
  SyncPlayerInfoData info;
  // Set before the entries on purpose: the size is applied last whatever the order in which the
  // record was filled.
  info.avatarSize = 2;
  info.items = {{testing::kSampleVrm1, nullptr, nullptr, ItemDataChangeInfoType::Equip},
                {testing::kSampleHat, nullptr, testing::EquipItem(testing::kSampleHat, {engine::HumanoidBone::Head}), ItemDataChangeInfoType::Equip},
                {kPack, nullptr, testing::EquipItem(kPack, {engine::HumanoidBone::UpperChest}), ItemDataChangeInfoType::Equip}};
  Await(online->ApplyInfoAsync(info, {}));
  EXPECT_EQ(online->CurrentSkin().Address, testing::kSampleVrm1);
  // Both items are still on although the skin was part of the same record, because it came first
  // and its change was finished before they were equipped.
  EXPECT_EQ(online->GetItemCustomizer().CurrentEquipItems(), (std::vector<std::string>{testing::kSampleHat, kPack}));
  EXPECT_EQ(a.pivot->transform().localScale(), engine::Vector3(2, 2, 2));
  // The leading 1 is the property's starting value, delivered on subscribing. The 2 comes from the
  // record.
  EXPECT_EQ(scales, (std::vector<float>{1, 2}));
  online->SetLockScale(true);
  // While locked, neither the pivot nor the listeners hear of the 3, which is why it is missing
  // from the final list.
  online->UpdateScale(3);
  EXPECT_EQ(a.pivot->transform().localScale(), engine::Vector3(2, 2, 2));
  online->SetLockScale(false);
  online->UpdateScale(2);
  // Setting 2 again is announced although nothing changed, so listeners get a value for each
  // unlocked call.
  EXPECT_EQ(scales, (std::vector<float>{1, 2, 2}));
}

TEST_F(PlayerCustomizeTest, AHiddenAvatarInAWorldThatFreesHiddenSkinsLoadsItsSkinWhenShown) {
  auto world = std::make_shared<proto::WorldInfoResponse>();
  world->mutable_systeminfo();
  // With this option a hidden avatar's skin is freed instead of deactivated. It is set before the
  // avatar is made, so the whole test runs under it.
  world->mutable_areaoptions()->set_isinvisibleavatarrelease(true);
  AreaInformationService::ApplyWorldInfoResponse(world);
  testing::TestAvatar a;
  auto* online = Avatar<OnlinePlayerCustomize>(a, "Online");
  Await(online->RequestUpdateSkin(kVrm0, nullptr, false));
  online->SetVisibility(false);
  engine::testing::RunFrames(2);
  EXPECT_FALSE(online->CurrentSkin().SkinObject);
  // The model store's count shows that the object was handed back and not merely switched off.
  EXPECT_EQ(ServiceLocator::Get<AvatarModelStore>()->InstanceCount(), 0u);

  // Completes without loading anything, as the avatar is hidden. The request is just remembered.
  Await(online->RequestUpdateSkin(testing::kSampleVrm1, nullptr, false));
  EXPECT_FALSE(online->CurrentSkin().SkinObject);
  online->SetVisibility(true);
  // SetVisibility starts the load without giving a task back, so the test steps frames until it is
  // over.
  Settle(*online);
  ASSERT_TRUE(online->CurrentSkin().SkinObject);
  // The skin asked for while hidden is worn, not the one that was freed, so the replay uses the
  // newest request.
  EXPECT_EQ(online->CurrentSkin().Address, testing::kSampleVrm1);
  EXPECT_TRUE(online->CurrentSkin().SkinObject->IsActiveSelf());
}

}  // namespace
}  // namespace hv
