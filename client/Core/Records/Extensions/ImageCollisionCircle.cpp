#include "Core/Records/Extensions/ImageCollisionCircle.h"

#include "engine/UI/Canvas.h"
#include "engine/UI/RectTransform.h"

#include <algorithm>

namespace hv {

bool ImageCollisionCircle::HitTest(engine::Vector2 screenPoint) const {
  auto* rt = engine::RectTransform::Of(owner());
  if (!rt) return false;
  const engine::Canvas* c = canvas();
  const engine::Camera* eventCamera =
      c && c->renderMode() != engine::RenderMode::ScreenSpaceOverlay ? c->worldCamera() : nullptr;
  engine::Vector2 local;
  // The conversion's flag is not consulted: an edge-on plane leaves the origin, a hit.
  rt->ScreenPointToLocalPoint(screenPoint, eventCamera, local);
  const engine::Vector2 size = rt->rect().size();
  return local.magnitude() < std::min(size.x, size.y) / 2.f;
}

}  // namespace hv
