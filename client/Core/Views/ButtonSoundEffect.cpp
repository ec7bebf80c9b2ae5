/*
 * Plays the tap feedback on each click of a button, which is looked up on the same object if
 * unset, and removes its listener on destruction.
 */
#include "Core/Views/ButtonSoundEffect.h"

#include "Core/Views/TapFeedback.h"

#include "engine/Scene/SceneObject.h"

namespace hv {

void ButtonSoundEffect::OnStart() {
  if (!button_) button_ = object().GetComponent<engine::Button>();
  if (auto* button = button_.Get()) listener_ = button->onClick.AddListener([] { TapFeedback::Play(); });
}

void ButtonSoundEffect::OnDestroy() {
  if (auto* button = button_.Get(); button && listener_) button->onClick.RemoveListener(listener_);
}

}  // namespace hv
