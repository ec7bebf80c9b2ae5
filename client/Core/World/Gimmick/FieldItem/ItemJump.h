#pragma once
// ItemJump: one jump of a thrown field item to a point (a parabola of the given
// height over the straight line), after which the item is destroyed.

#include "engine/Math/Vector3.h"
#include "engine/Scene/SceneObject.h"
#include "engine/Tween/Tween.h"

#include <functional>
#include <memory>

namespace hv {

// Kills the object's running tweens first; `onStart` runs when the jump starts.
std::shared_ptr<engine::Tween> StartItemJump(engine::SceneObject& item, engine::Vector3 end, float height,
                                             float duration, std::function<void()> onStart);

}  // namespace hv
