/*
 * Fits the area on start and at each Apply call, and drops the subscription held in disposable
 * when disabled.
 */
#include "View/UI/AreaApplier.h"

#include "engine/Scene/SceneObject.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/RectTransform.h"

namespace hv {

void AreaApplier::OnStart() { Apply(); }

void AreaApplier::OnDisable() { disposable.Set(engine::Disposable()); }

engine::RectTransform& AreaApplier::rectTransform() const {
  return static_cast<engine::RectTransform&>(transform());
}

void AreaApplier::Apply() {
  // A canvas set beforehand is kept; with none found, the callback is skipped too.
  if (!canvas_) canvas_ = engine::Ref<engine::Canvas>(object().GetComponentInParent<engine::Canvas>(true));
  if (!canvas_) return;
  ApplyArea();
  if (onAfterApplied_) onAfterApplied_();
}

}  // namespace hv
