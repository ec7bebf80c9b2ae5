#include "Core/Views/TelopCell.h"

#include "Localize/ILocalizationService.h"

#include "engine/Async/Waits.h"
#include "engine/Scene/SceneObject.h"

namespace hv {

namespace {

engine::Task<void> BlinkAsync(engine::Ref<engine::Image> triangle, engine::CancellationToken ct) {
  while (true) {
    co_await engine::DelaySeconds(TelopCell::BlinkInterval, ct);
    if (triangle) triangle->SetEnabled(!triangle->enabled());
  }
}

}  // namespace

engine::RectTransform& TelopCell::SelfRectTransform() const { return *engine::RectTransform::Of(owner()); }

void TelopCell::OnStart() { BlinkAsync(triangle, DestroyToken()).Forget(); }

void TelopCell::Setup(const TelopData& data) {
  auto& localization = *ServiceLocator::Get<ILocalizationService>();
  if (titleText) titleText->SetText(localization.GetLocalizedValue(data.TitleKey));
  if (messageText) messageText->SetText(localization.GetLocalizedValue(data.MessageKey));
  if (!button) return;
  button->onClick.RemoveAllListeners();
  engine::Ref<TelopCell> self(this);
  button->onClick.AddListener([self, action = data.OnClicked] {
    if (!self || self->isClicked) return;
    self->isClicked = true;
    if (action) action();
  });
}

}  // namespace hv
