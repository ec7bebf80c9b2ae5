#pragma once
// AvatarItemService: makes the model object of one attach setting of an avatar item,
// found through the item's master data entry and the asset catalog. The object is
// active and unparented; the caller places it and gives it back with ReleaseItem.
//
//   auto* items = hv::ServiceLocator::Get<hv::AvatarItemService>();
//   auto loading = items->LoadItemAsync("common::item::Item::item-a", ct, 0);
//   engine::SceneObject* model = co_await loading;   // null: the catalog lacks the key
//
// Errors: no master data or no entry for the custom id, an index beyond the entry's
// attach settings, an unsafe model key (engine::FormatException), a model that does
// not import; a cancellation (engine::OperationCanceledException; nothing of the call
// stays alive). Main thread only.

#include "Base/ServiceLocator.h"
#include "Core/Players/Avatar/AvatarMasterDataService.h"
#include "Core/Players/Avatar/AvatarModelStore.h"
#include "Core/Records/Avatar/AvatarMasterData.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/Scene/SceneObject.h"

#include <string>

namespace hv {

class AvatarItemService : public Service<AvatarItemService> {
 public:
  using Dependencies = engine::Deps<AppService<AvatarMasterDataService>, AppService<AvatarModelStore>>;
  AvatarItemService(AvatarMasterDataService* masters, AvatarModelStore* models) : masters_(masters), models_(models) {}

  engine::Task<engine::SceneObject*> LoadItemAsync(std::string address, engine::CancellationToken ct, int index);
  // Destroys an item model made here; false for any other object.
  bool ReleaseItem(engine::SceneObject* item);

  engine::Task<ItemData> GetItemDataAsync(std::string address, engine::CancellationToken ct) {
    return GetItemDataAsync(masters_, std::move(address), std::move(ct));
  }

 private:
  static engine::Task<ItemData> GetItemDataAsync(AvatarMasterDataService* masters, std::string address,
                                                 engine::CancellationToken ct);
  static engine::Task<engine::SceneObject*> LoadItemAsync(AvatarMasterDataService* masters, AvatarModelStore* models,
                                                          std::string address, engine::CancellationToken ct, int index);
  static engine::Task<engine::SceneObject*> LoadByAddressablesAsync(AvatarModelStore* models,
                                                                    ItemData::AttachData attachData,
                                                                    engine::CancellationToken ct);

  AvatarMasterDataService* masters_;
  AvatarModelStore* models_;
};

}  // namespace hv
