#pragma once
// ItemCustomizeLifetimeScope: the item tab's scope, last component of the tab's object
// (ItemCustomizeTemplate builds the tab). It finds the tab's views under itself and the
// local avatar's LocalPlayerCustomize in the scene, takes the window's
// CustomizeItemTabHost, hands the views the app's avatar repository and thumbnail
// loader, and starts the tab's presenter.
//
//   hv::ItemCustomizeTemplate::Build(panel, viewerRect, host);   // adds the scope last
//
// A missing part fails the build, naming it. Main thread only.

#include "Base/ServiceLocator.h"
#include "Core/UI/Customize/CustomizeItemTabHost.h"
#include "Core/UI/Customize/ItemCustomizeModel.h"
#include "Core/UI/Customize/ItemCustomizePresenter.h"
#include "Core/Players/Avatar/Customize/LocalPlayerCustomize.h"
#include "Core/UI/Customize/BoneMarkerHandler.h"
#include "Core/UI/Customize/ItemCellController.h"
#include "Core/UI/Customize/ItemCustomizeView.h"
#include "Core/UI/Customize/ItemSlotHandler.h"
#include "Core/UI/Customize/ItemTransformHandle.h"

#include "engine/DI/LifetimeScope.h"

namespace hv {

class ItemCustomizeLifetimeScope : public engine::LifetimeScope {
 public:
  explicit ItemCustomizeLifetimeScope(CustomizeItemTabHost* host) : host_(host) {}

 protected:
  void Configure(engine::ScopeBuilder& b) override {
    b.Add<ItemCustomizeModel>(engine::InstanceLifetime::Scoped);
    b.AddInstance<AvatarRepository>(ServiceLocator::Get<AvatarRepository>());
    b.AddInstance<AvatarThumbnailService>(ServiceLocator::Get<AvatarThumbnailService>());
    b.AddComponentFound<ItemCustomizeView>();
    b.AddComponentFound<ItemSlotHandler>();
    b.AddComponentFound<BoneMarkerHandler>();
    b.AddComponentFound<ItemTransformHandle>();
    b.AddComponentFound<ItemCellController>();
    b.AddComponent<CustomizeItemTabHost>(host_.Get()).As<ICustomizeItemTabHost>();
    b.AddComponentFound<LocalPlayerCustomize>(engine::ComponentSearch::WholeScene);
    b.AddEntryPoint<ItemCustomizePresenter>();
  }

 private:
  engine::Ref<CustomizeItemTabHost> host_;
};

}  // namespace hv
