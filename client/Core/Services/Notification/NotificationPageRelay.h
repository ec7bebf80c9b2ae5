#pragma once
// NotificationPageRelay: forwards the notification service's page records (chat and
// thread events, "received-message" ids) to the open web pages, for as long as it
// lives. The app keeps one from start-up on.
//
//   auto relay = std::make_unique<hv::NotificationPageRelay>();
//
// Main thread only.

#include "engine/Reactive/Disposable.h"

namespace hv {

class IWebViewPageRelay;
class QKNotificationService;

class NotificationPageRelay {
 public:
  NotificationPageRelay(QKNotificationService& notifications, IWebViewPageRelay* pages);
  ~NotificationPageRelay() { subscriptions_.Dispose(); }
  NotificationPageRelay(const NotificationPageRelay&) = delete;
  NotificationPageRelay& operator=(const NotificationPageRelay&) = delete;

 private:
  engine::CompositeDisposable subscriptions_;
};

}  // namespace hv
