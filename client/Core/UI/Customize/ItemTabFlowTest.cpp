// The item tab driven as a user drives it: tap the tab, tap an item of the grid, pick
// a tool and drag the handle; what is saved ("User-Item") and what is sent (the
// Customize record) is checked as a peer and a restart would read it.

#include "Core/UI/Customize/ItemCustomizeLifetimeScope.h"
#include "Core/UI/Customize/ItemCustomizeTemplate.h"

#include "Core/Records/Player/PlayerRecordReader.h"
#include "Core/Records/Player/PlayerRecords.h"
#include "Core/Services/SaveData/UserDataKey.h"
#include "Core/Players/Avatar/AvatarRepository.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/Players/Avatar/AvatarTestSupport.h"
#include "Core/Players/Avatar/Customize/CustomizeTestSupport.h"
#include "Core/Players/Local/LocalPlayerEventSenders.h"
#include "Core/Room/Socket/WSClientData.h"
#include "Core/Room/Socket/WSClientReceiver.h"
#include "Core/Room/Socket/WSClientSender.h"
#include "Core/Room/Socket/RoomPartsTestSupport.h"

#include "engine/Data/RecordJson.h"
#include "engine/Render/RenderTexture.h"
#include "engine/Storage/Preferences.h"
#include "engine/UI/Screen.h"
#include "engine/UI/UiTestDriver.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <vector>

namespace hv {
namespace {

const std::string kVrm1 = "common::skin::Skin::avatar-sample_vrm1";
const std::string kHat = "common::item::Item::item-sample_hat";
const std::string kBand = "common::item::Item::item-sample_band";
const std::string kPack = "common::item::Item::item-sample_backpack";

// Puts a dressed local avatar, a preview camera and the built item tab in one scene, so that a
// simulated tap runs the whole way to the saved preferences and the outgoing records. Tests read
// those two ends through SavedItem and SentCustomize as well as asking the widgets.
class ItemTabFlowTest : public testing::AvatarContentFixture {
 protected:
  void SetUp() override {
    AvatarContentFixture::SetUp();
    UserRepository::Init();
    Repo().Init();
    // The grid lists these as hat, band and then the unusable pack, so the tests reach them as
    // columns 0, 1 and 2 of row 0.
    for (const std::string& item : {kHat, kBand}) Repo().SetUsableAvatar(AvatarType::Item, item, {});
    Repo().SetUnusableAvatar(AvatarType::Item, kPack, {});
    engine::Screen::SetSize(1080, 1920);

    // The local avatar in the scene, wearing a humanoid skin.
    avatar_ = testing::MakeAvatarObjects("Local");
    roots_.push_back(avatar_.root);
    local_ = testing::MakeAvatar<LocalPlayerCustomize>(avatar_);
    local_->Constructor(&receiver_);
    Settle();
    Await(local_->RequestUpdateSkin(kVrm1, nullptr));
    sender_ = avatar_.root->AddComponent<LocalPlayerCustomizeSender>();
    sender_->Construct(&wsSender_, ServiceLocator::Get<AvatarRepository>());

    // The preview: a camera looking at the avatar's front, its picture the upper half of
    // the screen, above the tab's controls.
    auto* cameraObject = engine::SceneObject::Create("PreviewCamera");
    roots_.push_back(cameraObject);
    // Three units in front of the avatar and turned by 180 degrees about Y, the camera sees it
    // face on with world X mirrored.
    cameraObject->transform().SetPosition({0, 1.0f, 3.f});
    cameraObject->transform().SetRotation(engine::Quaternion::Euler(0, 180, 0));
    camera_ = cameraObject->AddComponent<engine::Camera>();
    // 1080 by 960 is exactly the upper half of the 1080 by 1920 screen, so a pixel of the picture
    // is a pixel of the screen. DragFrom depends on that.
    camera_->SetTargetTexture(std::make_shared<engine::RenderTexture>(1080, 960));

    auto* canvasObject = engine::SceneObject::Create<engine::RectTransform>("Canvas");
    roots_.push_back(canvasObject);
    canvasObject->AddComponent<engine::Canvas>();
    canvasObject->AddComponent<engine::CanvasRaycaster>();
    host_ = canvasObject->AddComponent<CustomizeItemTabHost>();
    host_->SetPreviewCamera(camera_);
    auto* viewer = engine::SceneObject::Create<engine::RectTransform>("Viewer", canvasObject);
    auto* viewerRect = engine::RectTransform::Of(viewer);
    viewerRect->SetAnchors({0, 0.5f}, {1, 1});
    viewerRect->SetSizeDelta({0, 0});
    // The tab's panel: the lower half.
    auto* panel = engine::SceneObject::Create<engine::RectTransform>("ItemPanel", canvasObject);
    engine::RectTransform::Of(panel)->SetAnchors({0, 0}, {1, 0.5f});
    engine::RectTransform::Of(panel)->SetSizeDelta({0, 0});
    tab_ = ItemCustomizeTemplate::Build(panel, viewerRect, host_);
    engine::testing::RunFrames(2);
  }
  void TearDown() override {
    // Thumbnail loads write the download cache on a worker; let those writes land.
    const auto start = std::chrono::steady_clock::now();
    engine::testing::RunUntilReal([&] {
      engine::testing::RunFrames(1);
      return std::chrono::steady_clock::now() - start > std::chrono::milliseconds(400);
    });
    // A Ref is empty once its object is destroyed, hence the check. The scene goes before the base
    // fixture's own teardown, with two frames run in between.
    for (auto& root : roots_) {
      if (root) engine::DestroyNow(root.Get());
    }
    engine::testing::RunFrames(2);
    AvatarContentFixture::TearDown();
  }

