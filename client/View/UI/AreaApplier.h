#pragma once
// AreaApplier: base of the components that fit their UI rectangle over an area of
// the screen (the safe area, the whole screen), converted through their canvas; the
// fitting itself is RectTransformExtensions'.
//
//   auto* safe = panel->AddComponent<hv::SafeArea>();
//   safe->SetOnAfterApplied([] { RelayoutChildren(); });
//
// Main thread only.

#include "engine/Math/Rect.h"
#include "engine/Reactive/Disposable.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Canvas.h"

#include <functional>

namespace hv {

class AreaApplier : public engine::Behaviour {
 public:
  engine::Canvas* canvas() const { return canvas_.Get(); }
  void SetCanvas(engine::Canvas* canvas) { canvas_ = canvas; }
  const std::function<void()>& OnAfterApplied() const { return onAfterApplied_; }
  void SetOnAfterApplied(std::function<void()> action) { onAfterApplied_ = std::move(action); }

  // Fits the rectangle now; does nothing when the object is under no canvas.
  virtual void Apply();

 protected:
  void OnStart() override;
  void OnEnable() override {}
  void OnDisable() override;
  virtual void ApplyArea() = 0;
  engine::RectTransform& rectTransform() const;

  engine::SerialDisposable disposable;

 private:
  engine::Ref<engine::Canvas> canvas_;
  std::function<void()> onAfterApplied_;
};

}  // namespace hv
