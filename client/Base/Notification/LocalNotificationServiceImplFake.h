#pragma once
// LocalNotificationServiceImplFake: records every call of the local-notification
// service and keeps the permission request open until the test settles it.

#include "Base/Notification/LocalNotificationServiceImpl.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace hv {

class LocalNotificationServiceImplFake final : public LocalNotificationServiceImpl {
 public:
  struct Scheduled {
    std::string message;
    std::optional<int> fireDelay;                // SetLocalNotification(message, fireDelay)
    std::optional<engine::DateTime> dateTime;    // SetLocalNotification(message, dateTime)
  };
  std::vector<std::string> calls;  // "Initialize", "RegisterSettings", "Set", "Clear", "RequestPermission"
  std::vector<Scheduled> scheduled;  // emptied by Clear, as the platform would
  int clearCount = 0;
  std::shared_ptr<engine::TaskCompletionSource<void>> permission =
      std::make_shared<engine::TaskCompletionSource<void>>();

  void Initialize() override { calls.push_back("Initialize"); }
  void RegisterSettings() override { calls.push_back("RegisterSettings"); }
  void SetLocalNotification(const std::string& message, int fireDelay) override {
    calls.push_back("Set");
    scheduled.push_back({message, fireDelay, std::nullopt});
  }
  void SetLocalNotification(const std::string& message, engine::DateTime dateTime) override {
    calls.push_back("Set");
    scheduled.push_back({message, std::nullopt, dateTime});
  }
  void ClearAllLocalNotifications() override {
    calls.push_back("Clear");
    ++clearCount;
    scheduled.clear();
  }
  engine::Task<void> RequestPermission(engine::CancellationToken token) override {
    calls.push_back("RequestPermission");
    auto registration = token.Register([p = permission] { p->TrySetCanceled(); });
    auto answered = permission->GetTask();
    co_await answered;
  }
};

}  // namespace hv