  AvatarRepository& Repo() { return *ServiceLocator::Get<AvatarRepository>(); }
  // Waits until neither a skin nor an item is loading. The counter stands last in the condition,
  // so it advances just on frames with no load running, and the wait ends on the seventh of them.
  // This leaves time for work that begins a few frames after a request.
  void Settle() {
    int frames = 0;
    EXPECT_TRUE(engine::testing::RunUntilReal([&] {
      engine::testing::RunFrames(1);
      return !local_->IsLoadingSkin() && !local_->GetItemCustomizer().IsLoadingItem() && ++frames > 6;
    }));
  }
  void Until(const std::function<bool()>& done) {
    EXPECT_TRUE(engine::testing::RunUntilReal([&] {
      engine::testing::RunFrames(1);
      return done();
    }));
  }
  // Rows hold five items and are named by their first and last index, so row 1 is "Cell 5 to 9".
  // The row must have been built already, because the lookup result is used unchecked.
  engine::SceneObject* Column(int row, int column) {
    const int first = row * 5;
    engine::SceneObject* cell = ui_.FindByName("Cell " + std::to_string(first) + " to " + std::to_string(first + 4));
    return cell->transform().GetChild(column)->owner();
  }
  // Decodes the queued outgoing records and skips those of other kinds. Reading leaves the queue
  // as it was, so records pile up over a test; tests take the count before an action and compare
  // it afterwards.
  std::vector<SyncPlayerCustomizeData> SentCustomize() {
    std::vector<SyncPlayerCustomizeData> out;
    for (const std::string& record : wsData_->SyncDataList().data) {
      if (auto data = ReadPlayerRecord<SyncPlayerCustomizeData>(record)) out.push_back(*data);
    }
    return out;
  }
  // Reads the stored JSON instead of the repository, so it shows what a restart would load. The
  // null and empty checks matter because a slot list may hold gaps: with an item in slot 2 alone,
  // slots 0 and 1 have nothing to return.
  ItemEquipData SavedItem(size_t slot) {
    const std::string saved = engine::Preferences::Default().GetString(UserDataKey::GetItemKey(), "");
    // Only the one skin wears items here.
    for (const auto& pair : SkinItemDataPairList::FromJson(saved).list) {
      if (pair.itemDataList && slot < pair.itemDataList->size() && (*pair.itemDataList)[slot] &&
          !(*pair.itemDataList)[slot]->address.empty()) {
        return *(*pair.itemDataList)[slot];
      }
    }
    ADD_FAILURE() << "nothing saved in slot " << slot << ": " << saved;
    return {};
  }
  // Drags from a world point of the preview by a screen offset; the preview's picture
  // starts halfway up the screen.
  void DragFrom(engine::Vector3 world, engine::Vector2 by) {
    // Height within the picture runs from 0 to 960, and the picture's bottom edge is at 960 on the
    // screen: a point at 480 in the picture is dragged from 1440.
    const engine::Vector3 s = camera_->WorldToScreenPoint(world);
    const engine::Vector2 from{s.x, s.y + 960};
    ui_.DragAt(from, from + by, 6);
  }

