/*
 * Fills one caption cell, lets its tap action through only once by a flag on the cell, and toggles
 * the triangle in a loop that ends when the destroy token cancels its wait.
 */
#include "Core/Services/Widgets/TelopCell.h"

#include "engine/Async/Waits.h"
#include "engine/Scene/SceneObject.h"

namespace hv {

engine::RectTransform& TelopCell::SelfRectTransform() const { return *engine::RectTransform::Of(owner()); }

void TelopCell::OnStart() { BlinkAsync().Forget(); }

engine::Task<void> TelopCell::BlinkAsync() {
  while (true) {
    auto interval = engine::DelaySeconds(BlinkInterval, DestroyToken());
    co_await interval;
    if (triangle) triangle->SetEnabled(!triangle->enabled());
  }
}

void TelopCell::Setup(const TelopCaption& caption) {
  if (titleText) titleText->SetText(caption.Title);
  if (messageText) messageText->SetText(caption.Message);
  if (!button) return;
  // This also drops the closing handler TelopView adds after the slide-in, so Setup has to come
  // before it.
  button->onClick.RemoveAllListeners();
  engine::Ref<TelopCell> self(this);
  button->onClick.AddListener([self, action = caption.OnClicked] {
    if (!self || self->isClicked) return;
    // Set before the action runs, so a tap raised from inside the action does nothing.
    self->isClicked = true;
    if (action) action();
  });
}

}  // namespace hv
