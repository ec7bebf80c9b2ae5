#pragma once
// ShopCustomizePresenter: places the item tried on in the shop on its preview avatar:
// the bone markers show while the tool bar's bone tool is on (a chosen marker moves the
// item to that bone), the other toggles pick the handle (position, turn, scale; none
// hides them), a
// released handle writes setting 0 of the item's equip data from the model's local
// transform, and the reset button puts the item back on its master bone with its own
// transform. ShopCustomizeRotateCharacterView hands drags over the preview image to the
// shop's camera unless a handle is being dragged, and stills the camera meanwhile.
//
//   dialog->Show({customize, equipData, rotateView});   // the presenter acts when it shows
//
// The dialog's template adds ShopCustomizeLifetimeScope last, which injects the presenter.
//
// Main thread only.

#include "Base/AppService.h"
#include "Core/Players/Avatar/AvatarMasterDataService.h"
#include "Core/UI/Customize/BoneMarkerHandler.h"
#include "Core/UI/Customize/CustomizeRotateCharacterView.h"
#include "Core/UI/Customize/ItemCustomizeView.h"
#include "Core/UI/Customize/ItemTransformHandle.h"
#include "Core/Shops/Shop/ShopCustomize/ShopCustomizeDialog.h"

#include "engine/Async/Task.h"
#include "engine/DI/LifetimeScope.h"
#include "engine/Reactive/Disposable.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/UIEvents.h"

namespace hv {

class ShopCustomizeRotateCharacterView : public engine::Behaviour,
                                         public engine::PointerEnterReceiver,
                                         public engine::PointerExitReceiver,
                                         public engine::DragReceiver {
 public:
  void Setup(ShopRotateCharacterView* master) { master_ = master; }
  void SetHandle(ItemTransformHandle* handle) { handle_ = handle; }
  void OnPointerEnter(engine::PointerEventData& e) override;
  void OnPointerExit(engine::PointerEventData& e) override;
  void OnBeginDrag(engine::PointerEventData&) override {}
  void OnDrag(engine::PointerEventData& e) override;
  void OnEndDrag(engine::PointerEventData&) override {}

 protected:
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  engine::Ref<ShopRotateCharacterView> master_;
  engine::Ref<ItemTransformHandle> handle_;
};

class ShopCustomizePresenter : public engine::Behaviour, public engine::Injectable {
 public:
  HV_INJECT(hv::AppService<AvatarMasterDataService>)
  void Construct(AvatarMasterDataService* masterData) { masterData_ = masterData; }
  void SetParts(ItemCustomizeView* toolBar, ShopCustomizeDialog* dialog, BoneMarkerHandler* boneMarkers,
                ItemTransformHandle* handle, ShopCustomizeRotateCharacterView* rotate) {
    toolBar_ = toolBar;
    dialog_ = dialog;
    boneMarkers_ = boneMarkers;
    handle_ = handle;
    rotate_ = rotate;
  }

  // The handle a tool bar toggle shows; none: the handle stays as it is (Bone).
  static std::optional<ItemTransformHandle::HandleType> HandleFor(ItemCustomizeView::ToggleType toggle);

 protected:
  void OnStart() override;

 private:
  AvatarMasterDataService* masterData_ = nullptr;
  void OnShow();
  void OnToggleChanged(ItemCustomizeView::ToggleType toggle);
  engine::Task<void> ResetItemTransform();

  engine::Ref<ItemCustomizeView> toolBar_;
  engine::Ref<ShopCustomizeDialog> dialog_;
  engine::Ref<BoneMarkerHandler> boneMarkers_;
  engine::Ref<ItemTransformHandle> handle_;
  engine::Ref<ShopCustomizeRotateCharacterView> rotate_;
  engine::CompositeDisposable shown_;
};

// The placement dialog's scope: added last to the dialog's object, it injects the presenter.
class ShopCustomizeLifetimeScope : public engine::LifetimeScope {
 protected:
  void OnCreate() override {
    AddInjectedObject(&object());
    engine::LifetimeScope::OnCreate();
  }
};

}  // namespace hv
