#pragma once
// The package dialog's template: the frame (ShopPackageDialog), the list of the
// package's contents with the item's name, customise and info buttons
// (ShopPackageView), the gesture relay over its preview image
// (ShopPackageRotateCharacterView) and its presenter (ShopPackagePresenter).
// Main thread only.

#include "engine/Scene/SceneObject.h"

namespace hv {

engine::SceneObject* BuildShopPackageDialog(engine::SceneObject* parent);

}  // namespace hv
