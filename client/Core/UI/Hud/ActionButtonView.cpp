/*
 * Passes button presses on through a subject and applies the label and shown state it is given; a
 * widget that is not set is skipped.
 */
#include "Core/UI/Hud/ActionButtonView.h"

#include "engine/Scene/SceneObject.h"

namespace hv {

void ActionButtonView::OnStart() {
  if (actionButton_) actionButton_->onClick.AddListener([this] { clicks_.OnNext(engine::Unit{}); }).AddTo(this);
}

void ActionButtonView::SetText(const std::string& text) {
  if (actionText_) actionText_->SetText(text);
}

void ActionButtonView::SetShown(bool shown) { object().SetActive(shown); }

}  // namespace hv
