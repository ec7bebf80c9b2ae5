#include "Core/UI/Notification/QKNotificationPresenter.h"

#include "Core/Services/Notification/QKNotificationService.h"

namespace hv {

void QKNotificationPresenter::Construct(QKNotificationView* view) {
  view_ = view;
  if (view_) view_->SetPresentBoxOpened(ServiceLocator::Get<QKNotificationService>()->OnPresentDialogOpenReceived());
}

void QKNotificationPresenter::OnStart() {
  engine::Ref<QKNotificationView> view = view_;
  ServiceLocator::Get<QKNotificationService>()
      ->OnDefaultNotificationReceived()
      .Subscribe([view](const QKNotificationData& data) {
        if (view) view->ShowNotification(data);
      })
      .AddTo(this);
}

}  // namespace hv
