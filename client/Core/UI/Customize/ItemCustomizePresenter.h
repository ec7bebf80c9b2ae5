#pragma once
// ItemCustomizePresenter: the item tab's entry point. It keeps the slot bar, the bone
// markers, the tool bar and the transform handle on the chosen slot's item, and turns
// the user's edits into the local player's requests (which apply, save and announce
// them); it redraws from the repository's events.
//
//   builder.AddEntryPoint<hv::ItemCustomizePresenter>();   // ItemCustomizeLifetimeScope
//
// Main thread only.

#include "Base/AppService.h"
#include "Core/Players/Avatar/AvatarMasterDataService.h"
#include "Core/Players/Avatar/AvatarRepository.h"
#include "Core/UI/Customize/ICustomizeItemTabHost.h"
#include "Core/UI/Customize/ItemCustomizeModel.h"
#include "Core/Players/Avatar/Customize/LocalPlayerCustomize.h"
#include "Core/UI/Customize/BoneMarkerHandler.h"
#include "Core/UI/Customize/ItemCustomizeView.h"
#include "Core/UI/Customize/ItemSlotHandler.h"
#include "Core/UI/Customize/ItemTransformHandle.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/DI/EntryPoints.h"
#include "engine/DI/LifetimeScope.h"
#include "engine/Reactive/Disposable.h"
#include "engine/Scene/Ref.h"

namespace hv {

class ItemCustomizePresenter final : public engine::IStartEntry, public engine::IScopeDisposable {
 public:
  using Dependencies = engine::Deps<AppService<AvatarRepository>, AppService<AvatarMasterDataService>, ItemCustomizeModel,
                                    ItemCustomizeView, ItemSlotHandler, BoneMarkerHandler, ItemTransformHandle,
                                    LocalPlayerCustomize, ICustomizeItemTabHost>;
  ItemCustomizePresenter(AvatarRepository* avatars, AvatarMasterDataService* masterData, ItemCustomizeModel* model,
                         ItemCustomizeView* view, ItemSlotHandler* itemSlotHandler, BoneMarkerHandler* boneMarkerHandler,
                         ItemTransformHandle* itemTransformHandle, LocalPlayerCustomize* localPlayerCustomize,
                         ICustomizeItemTabHost* host);

  void Start() override;
  void Dispose() override;
  int Slot() const;

 private:
  void OnUpdateItemSlot();
  void OnToggleChanged(ItemCustomizeView::ToggleType tool);
  void OnUpdateTransform(engine::Transform* itemTransform, int slot);
  // Everything it touches is looked up again after the wait; ct ends with the presenter.
  static engine::Task<void> ResetTransform(AvatarRepository* avatars, AvatarMasterDataService* masterData,
                                           engine::Ref<LocalPlayerCustomize> customize, int slot,
                                           engine::CancellationToken cancellationToken);

  AvatarRepository* avatars_;
  AvatarMasterDataService* masterData_;
  ItemCustomizeModel* model_;
  engine::Ref<ItemCustomizeView> view_;
  engine::Ref<ItemSlotHandler> itemSlotHandler_;
  engine::Ref<BoneMarkerHandler> boneMarkerHandler_;
  engine::Ref<ItemTransformHandle> itemTransformHandle_;
  engine::Ref<LocalPlayerCustomize> localPlayerCustomize_;
  ICustomizeItemTabHost* host_;
  engine::CompositeDisposable disposables_;
  engine::CancellationTokenSource resetCancellation_;
};

}  // namespace hv
