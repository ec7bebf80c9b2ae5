/*
 * Connects the notification service to the banner: Construct hands the view the present-box
 * stream, and OnStart, which needs Construct to have run first, subscribes it to the
 * notifications.
 */
#include "Core/UI/Notification/QKNotificationPresenter.h"

#include "Core/Services/Notification/QKNotificationService.h"

namespace hv {

void QKNotificationPresenter::Construct(QKNotificationService* notifications, QKNotificationView* view) {
  notifications_ = notifications;
  view_ = view;
  if (view_) view_->SetPresentBoxOpened(notifications_->OnPresentDialogOpenReceived());
}

void QKNotificationPresenter::OnStart() {
  engine::Ref<QKNotificationView> view = view_;
  notifications_->OnDefaultNotificationReceived()
      .Subscribe([view](const QKNotificationData& data) {
        // The view may be destroyed before this subscription ends.
        if (view) view->ShowNotification(data);
      })
      .AddTo(this);
}

}  // namespace hv
