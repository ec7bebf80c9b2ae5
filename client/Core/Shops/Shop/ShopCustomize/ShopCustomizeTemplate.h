#pragma once
// The item placement dialog's template: two close buttons, the item tool bar, the
// transform handles over the shop's preview image, the gesture relay and the
// placement's presenter. Main thread only.

#include "engine/Scene/SceneObject.h"

namespace hv {

engine::SceneObject* BuildShopCustomizeDialog(engine::SceneObject* parent);

}  // namespace hv
