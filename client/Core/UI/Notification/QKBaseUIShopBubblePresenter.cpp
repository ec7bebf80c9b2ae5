/*
 * Shows or hides a bubble to match its model. A tap only marks the model as read; the bubble
 * itself changes through the model's subscription, so its state has one source.
 */
#include "Core/UI/Notification/QKBaseUIShopBubblePresenter.h"

#include "engine/Core/Debug.h"
#include "engine/Scene/SceneObject.h"

namespace hv {

void QKBaseUIShopBubblePresenter::OnStart() {
  // Over the button's art, which is added after the bubble.
  if (bubble_) bubble_->transform().SetAsLastSibling();
  model_ = NotificationModelFactory::CreateShopNotificationModel();
  engine::Ref<QKBaseUIShopBubblePresenter> self(this);
  model_->HasNotification()
      .Subscribe([self](const bool& on) {
        if (!self || !self->bubble_) return;
        if (self->bubble_->IsActiveSelf() != on) engine::Debug::Log("shop bubble: {}", on ? "on" : "off");
        self->bubble_->SetActive(on);
      })
      .AddTo(this);
  if (button_) {
    button_->onClick.AddListener([self] {
      // The model is checked as well as the presenter, since OnDestroy resets it.
      if (self && self->model_) self->model_->MarkAsRead();
    }).AddTo(this);
  }
}

void QKBaseUIShopBubblePresenter::OnDestroy() {
  // Destroying the presenter before its start leaves no model to dispose of.
  if (model_) model_->Dispose();
  model_.reset();
}

}  // namespace hv
