#pragma once
// AppNotificationService: prepares notifications from outside the running game, once
// per launch, late in the Setup scene: registers the app's local-notification channel
// (which brings up the local-notification service) and starts push messaging. It also
// keeps the relay of notification records to the open web pages from then on.
//
//   hv::ServiceLocator::Get<hv::IAppNotificationService>()->Init();
//
// Init waits for nothing; a failure ends it with the error in the log. Main thread only.

#include "Base/Notification/LocalNotificationService.h"
#include "Base/ServiceLocator.h"
#include "Core/Services/Notification/IAppNotificationService.h"
#include "Core/Services/Notification/NotificationPageRelay.h"
#include "Core/Services/Notification/PushMessagingService.h"
#include "Core/Services/Notification/QKNotificationService.h"
#include "Core/Services/WebView/IWebViewPageRelay.h"

#include "engine/Core/TypeName.h"

#include <memory>

namespace hv {

class AppNotificationService final : public BehaviourService<AppNotificationService>, public IAppNotificationService {
 public:
  AppNotificationService() = default;
  using Dependencies = engine::Deps<AppService<QKNotificationService>, AppService<IWebViewPageRelay>,
                                    AppService<LocalNotificationService>, AppService<PushMessagingService>>;
  void Construct(QKNotificationService* notifications, IWebViewPageRelay* pages, LocalNotificationService* local,
                 PushMessagingService* push) {
    notifications_ = notifications;
    pages_ = pages;
    local_ = local;
    push_ = push;
  }

  void Init() override;
  // A local notification "Notification Test" 10 s from now; no flow of the app calls it.
  void RegisterTestNotification();

 protected:
  void OnDestroy() override { pageRelay_.reset(); }

 private:
  QKNotificationService* notifications_ = nullptr;
  IWebViewPageRelay* pages_ = nullptr;
  LocalNotificationService* local_ = nullptr;
  PushMessagingService* push_ = nullptr;
  std::unique_ptr<NotificationPageRelay> pageRelay_;
};

}  // namespace hv

HV_DECLARE_TYPE_NAME(hv::AppNotificationService, "Halvern.OvraCore.AppNotificationService", "AppNotificationService")
