#pragma once
// QKBaseUIButtonPresenter: a menu button with a notification badge. Its button type is
// a notification category; the badge shows while the category's model is on, which the
// notification service's streams and the server's unread flags of that category switch
// on. A tap turns the badge off and then runs the button's own action. Main thread only.
//
//   auto* p = button->object().AddComponent<hv::QKBaseUIButtonPresenter>();
//   p->SetParts(socket::NOTIFICATION_CATEGORY_PRESENT, button, badge);
//   p->SetOnTapped([] { hv::ServiceLocator::Get<hv::QKNotificationService>()->OpenPresentBoxDialog(); });

#include "Core/Services/Notification/NotificationModel.h"

#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Button.h"
#include "engine/UI/Image.h"

#include <functional>
#include <memory>

namespace hv {

class QKBaseUIButtonPresenter : public engine::Behaviour {
 public:
  QKBaseUIButtonPresenter() = default;
  QKBaseUIButtonPresenter(const QKBaseUIButtonPresenter& other)
      : Behaviour(other), buttonType_(other.buttonType_), button_(other.button_), badge_(other.badge_),
        onTapped_(other.onTapped_) {}
  HV_CLONEABLE(QKBaseUIButtonPresenter)

  void SetParts(NotificationCategory buttonType, engine::Button* button, engine::Image* badge) {
    buttonType_ = buttonType;
    button_ = button;
    badge_ = badge;
  }
  void SetOnTapped(std::function<void()> action) { onTapped_ = std::move(action); }

  void ClearBadge() {
    if (model_) model_->MarkAsRead();
  }
  bool BadgeShown() const { return badge_ && badge_->object().IsActiveSelf(); }

 protected:
  void OnStart() override;
  void OnDestroy() override;

 private:
  // The unread flag of the button's type in a user detail; none for types without one.
  bool UnreadFlag(const proto::UserDetail& detail) const;

  NotificationCategory buttonType_ = socket::NOTIFICATION_CATEGORY_CLAN;
  engine::Ref<engine::Button> button_;
  engine::Ref<engine::Image> badge_;
  std::function<void()> onTapped_;
  std::shared_ptr<INotificationModel> model_;
};

}  // namespace hv
