/*
 * Adds one click listener at start, to the set button or else to one found on the same object;
 * with neither, nothing is hooked up.
 */
#include "Core/Services/Widgets/ButtonSoundEffect.h"

#include "View/UI/TapFeedback.h"

#include "engine/Scene/SceneObject.h"

namespace hv {

void ButtonSoundEffect::OnStart() {
  if (!button_) button_ = object().GetComponent<engine::Button>();
  if (auto* button = button_.Get()) button->onClick.AddListener([] { TapFeedback::Play(); }).AddTo(this);
}

}  // namespace hv