  WSClientReceiver receiver_{engine::FrameLoop::Current().GetPostTarget(), hv::testing::ReceiverCollaborators()};
  // Declared before the sender, which is built from it: members are initialised in declaration
  // order.
  std::shared_ptr<WSClientData> wsData_ = std::make_shared<WSClientData>();
  WSClientSender wsSender_{wsData_, hv::testing::SenderCollaborators()};
  testing::TestAvatar avatar_;
  // The raw pointers here are components owned by scene objects in roots_, so they are dead once
  // TearDown has destroyed those.
  LocalPlayerCustomize* local_ = nullptr;
  LocalPlayerCustomizeSender* sender_ = nullptr;
  engine::Camera* camera_ = nullptr;
  CustomizeItemTabHost* host_ = nullptr;
  ItemCustomizeTemplate::Built tab_;
  std::vector<engine::Ref<engine::SceneObject>> roots_;
  engine::UiTestDriver ui_;
};

TEST_F(ItemTabFlowTest, EquipAnItemMoveItWithTheHandleAndItIsSavedAndSent) {
  host_->SelectAvatar(AvatarType::Item);
  auto* grid = tab_.root->GetComponentInChildren<ItemCellController>(true);
  // The three entries are the two usable items and the unusable one; a tap before the load ends
  // could find no filled cell.
  Until([&] { return grid->GetData().size() == 3 && !grid->IsLoading(); });
  engine::testing::RunFrames(2);
  EXPECT_FALSE(tab_.handle->owner()->IsActiveSelf()) << "nothing in the chosen slot";

  // The hat is the first usable item; the backpack, unusable, comes last with the overlay.
  auto* hatColumn = Column(0, 0)->GetComponent<ItemRowCellView>();
  EXPECT_TRUE(Column(0, 2)->GetComponent<ItemRowCellView>()->ShowsUnusable());
  EXPECT_FALSE(Column(0, 3)->GetComponent<ItemRowCellView>()->ShowsItem());
  ui_.Click(Column(0, 0));
  Until([&] { return local_->GetItemTransform(kHat) != nullptr && hatColumn->ShowsEquipMark(); });
  Settle();
  ASSERT_NE(ItemCustomizeModel::TryGetItemData(*ServiceLocator::Get<AvatarRepository>(), 0), nullptr);
  EXPECT_EQ(ItemCustomizeModel::TryGetItemData(*ServiceLocator::Get<AvatarRepository>(), 0)->address, kHat);
  engine::Transform* hat = local_->GetItemTransform(kHat);
  EXPECT_TRUE(tab_.handle->owner()->IsActiveSelf());
  EXPECT_EQ(tab_.handle->Target(), hat);

  // An unusable item is not put on.
  ui_.Click(Column(0, 2));
  // Nothing should happen here, so there is no event to wait for; ten frames give a wrong equip
  // time to show itself.
  engine::testing::RunFrames(10);
  EXPECT_EQ(Repo().CurrentEquipItemList().size(), 1u);

  // Position tool, then drag the X axis handle to the avatar's right.
  ui_.Click(ui_.FindByName("PositionToggle"));
  EXPECT_EQ(tab_.handle->GetHandleType(), ItemTransformHandle::HandleType::Position);
  const engine::Vector3 before = hat->position();
  const engine::Vector3 xHandle = tab_.handle->transform().Find("Position/X")->position();
  const size_t sentBefore = SentCustomize().size();
  // Left on the screen is +X in the world, since the camera looks back along -Z. The checks below
  // take absolute values, so they test the axis and not the sign.
  DragFrom(xHandle, {-120, 0});
  const engine::Vector3 moved = hat->position() - before;
  EXPECT_GT(std::fabs(moved.x), 0.01f) << "moved along the avatar's right";
  EXPECT_LT(std::fabs(moved.y) + std::fabs(moved.z), 1e-3f);
  EXPECT_FALSE(tab_.handle->IsDragging());

  const auto sent = SentCustomize();
  ASSERT_EQ(sent.size(), sentBefore + 1) << "one record per finished drag";
  EXPECT_EQ(sent.back().itemDataChangeInfoType, ItemDataChangeInfoType::ChangeTransform);
  ASSERT_TRUE(sent.back().itemData);
  ASSERT_FALSE(sent.back().itemData->equipSettings.empty());
  const engine::Vector3 offset = sent.back().itemData->equipSettings[0].position;
  EXPECT_GT(std::fabs(offset.x), 0.01f);
  // Saved is compared with sent, not with the world shift: a restart and a peer must end up with
  // the same offset.
  EXPECT_NEAR(SavedItem(0).equipSettings[0].position.x, offset.x, 1e-5f);
}

TEST_F(ItemTabFlowTest, AScaleDragIsBoundedAndNeverStoresANonFiniteScale) {
  host_->SelectAvatar(AvatarType::Item);
  Await(local_->RequestEquipItem(kHat, 0, {}));
  Settle();
  engine::Transform* hat = local_->GetItemTransform(kHat);
  ASSERT_NE(hat, nullptr);
  ui_.Click(ui_.FindByName("ScaleToggle"));
  ASSERT_EQ(tab_.handle->GetHandleType(), ItemTransformHandle::HandleType::Scale);
  const float startX = hat->localScale().x;

  // Far out along X: capped at twice the default scale.
  const engine::Vector3 xHandle = tab_.handle->transform().Find("Scale/X")->position();
  // 600 pixels overshoots the limit, so the result shows the cap and not the length of the drag.
  DragFrom(xHandle, {-600, 0});
  EXPECT_NEAR(hat->localScale().x, startX * 2, 1e-3f);
  const auto saved = SavedItem(0).equipSettings[0];
  // The stored scale is a factor on the default size, so it reads 2 whatever startX was.
  EXPECT_NEAR(saved.scale, 2.f, 1e-3f);

  // A placement that is not a number is neither saved nor sent.
  const size_t sentBefore = SentCustomize().size();
  // The NaN is written straight to the transform because a drag of the handle is bounded. The
  // request must drop it whole: no new record, and the saved factor still 2. EXPECT_NEAR would
  // fail on a stored NaN, as a NaN difference is never within the tolerance.
  hat->SetLocalScale({std::nanf(""), 1, 1});
  local_->RequestChangeTransform(ItemCustomizeModel::TryGetItemData(*ServiceLocator::Get<AvatarRepository>(), 0), *hat, 0);
  EXPECT_EQ(SentCustomize().size(), sentBefore);
  EXPECT_NEAR(SavedItem(0).equipSettings[0].scale, 2.f, 1e-3f);
}

TEST_F(ItemTabFlowTest, ResetPutsTheItemBackOnItsMasterBoneAndPlacementAndSendsBoth) {
  host_->SelectAvatar(AvatarType::Item);
  Await(local_->RequestEquipItem(kHat, 0, {}));
  Settle();
  auto item = ItemCustomizeModel::TryGetItemData(*ServiceLocator::Get<AvatarRepository>(), 0);
  ASSERT_NE(item, nullptr);
  // Both the bone and the offset are moved off their defaults first, so that the reset has two
  // things to undo.
  local_->RequestChangeTargetBone(item, engine::HumanoidBone::LeftLowerArm, 0);
  engine::Transform* hat = local_->GetItemTransform(kHat);
  hat->SetLocalPosition(hat->localPosition() + engine::Vector3{0.2f, 0, 0});
  local_->RequestChangeTransform(item, *hat, 0);
  // The item pointer sees the requested change without being fetched again; this check makes sure
  // there is an offset to reset.
  ASSERT_GT(item->equipSettings[0].position.magnitude(), 0.1f);
  const size_t sentBefore = SentCustomize().size();

  ui_.Click(ui_.FindByName("ResetButton"));
  Until([&] { return SentCustomize().size() == sentBefore + 2; });
  const auto sent = SentCustomize();
  ASSERT_EQ(sent.size(), sentBefore + 2);
  // Bone first, then placement: a peer that applies them in order ends on the head with the
  // default offset.
  EXPECT_EQ(sent[sentBefore].itemDataChangeInfoType, ItemDataChangeInfoType::ChangeBone);
  EXPECT_EQ(sent[sentBefore + 1].itemDataChangeInfoType, ItemDataChangeInfoType::ChangeTransform);
  EXPECT_EQ(item->equipSettings[0].bone, engine::HumanoidBone::Head) << "the master's first attach bone";
  EXPECT_LT(item->equipSettings[0].position.magnitude(), 1e-5f);
  EXPECT_NEAR(item->equipSettings[0].scale, 1.f, 1e-5f);
  EXPECT_EQ(SavedItem(0).equipSettings[0].bone, engine::HumanoidBone::Head);
}

TEST_F(ItemTabFlowTest, SlotsToolsAndMarkersFollowTheChosenSlot) {
  host_->SelectAvatar(AvatarType::Item);
  Await(local_->RequestEquipItem(kHat, 0, {}));
  Settle();
  auto* slots = tab_.root->GetComponentInChildren<ItemSlotHandler>(true);
  auto* markers = tab_.root->GetComponentInChildren<BoneMarkerHandler>(true);
  // The list is indexed by the bone's enum value, which the elbow lookup below relies on.
  EXPECT_EQ(markers->BoneMarkers().size(), 55u);
  ASSERT_NE(markers->SelectedMarker(), nullptr);
  EXPECT_EQ(markers->SelectedMarker()->Bone(), engine::HumanoidBone::Head);
  EXPECT_TRUE(markers->IsVisible()) << "the bone tool is chosen at start";

  // Slot 1 is empty: tool bar and handle go, the head stays marked; a marker tap does nothing.
  ui_.Click(ui_.Find("Canvas/ItemPanel/ItemTabContent/SlotBar/Slot1/Icon"));
  EXPECT_EQ(slots->SelectedSlotNumber(), 1);
  EXPECT_FALSE(tab_.handle->owner()->IsActiveSelf());
  EXPECT_EQ(markers->SelectedMarker()->Bone(), engine::HumanoidBone::Head);

  // Back on slot 0, the left elbow's marker moves the hat there and sends one bone change.
  ui_.Click(ui_.Find("Canvas/ItemPanel/ItemTabContent/SlotBar/Slot0/Icon"));
  EXPECT_TRUE(tab_.handle->owner()->IsActiveSelf());
  const size_t sentBefore = SentCustomize().size();
  auto* elbow = markers->BoneMarkers()[static_cast<size_t>(engine::HumanoidBone::LeftLowerArm)].Get();
  ASSERT_TRUE(elbow->owner()->IsActiveInHierarchy());
  ui_.Click(elbow->owner());
  EXPECT_EQ(ItemCustomizeModel::TryGetItemData(*ServiceLocator::Get<AvatarRepository>(), 0)->equipSettings[0].bone, engine::HumanoidBone::LeftLowerArm);
  ASSERT_EQ(SentCustomize().size(), sentBefore + 1);
  EXPECT_EQ(SentCustomize().back().itemDataChangeInfoType, ItemDataChangeInfoType::ChangeBone);
  EXPECT_EQ(SavedItem(0).equipSettings[0].bone, engine::HumanoidBone::LeftLowerArm);

  // Leaving the item tab hides the handle; coming back shows it again.
  host_->SelectAvatar(AvatarType::Skin);
  EXPECT_FALSE(tab_.handle->owner()->IsActiveSelf());
  host_->SelectAvatar(AvatarType::Item);
  EXPECT_TRUE(tab_.handle->owner()->IsActiveSelf());

  // The remove button, shown once the thumbnail is in, empties the slot.
  Until([&] { return slots->Cells()[0]->ShowsRemove(); });
  EXPECT_NE(slots->Cells()[0]->IconImage()->sprite(), nullptr);
  EXPECT_FALSE(slots->Cells()[1]->ShowsRemove());
  ui_.Click(ui_.Find("Canvas/ItemPanel/ItemTabContent/SlotBar/Slot0/Remove"));
  // The tap just sends a request, so the slot may empty some frames later. Slot 0 is still the
  // chosen one, so the handle goes with its item.
  Until([&] { return ItemCustomizeModel::TryGetItemData(*ServiceLocator::Get<AvatarRepository>(), 0) == nullptr; });
  EXPECT_FALSE(tab_.handle->owner()->IsActiveSelf());
}

TEST_F(ItemTabFlowTest, AMarkerStaysOnItsBoneInThePictureWhenTheTabIsScaledToFit) {
  host_->SelectAvatar(AvatarType::Item);
  Await(local_->RequestEquipItem(kHat, 0, {}));
  Settle();
  auto* markers = tab_.root->GetComponentInChildren<BoneMarkerHandler>(true);
  auto* viewer = engine::RectTransform::Of(ui_.FindByName("Viewer"));
  engine::Transform* head = local_->Animator()->GetBoneTransform(engine::HumanoidBone::Head);
  ASSERT_NE(head, nullptr);
  auto* marker = engine::RectTransform::Of(
      markers->BoneMarkers()[static_cast<size_t>(engine::HumanoidBone::Head)].Get()->owner());
  // On an overlay canvas world points are screen pixels: where the picture shows the head,
  // and where its marker's middle is.
  const auto shownAt = [&] {
    // Corner 0 is the bottom left and corner 2 the top right. The viewport point runs from 0 to 1
    // across them: with the viewer from 960 to 1920, a head at 0.5 is shown at 1440.
    const auto corners = viewer->GetWorldCorners();
    const engine::Vector3 vp = camera_->WorldToViewportPoint(head->position());
    return engine::Vector2{corners[0].x + vp.x * (corners[2].x - corners[0].x),
                           corners[0].y + vp.y * (corners[2].y - corners[0].y)};
  };
  const auto markedAt = [&] {
    const auto corners = marker->GetWorldCorners();
    return engine::Vector2{(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2};
  };
  EXPECT_LT((markedAt() - shownAt()).magnitude(), 1.f);
  // A dialog fitted to a small screen scales its panels, the markers' parent with them.
  ui_.FindByName("ItemPanel")->transform().SetLocalScale({0.5f, 0.5f, 1});
  engine::testing::RunFrames(2);
  EXPECT_LT((markedAt() - shownAt()).magnitude(), 1.f);
}

TEST_F(ItemTabFlowTest, AWornItemTappedWhileAnEmptySlotPastTheListIsChosenMovesThere) {
  host_->SelectAvatar(AvatarType::Item);
  auto* grid = tab_.root->GetComponentInChildren<ItemCellController>(true);
  Until([&] { return grid->GetData().size() == 3 && !grid->IsLoading(); });
  Await(local_->RequestEquipItem(kHat, 0, {}));
  Settle();
  ASSERT_EQ(Repo().CurrentEquipItemList().size(), 1u);

  ui_.Click(ui_.Find("Canvas/ItemPanel/ItemTabContent/SlotBar/Slot2/Icon"));
  ui_.Click(Column(0, 0));
  engine::testing::RunFrames(3);
  // Moving to slot 2 grows the list from one entry to three: 0 emptied, 1 never filled, 2 the hat.
  // Slot 0 must be empty, or the hat would be listed twice.
  ASSERT_EQ(Repo().CurrentEquipItemList().size(), 3u);
  EXPECT_EQ(ItemCustomizeModel::TryGetItemData(*ServiceLocator::Get<AvatarRepository>(), 2)->address, kHat);
  EXPECT_EQ(ItemCustomizeModel::TryGetItemData(*ServiceLocator::Get<AvatarRepository>(), 0), nullptr);

  // An item an event put on stays in its event slot.
  Repo().SetItem(std::make_shared<ItemEquipData>(ItemEquipData{kBand, {{}}}), -1);
  engine::testing::RunFrames(2);
  ui_.Click(Column(0, 1));
  engine::testing::RunFrames(3);
  EXPECT_EQ(Repo().EventEquipItemMap().count(-1), 1u);
  EXPECT_EQ(ItemCustomizeModel::TryGetItemData(*ServiceLocator::Get<AvatarRepository>(), 1), nullptr);
}

}  // namespace
}  // namespace hv
