#include "View/UI/TapFeedback.h"

#include "AV/ISoundEffectService.h"
#include "AV/IVibrationService.h"

#include "engine/UI/UIEvents.h"

namespace hv {

void TapFeedback::Play() {
  ServiceLocator::Get<IVibrationService>()->Vibrate(VibrationType::ImpactLight);
  PlaySound();
}

void TapFeedback::PlaySound() {
  auto* events = engine::UIEvents::Find();
  if (events != nullptr && !events->ClaimClickFeedback()) return;
  // Optional: a scene without sound (a tool, a view's test) taps in silence.
  if (auto* sounds = ServiceLocator::TryGet<ISoundEffectService>()) sounds->PlaySE(SeUiTap01, 1.f);
}

}  // namespace hv
