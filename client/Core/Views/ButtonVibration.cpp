/*
 * Fires the selection vibration on each click of a button, found on the same object if unset. The
 * listener captures this, so OnDestroy must take it off the button.
 */
#include "Core/Views/ButtonVibration.h"

#include "AV/IVibrationService.h"

#include "engine/Scene/SceneObject.h"

namespace hv {

void ButtonVibration::Vibration() { ServiceLocator::Get<IVibrationService>()->Vibrate(VibrationType::Selection); }

void ButtonVibration::OnStart() {
  if (!button_) button_ = object().GetComponent<engine::Button>();
  if (auto* button = button_.Get()) listener_ = button->onClick.AddListener([this] { Vibration(); });
}

void ButtonVibration::OnDestroy() {
  if (auto* button = button_.Get(); button && listener_) button->onClick.RemoveListener(listener_);
}

}  // namespace hv
