// The item tab hosted by the customise window: opened on the skin tab, the user taps
// the item tab, taps an item, picks the position tool and drags the handle over the
// preview; the placement is saved under "User-Item" and sent as a Customize record.
#include "Core/UI/Customize/CustomizeWindowTestSupport.h"

#include "Core/Records/Player/PlayerRecordReader.h"
#include "Core/Records/Player/PlayerRecords.h"
#include "Core/Services/SaveData/UserDataKey.h"
#include "Core/Players/Local/LocalPlayerEventSenders.h"
#include "Core/Room/Socket/WSClientData.h"
#include "Core/Room/Socket/WSClientSender.h"
#include "Core/UI/Customize/CustomizeRotateCharacterView.h"
#include "Core/UI/Customize/ItemCellController.h"
#include "Core/UI/Customize/ItemTransformHandle.h"
#include "Core/Room/Socket/RoomPartsTestSupport.h"

#include "engine/Storage/Preferences.h"

#include <chrono>
#include <cmath>

namespace hv::testing {
namespace {

const std::string kHat = "common::item::Item::item-sample_hat";
const std::string kBand = "common::item::Item::item-sample_band";

class ItemTabInWindowTest : public CustomizeWindowFixture {
 protected:
  void TearDown() override {
    // Thumbnail loads write the download cache on a worker; let those writes land.
    const auto start = std::chrono::steady_clock::now();
    engine::testing::RunUntilReal([&] {
      engine::testing::RunFrames(1);
      return std::chrono::steady_clock::now() - start > std::chrono::milliseconds(400);
    });
    CustomizeWindowFixture::TearDown();
  }
  std::vector<SyncPlayerCustomizeData> Sent() {
    std::vector<SyncPlayerCustomizeData> out;
    for (const std::string& record : wsData_->SyncDataList().data) {
      if (auto data = ReadPlayerRecord<SyncPlayerCustomizeData>(record)) out.push_back(*data);
    }
    return out;
  }
  // Where a world point of the preview is on the screen.
  engine::Vector2 OnScreen(engine::Vector3 world) {
    auto* preview = Part("Preview")->GetComponent<CustomizeRotateCharacterView>();
    auto* viewer = engine::RectTransform::Of(Part("Preview"));
    const engine::Vector3 vp = preview->ViewCamera()->WorldToViewportPoint(world);
    const engine::Rect r = viewer->rect();
    return viewer->LocalPointToScreenPoint({r.xMin() + vp.x * r.width, r.yMin() + vp.y * r.height});
  }

  std::shared_ptr<WSClientData> wsData_ = std::make_shared<WSClientData>();
  WSClientSender wsSender_{wsData_, hv::testing::SenderCollaborators()};
};

TEST_F(ItemTabInWindowTest, TapTheTabTheItemAndDragTheHandleAndThePlacementIsSavedAndSent) {
  for (const std::string& item : {kHat, kBand}) Repo().SetUsableAvatar(AvatarType::Item, item, {});
  Repo().SetUsableAvatar(AvatarType::Skin, kSkinVrm1, {});
  Repo().SetSkin(kSkinVrm1);
  StartLocalAvatar();
  // Nothing to stand on here: a kinematic actor holds the avatar still under the handle.
  avatar_.root->GetComponent<engine::CharacterActor>()->SetKinematic(true);
  avatar_.root->AddComponent<LocalPlayerCustomizeSender>()->Construct(&wsSender_, ServiceLocator::Get<AvatarRepository>());
  ASSERT_NE(Open(AvatarType::Skin), nullptr);
  auto* handle = Part("ItemTransformHandle")->GetComponent<ItemTransformHandle>();
  EXPECT_FALSE(handle->owner()->IsActiveSelf());

  ui_.Click(Part("ItemTabButton"));
  auto* grid = Part("ItemList")->GetComponent<ItemCellController>();
  EXPECT_TRUE(engine::testing::RunUntilReal([&] {
    engine::testing::RunFrames(1);
    return grid->GetData().size() == 2 && !grid->IsLoading();
  }));
  engine::testing::RunFrames(2);
  // The item grid's first row (the skin grid names its rows alike).
  engine::Transform* row = TransformExtension::FindDeepChild(Part("ItemList")->transform(), {"Cell 0 to 4"});
  ASSERT_NE(row, nullptr);
  ui_.Click(row->GetChild(0)->owner());
  EXPECT_TRUE(engine::testing::RunUntilReal([&] {
    engine::testing::RunFrames(1);
    return local_->GetItemTransform(kHat) != nullptr;
  }));
  Settle();
  engine::Transform* hat = local_->GetItemTransform(kHat);
  ASSERT_TRUE(handle->owner()->IsActiveSelf()) << "item tab shown and slot 0 filled";
  EXPECT_EQ(handle->Target(), hat);

  ui_.Click(Part("PositionToggle"));
  ASSERT_EQ(handle->GetHandleType(), ItemTransformHandle::HandleType::Position);
  const engine::Vector3 before = hat->position();
  const engine::Vector2 from = OnScreen(handle->transform().Find("Position/X")->position());
  const auto sentBefore = Sent().size();
  ui_.DragAt(from, from + engine::Vector2{60, 0}, 6);
  EXPECT_GT((hat->position() - before).magnitude(), 0.01f);

  const auto sent = Sent();
  ASSERT_EQ(sent.size(), sentBefore + 1);
  EXPECT_EQ(sent.back().itemDataChangeInfoType, ItemDataChangeInfoType::ChangeTransform);
  ASSERT_TRUE(sent.back().itemData && !sent.back().itemData->equipSettings.empty());
  const engine::Vector3 offset = sent.back().itemData->equipSettings[0].position;
  EXPECT_GT(offset.magnitude(), 0.01f);
  const std::string saved = engine::Preferences::Default().GetString(UserDataKey::GetItemKey(), "");
  const auto pairs = SkinItemDataPairList::FromJson(saved).list;
  ASSERT_FALSE(pairs.empty());
  bool found = false;
  for (const auto& pair : pairs) {
    for (const auto& item : *pair.itemDataList) {
      if (item && item->address == kHat) {
        found = true;
        EXPECT_LT((item->equipSettings[0].position - offset).magnitude(), 1e-5f);
      }
    }
  }
  EXPECT_TRUE(found) << saved;
  EXPECT_TRUE(failures_.empty()) << failures_.front();
}

}  // namespace
}  // namespace hv::testing
