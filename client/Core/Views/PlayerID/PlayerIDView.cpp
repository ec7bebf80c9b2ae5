/*
 * Holds a player's name and visibility as plain state; the name goes to the label at once, the
 * visibility in each update.
 */
#include "Core/Views/PlayerID/PlayerIDView.h"

#include "engine/UI/Canvas.h"
#include "engine/UI/Label.h"

namespace hv {

void PlayerIDView::SetCanvasGroup(engine::CanvasGroup* group) { canvasGroup_ = engine::Ref<engine::CanvasGroup>(group); }

void PlayerIDView::SetIdText(engine::Label* label) {
  idText_ = engine::Ref<engine::Label>(label);
  // The stored name is applied here too, so label and name may be set in either order.
  if (label) label->SetText(username_);
}

void PlayerIDView::SetUsername(const std::string& name) {
  username_ = name;
  if (engine::Label* label = idText_.Get()) label->SetText(name);
}

void PlayerIDView::OnUpdate() {
  // Retried each frame until a group is found.
  if (!canvasGroup_) canvasGroup_ = engine::Ref<engine::CanvasGroup>(GetComponent<engine::CanvasGroup>());
  engine::CanvasGroup* group = canvasGroup_.Get();
  if (!group) return;
  group->SetAlpha(visible_ ? 1.f : 0.f);
  group->SetInteractable(visible_);
}

}  // namespace hv
