#pragma once
// ItemCustomizer: puts items on one avatar's humanoid bones. Each object of an item is
// loaded through the avatar item service, hung under the avatar's pivot, kept on its
// bone by a ParentConstraint (after the animation is applied), and its model (the
// root's first child) is placed at the model's own pose plus the item's offsets.
// Only one equip runs at a time; of several waiting requests only the newest goes on.
//
//   hv::ItemCustomizer items(animator, "Player", &pivot->transform(), DestroyToken());
//   auto equipping = items.TryEquipItem(hat, ct);
//   bool done = co_await equipping;                 // false: refused, superseded, failed
//   auto removing = items.TryRemoveItem(hat->address);
//   co_await removing;
//
// An item that fails to load part-way is rolled back: the objects already made go
// again and the request gives false. The customizer belongs to one PlayerCustomize
// (held by shared_ptr: a running request keeps it alive) and its waits end with the
// owner's lifetime token; main thread only.

#include "Base/AppService.h"
#include "Core/Players/Avatar/AvatarItemService.h"
#include "Core/Players/Avatar/AvatarMasterDataService.h"
#include "Core/Records/Avatar/ItemEquipData.h"
#include "Core/Records/Avatar/PlayerSkin.h"

#include "engine/Animation/Animator.h"
#include "engine/Animation/HumanoidBone.h"
#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/Reactive/Observable.h"
#include "engine/Reactive/Subject.h"
#include "engine/Reactive/Unit.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/Transform.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hv {

class ItemCustomizer : public std::enable_shared_from_this<ItemCustomizer> {
 public:
  // Where the item models and their master data come from (each made at its first use).
  struct Services {
    DeferredAppService<AvatarItemService> items;
    DeferredAppService<AvatarMasterDataService> masters;
  };

  ItemCustomizer(engine::Animator* animator, std::string layerName, engine::Transform* pivotTransform,
                 engine::CancellationToken lifetime, Services services);
  ItemCustomizer(const ItemCustomizer&) = delete;
  ItemCustomizer& operator=(const ItemCustomizer&) = delete;

  /* EQUIP AND REMOVE */
  // True when carried out, also when the item was worn already (nothing is loaded
  // then). False for an address that is not an item's, a superseded or cancelled
  // request, and an item whose objects could not all be loaded. The defaults of
  // itemData's settings are filled from the loaded models.
  engine::Task<bool> TryEquipItem(std::shared_ptr<ItemEquipData> itemData, engine::CancellationToken ct);
  // True when the item was worn and is now removed (a frame later).
  engine::Task<bool> TryRemoveItem(std::string removeItem);
  engine::Task<void> TryRemoveAllItems();

  /* PLACEMENT */
  // Moves object `index` of a worn item to another bone, keeping its local values.
  void ChangeEquipBone(const ItemEquipData& itemData, engine::HumanoidBone bone, int index);
  // Places the model of object `index` from equip setting `index` of itemData.
  void ChangeTransform(const ItemEquipData& itemData, int index);
  // The model of the item's first object; null when the item is not worn.
  engine::Transform* GetItemTransform(std::string_view itemAddress) const;
  // Model pose from a setting: position default + offset, rotation Euler(offset) ×
  // default, scale default × factor.
  static void PlaceModel(engine::Transform& model, const ItemEquipData::EquipSetting& setting);
  // An item known by its address alone: one setting per attach setting of its master
  // data entry, on that bone, scale 1, no offsets. Null when ct was cancelled
  // meanwhile; engine::NotFoundException when the collection or the entry is missing.
  static engine::Task<std::shared_ptr<ItemEquipData>> DefaultEquipDataAsync(
      DeferredAppService<AvatarMasterDataService> masters, std::string itemAddress, engine::CancellationToken ct);

  /* STATE */
  const std::vector<std::string>& CurrentEquipItems() const { return orderEquipment_; }
  // The loaded objects of a worn item, one per equip setting; null when not worn.
  const std::vector<PlayerItem>* ItemObjects(std::string_view itemAddress) const;
  bool IsLoadingItem() const { return isLoadingItem_; }
  const std::string& LayerName() const { return layerName_; }
  void SetLayerName(std::string layerName) { layerName_ = std::move(layerName); }
  // After every equip that completed and every removal.
  engine::Observable<engine::Unit> OnUpdateCustomizeObservable() const {
    return onUpdateCustomizeSubject_.AsObservable();
  }

 private:
  engine::Task<bool> EquipItemAsync(std::shared_ptr<ItemEquipData> itemData, engine::CancellationToken ct);
  void AttachItemToHumanBone(const PlayerItem& playerItem, engine::HumanoidBone bone, bool worldPositionStays);
  void ReleaseObjects(const std::vector<PlayerItem>& items);

  engine::Ref<engine::Animator> animator_;
  std::string layerName_;
  engine::Ref<engine::Transform> pivotTransform_;
  engine::CancellationToken lifetime_;
  Services services_;
  std::string latestItemLoadRequestGuid_;
  bool isLoadingItem_ = false;
  std::vector<std::string> orderEquipment_;
  std::map<std::string, std::vector<PlayerItem>, std::less<>> currentEquipItems_;
  engine::Subject<engine::Unit> onUpdateCustomizeSubject_;
};

// Re-binds the materials of a loaded item to their shaders; opaque, alpha-clipped lit
// materials take the item shader.
class ItemMaterialApplyer {
 public:
  ItemMaterialApplyer() = delete;
  static constexpr const char* HVSimpleLitShaderName = "Halvern/Item/SimpleLit";
  static void ReAcceptShader(engine::Transform* item);
};

}  // namespace hv
