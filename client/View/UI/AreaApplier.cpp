#include "View/UI/AreaApplier.h"

#include "engine/Scene/SceneObject.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/RectTransform.h"

namespace hv {

namespace {

const engine::Camera* CameraOf(const engine::Canvas& canvas) {
  return canvas.renderMode() == engine::RenderMode::ScreenSpaceOverlay ? nullptr : canvas.worldCamera();
}

}  // namespace

void AreaApplier::OnStart() { Apply(); }

void AreaApplier::OnDisable() { disposable.Set(engine::Disposable()); }

engine::RectTransform& AreaApplier::rectTransform() const {
  return static_cast<engine::RectTransform&>(transform());
}

void AreaApplier::Apply() {
  if (!canvas_) canvas_ = engine::Ref<engine::Canvas>(gameObject().GetComponentInParent<engine::Canvas>(true));
  if (!canvas_) return;
  ApplyArea();
  if (onAfterApplied_) onAfterApplied_();
}

void AreaApplier::ApplyRect(engine::RectTransform& rt, const engine::Canvas& canvas, engine::Rect screenRect) {
  const engine::Camera* camera = CameraOf(canvas);
  const engine::RectTransform* parent = rt.parentRect();
  rt.SetAnchorMin({0.5f, 0.5f});
  rt.SetAnchorMax({0.5f, 0.5f});
  rt.SetPivot({0.f, 0.f});
  rt.SetAnchoredPosition3D({0.f, 0.f, 0.f});
  rt.SetLocalScale({1.f, 1.f, 1.f});
  // A failed conversion reads as the parent's origin.
  auto toParent = [&](engine::Vector2 screenPoint) {
    engine::Vector2 local;
    if (!parent || !parent->ScreenPointToLocalPoint(screenPoint, camera, local)) return engine::Vector2{};
    return local;
  };
  const engine::Vector2 lower = toParent(screenRect.min());
  const engine::Vector2 upper = toParent(screenRect.max());
  const engine::Vector2 size = upper - lower;
  rt.SetSizeDelta(size);
  rt.SetAnchoredPosition(lower + engine::Vector2::Scale(size, rt.pivot()));
}

}  // namespace hv
