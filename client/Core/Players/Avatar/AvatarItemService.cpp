/*
 * Turns an item address and an index into a live model object. The public LoadItemAsync hands its
 * services to a static coroutine, which finds the entry through GetItemDataAsync, picks one attach
 * setting and lets LoadByAddressablesAsync instantiate it. The static coroutines hold service
 * pointers and their own copies of the arguments, so they do not touch this object after a
 * suspension.
 */
#include "Core/Players/Avatar/AvatarItemService.h"

#include "Core/Records/Avatar/PlayerAvatarAddress.h"
#include "Core/Players/Avatar/AvatarContentPath.h"
#include "Core/Players/Avatar/AvatarMasterDataService.h"
#include "Core/Players/Avatar/AvatarModelStore.h"

#include "engine/Assets/AssetRegistry.h"
#include "engine/Core/Exception.h"

namespace hv {

engine::Task<ItemData> AvatarItemService::GetItemDataAsync(AvatarMasterDataService* masters, std::string address,
                                                           engine::CancellationToken ct) {
  const auto data = PlayerAvatarAddress::GetAvatarAddressData(address);
  auto loading = masters->LoadMasterDataByAddressAsync(address, ct);
  std::shared_ptr<AvatarMasterData> master = co_await loading;
  // A null master and an unknown custom id both leave item null, so callers see the same
  // NotFoundException for either.
  const ItemData* item = master ? master->GetItemData(data.customId.value_or("")) : nullptr;
  if (!item) throw engine::NotFoundException("no item entry for '" + address.substr(0, 200) + "'");
  // Returned as a copy, so the result stays usable after the master record is dropped.
  co_return *item;
}

engine::Task<engine::SceneObject*> AvatarItemService::LoadItemAsync(std::string address, engine::CancellationToken ct,
                                                                    int index) {
  return LoadItemAsync(masters_, models_, std::move(address), std::move(ct), index);
}

engine::Task<engine::SceneObject*> AvatarItemService::LoadItemAsync(AvatarMasterDataService* masters,
                                                                    AvatarModelStore* models, std::string address,
                                                                    engine::CancellationToken ct, int index) {
  auto finding = GetItemDataAsync(masters, address, ct);
  ItemData item = co_await finding;
  // With one attach setting only index 0 passes; an entry with none refuses every index.
  if (index < 0 || static_cast<size_t>(index) >= item.attach_settings.size()) {
    throw engine::ArgumentOutOfRangeException("item '" + item.id + "' has no attach setting " + std::to_string(index));
  }
  auto loading = LoadByAddressablesAsync(models, item.attach_settings[static_cast<size_t>(index)], ct);
  co_return co_await loading;
}

engine::Task<engine::SceneObject*> AvatarItemService::LoadByAddressablesAsync(AvatarModelStore* models,
                                                                              ItemData::AttachData attachData,
                                                                              engine::CancellationToken ct) {
  // The key comes from downloaded master data. Checking it before the catalog lookup makes an
  // unsafe key an error instead of a null result.
  AvatarContentPath::RequireSafePath(attachData.file_path, "item model key");
  // Unlike skins, an unknown item key does not fetch the catalog again.
  if (!engine::AssetRegistry::Instance().HasKey(attachData.file_path)) co_return nullptr;
  auto making = models->InstantiateAsync(attachData.file_path, ct);
  AvatarModelStore::Instance made = co_await making;
  // The caller gets just the root pointer, which ReleaseItem later passes to the store to give the
  // instance back.
  co_return made.root;
}

bool AvatarItemService::ReleaseItem(engine::SceneObject* item) {
  return models_->ReleaseInstance(item);
}

}  // namespace hv
