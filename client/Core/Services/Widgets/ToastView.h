#pragma once
// ToastView: a short message shown on top of everything for a fixed course (fade
// in, hold, fade out) by a copy of the template, which then destroys itself.

#include "Core/Services/Widgets/InstanceView.h"

#include "engine/Async/Task.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/Label.h"

#include <string>

namespace hv {

class ToastView : public InstanceView<ToastView> {
 public:
  static constexpr int SortingOrder = 10020;

  ToastView() = default;
  ToastView(const ToastView& other) = default;
  HV_CLONEABLE(ToastView)

  /* AUTHORED */
  void SetParts(engine::Canvas* canvas, engine::Label* text, engine::CanvasGroup* group) {
    SetCanvas(canvas);
    text_ = text;
    canvasGroup_ = group;
  }
  engine::Label* Text() const { return text_.Get(); }
  engine::CanvasGroup* canvasGroup() const { return canvasGroup_.Get(); }

  // Called on the template: shows `message` in a new copy for 1.6 s and completes
  // once the copy has been closed.
  engine::Task<void> ShowAsync(std::string message);

 private:
  friend class InstanceView<ToastView>;
  void AfterCopy(const ToastView& original, engine::SceneObject& copy);
  // Fade in, hold, fade out and close, on the copy.
  engine::Task<void> RunCourseAsync(std::string message);

  engine::Ref<engine::Label> text_;
  engine::Ref<engine::CanvasGroup> canvasGroup_;
};

}  // namespace hv
