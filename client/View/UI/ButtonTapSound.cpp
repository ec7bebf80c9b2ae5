/*
 * Adds a click listener on start that plays the tap sound; without a button it does nothing.
 */
#include "View/UI/ButtonTapSound.h"

#include "View/UI/TapFeedback.h"

#include "engine/Scene/SceneObject.h"
#include "engine/UI/Button.h"

namespace hv {

void ButtonTapSound::OnStart() {
  if (auto* button = object().GetComponent<engine::Button>()) {
    button->onClick.AddListener([] { TapFeedback::PlaySound(); }).AddTo(this);
  }
}

}  // namespace hv
