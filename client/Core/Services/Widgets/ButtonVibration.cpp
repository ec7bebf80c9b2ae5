/*
 * Adds a click listener at start that calls Vibration, which other code may also call directly.
 */
#include "Core/Services/Widgets/ButtonVibration.h"

#include "AV/IVibrationService.h"

#include "engine/Scene/SceneObject.h"

namespace hv {

void ButtonVibration::Vibration() { vibration_->Vibrate(VibrationType::Selection); }

void ButtonVibration::OnStart() {
  if (!button_) button_ = object().GetComponent<engine::Button>();
  // The listener captures this, so AddTo ties it to the component's lifetime.
  if (auto* button = button_.Get()) button->onClick.AddListener([this] { Vibration(); }).AddTo(this);
}

}  // namespace hv
