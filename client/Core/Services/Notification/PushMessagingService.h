#pragma once
// PushMessagingService: connects the app to push messaging. It registers this device's
// push token with the game server for the signed-in account (at start, on every new
// token, and again once an access token exists after a sign-in or sign-up), takes the
// device off the account on logout and when the user switches notifications off, and
// hands every data value of an incoming message to the notification service as one
// envelope text (the keys are not looked at).
//
//   hv::ServiceLocator::Get<hv::PushMessagingService>()->Initialize();   // once per process
//   hv::ServiceLocator::Get<hv::PushMessagingService>()->UnregisterDevice();  // logout
//
// The token is kept in memory only and never logged. Failures of the token request or
// of a registration end that attempt quietly; nothing is retried. Main thread only.

#include "Base/Notification/NotificationService.h"
#include "Base/ServiceLocator.h"
#include "Base/Settings/SettingsService.h"
#include "Core/Services/Network/ProtoAPIService.h"
#include "Core/Services/Notification/IPushService.h"
#include "Core/Services/Notification/QKNotificationService.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/Reactive/Disposable.h"

#include <memory>
#include <string>

namespace hv {

class PushMessagingService final : public Service<PushMessagingService> {
 public:
  // The push service is made at Initialize: a logout makes this service too, on a
  // device that may have no push service bound at all.
  using Dependencies = engine::Deps<AppService<NotificationService>, AppService<SettingsService>,
                                    AppService<ProtoAPIService>, AppService<QKNotificationService>,
                                    DeferredAppService<IPushService>>;
  PushMessagingService(NotificationService* switches, SettingsService* settings, ProtoAPIService* api,
                       QKNotificationService* notifications, DeferredAppService<IPushService> push);
  ~PushMessagingService() override;

  // Starts push messaging; a second call does nothing. With no push service on this
  // device nothing is subscribed and the app runs on without push.
  void Initialize();
  bool IsInitialized() const { return state_->initialized; }

  // Registers the known token for the account of the current access token, unless it
  // is registered for that account already, there is no access token or token yet, or
  // notifications are switched off.
  void RegisterForCurrentAccount();
  // Removes the device's registration from the account it was registered for; sent
  // with the current access token, so call it before that token is dropped.
  void UnregisterDevice();

  // Hands each data value to the notification service as a pushed envelope.
  void DeliverMessage(const PushMessage& message);

 private:
  struct State {
    bool initialized = false;
    std::string token;              // the push token, in memory only
    std::string registeredAtoken;   // the account the token is registered for
    std::string pendingAtoken;      // a registration under way for this account
    // App-wide services, here for the static steps that hold the state across waits.
    IPushService* push = nullptr;
    NotificationService* switches = nullptr;
    ProtoAPIService* api = nullptr;
  };

  static engine::Task<void> GetTokenAsync(std::shared_ptr<State> state, engine::CancellationToken ct);
  static engine::Task<void> RequestDeviceRegisterAsync(std::shared_ptr<State> state, std::string token);
  static void Register(const std::shared_ptr<State>& state);

  SettingsService* settings_;
  QKNotificationService* notifications_;
  DeferredAppService<IPushService> pushService_;
  std::shared_ptr<State> state_ = std::make_shared<State>();
  engine::CancellationTokenSource lifetime_;
  engine::CompositeDisposable subscriptions_;
};

}  // namespace hv
