#pragma once
// NotificationService: the user's app-level notification switch and the device's
// own switch, which decide whether local notifications are scheduled.

#include "Base/ServiceLocator.h"
#include "Base/Settings/SettingsService.h"

#include <memory>

namespace hv {

// Asks the platform whether the OS lets the app show notifications; the phone build
// calls "jp.co.halvern.notification.NotificationPlugin".
class NotificationServiceImpl {
 public:
  virtual ~NotificationServiceImpl() = default;
  virtual bool IsPushNotificationEnabledForDevice() = 0;
};

// The desktop shows (records) every notification the app sends.
class NotificationServiceImplDesktop final : public NotificationServiceImpl {
 public:
  bool IsPushNotificationEnabledForDevice() override { return true; }
};

// Where the app-level switch lives: the settings store under `NotificationEnabled`.
class NotificationSwitchStore {
 public:
  virtual ~NotificationSwitchStore() = default;
  virtual bool GetNotificationEnabled(bool defaultValue) = 0;
  virtual void SetNotificationEnabled(bool enabled) = 0;
};

// The settings store under `NotificationEnabled`, so the user's choice survives a
// restart; the default store.
class SettingsNotificationSwitchStore final : public NotificationSwitchStore {
 public:
  explicit SettingsNotificationSwitchStore(SettingsService* settings) : settings_(settings) {}
  bool GetNotificationEnabled(bool defaultValue) override;
  void SetNotificationEnabled(bool enabled) override;

 private:
  SettingsService* settings_;
};

// Keeps the switch for this run only (tests).
class MemoryNotificationSwitchStore final : public NotificationSwitchStore {
 public:
  bool GetNotificationEnabled(bool defaultValue) override { return stored_ ? value_ : defaultValue; }
  void SetNotificationEnabled(bool enabled) override {
    stored_ = true;
    value_ = enabled;
  }

 private:
  bool stored_ = false;
  bool value_ = false;
};

class NotificationService : public Service<NotificationService> {
 public:
  using Dependencies = engine::Deps<AppService<SettingsService>>;
  explicit NotificationService(SettingsService* settings);
  NotificationService(std::unique_ptr<NotificationServiceImpl> impl, std::unique_ptr<NotificationSwitchStore> store);

  // On unless the user switched it off.
  bool IsNotificationEnabledForApp();
  void SetNotificationEnabledForApp(bool enabled);
  bool IsNotificationEnabledForDevice();

 private:
  std::unique_ptr<NotificationServiceImpl> impl_;
  std::unique_ptr<NotificationSwitchStore> store_;
};

}  // namespace hv
