/*
 * Merges the presses of two buttons into one stream of booleans. A press does not swap the
 * buttons; they change when Follow is called.
 */
#include "Core/UI/Hud/AreaInfoButton.h"

#include "engine/Scene/SceneObject.h"

namespace hv {

void AreaInfoButton::OnStart() {
  if (showButton_) showButton_->onClick.AddListener([this] { visibleChosen_.OnNext(true); }).AddTo(this);
  if (hideButton_) hideButton_->onClick.AddListener([this] { visibleChosen_.OnNext(false); }).AddTo(this);
}

void AreaInfoButton::Follow(bool visible) {
  if (showButton_) showButton_->object().SetActive(!visible);
  if (hideButton_) hideButton_->object().SetActive(visible);
}

}  // namespace hv
