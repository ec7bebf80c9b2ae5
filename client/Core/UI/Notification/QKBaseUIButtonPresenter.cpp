/*
 * Connects the model of one notification category to a badge and a button. The model's state
 * drives the badge, while user details feed unread flags into the model. A tap marks the model as
 * read rather than touching the badge, so within this class the badge is switched in one place,
 * the model's subscription.
 */
#include "Core/UI/Notification/QKBaseUIButtonPresenter.h"

#include "Core/Services/User/AreaInformationService.h"

#include "engine/Core/Debug.h"
#include "engine/Scene/SceneObject.h"

namespace hv {

bool QKBaseUIButtonPresenter::UnreadFlag(const proto::UserDetail& detail) const {
  // A detail without unread data counts as nothing unread.
  if (!detail.has_unread()) return false;
  const auto& unread = detail.unread();
  switch (buttonType_) {
    case socket::NOTIFICATION_CATEGORY_CLAN:
      return unread.clan();
    case socket::NOTIFICATION_CATEGORY_FRIEND:
      return unread.friend_();
    case socket::NOTIFICATION_CATEGORY_MESSAGE:
      return unread.message();
    case socket::NOTIFICATION_CATEGORY_PRESENT:
      return unread.present();
    default:
      return false;
  }
}

void QKBaseUIButtonPresenter::OnStart() {
  // The category is read here to pick the model, so SetParts has to run before the object starts.
  model_ = NotificationModelFactory::CreateForCategory(buttonType_);
  engine::Ref<QKBaseUIButtonPresenter> self(this);
  model_->HasNotification()
      .Subscribe([self](const bool& on) {
        if (!self || !self->badge_) return;
        if (self->badge_->object().IsActiveSelf() != on) {
          engine::Debug::Log("notification badge {}: {}", socket::NotificationCategory_Name(self->buttonType_),
                             on ? "on" : "off");
        }
        self->badge_->object().SetActive(on);
      })
      .AddTo(this);
  // The current detail at once, then each new one.
  AreaInformationService::OnUpdateUserInfo()
      .Subscribe([self](const AreaInformationService::Record<proto::UserDetail>& detail) {
        // Only a set flag is passed on; a cleared one does not switch the model off here.
        if (self && detail && self->model_ && self->UnreadFlag(*detail)) self->model_->ReceiveNotification();
      })
      .AddTo(this);
  if (button_) {
    button_->onClick.AddListener([self] {
      if (!self) return;
      // Clearing comes first, so a notification raised while the action runs is not wiped by this
      // tap.
      self->ClearBadge();
      if (self->onTapped_) self->onTapped_();
    }).AddTo(this);
  }
}

void QKBaseUIButtonPresenter::OnDestroy() {
  // The model is null if the object goes before it has started. The reset also turns a later
  // ClearBadge into a no-op.
  if (model_) model_->Dispose();
  model_.reset();
}

}  // namespace hv
