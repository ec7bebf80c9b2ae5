/*
 * Mirrors the shared action-button state into one HUD button: one stream replaces the label and
 * the stored action, the other shows or hides the object.
 */
#include "Core/Views/Hud/ActionButtonView.h"

#include "Base/ServiceLocator.h"
#include "Core/Gimmick/Shared/ActionGimmickManager.h"

#include "engine/Scene/SceneObject.h"

namespace hv {

void ActionButtonView::OnStart() {
  object().SetActive(false);
  if (actionButton_) {
    actionButton_->onClick.AddListener([this] {
      if (action_) action_();
    }).AddTo(this);
  }
  auto* actions = ServiceLocator::Get<ActionGimmickManager>();
  // Skip(1) drops the value replayed on subscription; empty data later clears both action and
  // label.
  actions->OnActionButtonDataChanged()
      .Skip(1)
      .Subscribe([this](const ActionGimmickManager::Data& data) {
        action_ = data ? data->Action : nullptr;
        if (actionText_) actionText_->SetText(data ? data->Text : std::string());
      })
      .AddTo(this);
  actions->OnActionButtonEnabledChanged().Skip(1).Subscribe([this](bool enabled) { object().SetActive(enabled); }).AddTo(this);
}

}  // namespace hv
