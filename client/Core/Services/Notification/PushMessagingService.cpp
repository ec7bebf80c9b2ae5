/*
 * Registers this device with the server for the signed-in account, unregisters it when the
 * notification switch goes off, and passes push texts on to the notification service. Register
 * sends a request only when a device token, an access token and an enabled switch are all present,
 * so the events that bring one of them call it. Register and the coroutines work on a shared
 * State, not on the service, so a reply can arrive after the service is gone. registeredAtoken and
 * pendingAtoken in that State hold back repeated requests.
 */
#include "Core/Services/Notification/PushMessagingService.h"

#include "Base/Notification/NotificationService.h"
#include "Base/Settings/SettingsService.h"
#include "Core/Records/Server/ApiParameter.h"
#include "Core/Services/Network/ProtoAPIService.h"
#include "Core/Services/Notification/QKNotificationService.h"
#include "Core/Services/User/AreaInformationService.h"

#include "engine/Core/Debug.h"

#include "qk-notification.pb.h"

#include <exception>
#include <utility>

namespace hv {

namespace {

constexpr const char* kPlatform = "android";

std::string CurrentAtoken() { return ApiParameter::GetValue(ApiParameter::AtokenKey); }

}  // namespace

PushMessagingService::PushMessagingService(NotificationService* switches, SettingsService* settings,
                                           ProtoAPIService* api, QKNotificationService* notifications,
                                           DeferredAppService<IPushService> push)
    : settings_(settings), notifications_(notifications), pushService_(push) {
  state_->switches = switches;
  state_->api = api;
}

// Some subscriptions capture this, so they must end here.
PushMessagingService::~PushMessagingService() {
  lifetime_.Cancel();
  subscriptions_.Dispose();
}

// A second call does nothing. That includes a device without push, where initialized is still set;
// an exception of another type leaves it unset, so a later call starts again.
void PushMessagingService::Initialize() {
  if (state_->initialized) return;
  IPushService* push = pushService_.Get();
  state_->push = push;
  bool available = true;
  try {
    push->Start();
  } catch (const PushUnavailableError&) {
    available = false;  // no push on this device: the app runs on without it
  }
  std::shared_ptr<State> state = state_;
  if (available) {
    push->OnTokenReceived()
        .Subscribe([state](const std::string& token) {
          state->token = token;
          // registeredAtoken belongs to the old device token. Left in place, it would make
          // Register return early for the same account.
          state->registeredAtoken.clear();
          Register(state);
        })
        .AddTo(subscriptions_);
    push->OnMessageReceived().Subscribe([this](const PushMessage& message) { DeliverMessage(message); }).AddTo(subscriptions_);
    // A sign-in or sign-up brings an access token: the device follows the account.
    AreaInformationService::OnUpdateUserInfo()
        .Subscribe([state](const AreaInformationService::Record<proto::UserDetail>&) { Register(state); })
        .AddTo(subscriptions_);
    settings_->OnSettingsValueChangedAsObservable()
        .Subscribe([this](const SettingsService::SettingsValueChangedEvent& e) {
          if (!(e.Key == AnySettingsKey(SettingsKey::NotificationEnabled))) return;
          // get_if gives null for a value that is not a bool, and then neither branch runs.
          const bool* on = std::get_if<bool>(&e.Value);
          if (on != nullptr && *on) RegisterForCurrentAccount();
          if (on != nullptr && !*on) UnregisterDevice();
        })
        .AddTo(subscriptions_);
    // Asked for after the subscriptions are in place, so a token event during the wait is heard.
    GetTokenAsync(state, lifetime_.Token()).Forget();
  }
  state_->initialized = true;
}

void PushMessagingService::RegisterForCurrentAccount() { Register(state_); }

void PushMessagingService::Register(const std::shared_ptr<State>& state) {
  const std::string atoken = CurrentAtoken();
  if (state->token.empty() || atoken.empty() || !state->switches->IsNotificationEnabledForApp()) return;
  // User updates can come repeatedly for one account; an access token already registered or under
  // way sends nothing more.
  if (state->registeredAtoken == atoken || state->pendingAtoken == atoken) return;
  state->pendingAtoken = atoken;
  RequestDeviceRegisterAsync(state, state->token).Forget();
}

void PushMessagingService::UnregisterDevice() {
  std::shared_ptr<State> state = state_;
  state->pendingAtoken.clear();
  if (state->token.empty() || state->registeredAtoken.empty()) return;
  // Cleared before the request goes out, so a second call stops at the check above.
  state->registeredAtoken.clear();
  proto::NotificationDeviceUnregisterRequest request;
  request.set_devicetoken(state->token);
  // Built before the first suspension, so it carries the access token of this moment.
  auto sending = state->api->RequestAsync<proto::NotificationDeviceUnregisterResponse>(request);
  // The task is a parameter, not a capture: parameters are moved into the coroutine's frame, while
  // captures would die with this temporary lambda, before the reply.
  [](engine::Task<proto::NotificationDeviceUnregisterResponse> task) -> engine::Task<void> {
    try {
      co_await task;
    } catch (const std::exception&) {
      // Nothing is retried: the server drops registrations of a token it cannot reach.
    }
  }(std::move(sending)).Forget();
}

void PushMessagingService::DeliverMessage(const PushMessage& message) {
  QKNotificationService* notifications = notifications_;
  // Keys are ignored: a=1, b=2 gives two messages, 1 and then 2.
  for (const auto& [key, value] : message.data) notifications->OnReceiveMessage(value, NotificationSource::PushNotification);
}

engine::Task<void> PushMessagingService::GetTokenAsync(std::shared_ptr<State> state, engine::CancellationToken ct) {
  std::string token;
  try {
    auto getting = state->push->GetTokenAsync(ct);
    token = co_await getting;
  } catch (const std::exception&) {
    co_return;  // no token this launch: the next token event registers
  }
  // An empty answer must not overwrite a token that an event brought meanwhile.
  if (token.empty()) co_return;
  state->token = std::move(token);
  Register(state);
}

engine::Task<void> PushMessagingService::RequestDeviceRegisterAsync(std::shared_ptr<State> state, std::string token) {
  // Kept to tell, after the wait, whether the account is still the same.
  const std::string atoken = CurrentAtoken();
  proto::NotificationDeviceRegisterRequest request;
  request.set_devicetoken(token);
  request.set_platform(kPlatform);
  bool accepted = false;
  try {
    auto sending = state->api->RequestAsync<proto::NotificationDeviceRegisterResponse>(request);
    const proto::NotificationDeviceRegisterResponse response = co_await sending;
    accepted = response.success();
  } catch (const std::exception&) {
    // Ends this attempt; the next token event or account change registers again.
  }
  // The mark is removed only while it names this attempt's access token; an attempt for another
  // account may have replaced it during the wait.
  if (state->pendingAtoken == atoken) state->pendingAtoken.clear();
  // A logout or a newer token while this was under way wins.
  if (accepted && state->token == token && CurrentAtoken() == atoken) state->registeredAtoken = atoken;
}

}  // namespace hv
