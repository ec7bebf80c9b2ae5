/*
 * Resolves a graphic's rectangle and canvas from its object, and hit-tests against that rectangle.
 */
#include "engine/UI/Graphic.h"

#include "engine/Scene/SceneObject.h"
#include "engine/UI/Canvas.h"

namespace engine {

// The cast is unchecked, so the object must carry a RectTransform.
RectTransform& Graphic::rectTransform() const { return static_cast<RectTransform&>(transform()); }

Canvas* Graphic::canvas() const { return owner() ? object().GetComponentInParent<Canvas>() : nullptr; }

bool Graphic::HitTest(Vector2 screenPoint) const {
  auto* rt = RectTransform::Of(owner());
  return rt && rt->ContainsScreenPoint(screenPoint);
}

}  // namespace engine
