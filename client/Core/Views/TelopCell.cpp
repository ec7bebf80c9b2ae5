/*
 * Fills one caption with its localised texts and tap action, and blinks its triangle for as long
 * as it lives.
 */
#include "Core/Views/TelopCell.h"

#include "Localize/ILocalizationService.h"

#include "engine/Async/Waits.h"
#include "engine/Scene/SceneObject.h"

namespace hv {

engine::RectTransform& TelopCell::SelfRectTransform() const { return *engine::RectTransform::Of(owner()); }

void TelopCell::OnStart() { BlinkAsync().Forget(); }

engine::Task<void> TelopCell::BlinkAsync() {
  // The loop has no exit of its own; it ends when the destroy token cancels the delay.
  while (true) {
    auto interval = engine::DelaySeconds(BlinkInterval, DestroyToken());
    co_await interval;
    if (triangle) triangle->SetEnabled(!triangle->enabled());
  }
}

void TelopCell::Setup(const TelopData& data) {
  auto& localization = *ServiceLocator::Get<ILocalizationService>();
  if (titleText) titleText->SetText(localization.GetLocalizedValue(data.TitleKey));
  if (messageText) messageText->SetText(localization.GetLocalizedValue(data.MessageKey));
  if (!button) return;
  // Clears listeners added by others too, so TelopView adds its closing listener after Setup.
  button->onClick.RemoveAllListeners();
  engine::Ref<TelopCell> self(this);
  button->onClick.AddListener([self, action = data.OnClicked] {
    if (!self || self->isClicked) return;
    self->isClicked = true;
    if (action) action();
  });
}

}  // namespace hv
