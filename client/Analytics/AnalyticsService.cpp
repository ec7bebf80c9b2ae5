/*
 * Wraps each send in a record of key and name and publishes it, at once if consent has been
 * answered, else from a coroutine that waits for the answer. The constructor starts the consent
 * wait, whose end sets the flag those coroutines watch. Events are published after a refusal too:
 * the bus only passes the answer on, and the back ends decide what to drop. Cancelling lifetime_
 * ends the waits.
 */
#include "Analytics/AnalyticsService.h"

#include "Analytics/AnalyticsBackends.h"
#include "Analytics/AnalyticsSdks.h"
#include "GameFramework/GFIConsentServices.h"

#include "engine/Async/Waits.h"
#include "engine/Text/Formatter.h"

namespace hv {

namespace {

// A subscriber's failure goes to the global handler; the send itself returns normally.
template <class T>
void PublishGuarded(engine::ReplaySubject<T>& stream, const T& value) {
  try {
    stream.OnNext(value);
  } catch (...) {
    // Inside the handler current_exception() still holds what was thrown, whatever its type.
    engine::UnobservedExceptions::Publish(std::current_exception());
  }
}

}  // namespace

AnalyticsService::AnalyticsService(GFIConsentServices* consent, IGameAnalyticsSdk* sdk,
                                   DeferredAppService<EventLogAnalyticsService> eventLog,
                                   DeferredAppService<ProgressionAnalyticsService> progression)
    : consent_(consent), sdk_(sdk), eventLog_(eventLog), progression_(progression) {
  Initialize();
}

void AnalyticsService::Initialize() {
  if (isInitialized_) return;
  PrepareForGDPRConsentAsync(lifetime_.Token()).Forget();
  // IsPrepared() needs this flag as well as the consent answer; neither is ever reset.
  isInitialized_ = true;
}

engine::Task<void> AnalyticsService::PrepareForGDPRConsentAsync(engine::CancellationToken alive) {
  auto gate = consent_->HasConsentedAsync();
  const bool consented = co_await gate;
  // Stands before the first use of a member after the wait, so a cancelled bus publishes nothing.
  alive.ThrowIfCancellationRequested();
  // Set before the answer is published, so that a subscriber that sends an event in response need
  // not wait.
  hasConfirmed_ = true;
  PublishGuarded(onPrepared_, consented);
}

void AnalyticsService::InitializeBackendServices() {
  if (backendsInitialized_) return;
  // Set first, so a call made while the back ends start returns at once. The event log subscribes
  // first and so gets each event first.
  backendsInitialized_ = true;
  eventLog_->Initialize();
  progression_->Initialize();
}

// Uses the name as it stands. The names of the play events are patterns that take a level, so
// those go through the SendEventForPlay methods.
void AnalyticsService::SendEvent(AnalyticsEventKey key) { SendEvent(key, AnalyticsSettings::NameOf(key)); }

void AnalyticsService::SendEvent(AnalyticsEventKey key, std::int32_t value) {
  SendEvent(key, AnalyticsSettings::NameOf(key), value);
}

// The record carries two texts: the key, such as "PlayStart", which the allow-lists compare, and
// the name, such as "play_start_007", which the SDKs receive.
void AnalyticsService::SendEvent(AnalyticsEventKey key, std::string eventName) {
  AnalyticsEventInfo<engine::Unit> info{std::string(AnalyticsSettings::KeyName(key)), std::move(eventName), {}};
  if (IsPrepared()) {
    PublishGuarded(onEventRequested_, info);
    return;
  }
  PublishWhenPreparedAsync(std::move(info), lifetime_.Token()).Forget();
}

// Events with a value have their own stream. Order is kept within a stream, but a late subscriber
// to both replays one stream and then the other.
void AnalyticsService::SendEvent(AnalyticsEventKey key, std::string eventName, std::int32_t value) {
  AnalyticsEventInfo<std::int32_t> info{std::string(AnalyticsSettings::KeyName(key)), std::move(eventName), value};
  if (IsPrepared()) {
    PublishGuarded(onEventWithIntRequested_, info);
    return;
  }
  PublishWithIntWhenPreparedAsync(std::move(info), lifetime_.Token()).Forget();
}

// Takes the record by value because SendEvent has returned by the time the wait ends; a reference
// would dangle.
engine::Task<void> AnalyticsService::PublishWhenPreparedAsync(AnalyticsEventInfo<engine::Unit> info,
                                                              engine::CancellationToken ct) {
  auto prepared = engine::WaitUntil([this] { return IsPrepared(); }, ct);
  co_await prepared;
  PublishGuarded(onEventRequested_, info);
}

engine::Task<void> AnalyticsService::PublishWithIntWhenPreparedAsync(AnalyticsEventInfo<std::int32_t> info,
                                                                     engine::CancellationToken ct) {
  auto prepared = engine::WaitUntil([this] { return IsPrepared(); }, ct);
  co_await prepared;
  PublishGuarded(onEventWithIntRequested_, info);
}

// The level becomes part of the name, so the event goes out on the stream without values.
void AnalyticsService::SendEventForPlayStart(std::int32_t level) {
  SendEvent(AnalyticsEventKey::PlayStart,
            engine::Formatter::Format(AnalyticsSettings::NameOf(AnalyticsEventKey::PlayStart), level));
}

void AnalyticsService::SendEventForPlayComplete(std::int32_t level) {
  SendEvent(AnalyticsEventKey::PlayComplete,
            engine::Formatter::Format(AnalyticsSettings::NameOf(AnalyticsEventKey::PlayComplete), level));
}

void AnalyticsService::SendEventForPlayFail(std::int32_t level) {
  SendEvent(AnalyticsEventKey::PlayFail,
            engine::Formatter::Format(AnalyticsSettings::NameOf(AnalyticsEventKey::PlayFail), level));
}

// Gives "123_2" for test "123" and variant "2". If either is empty the result is empty, so no half
// id such as "123_" gets out.
std::string AnalyticsService::GetABTestId() {
  auto* sdk = sdk_;
  const std::string test = sdk->ABTestId();
  const std::string variant = sdk->ABTestVariantId();
  if (test.empty() || variant.empty()) return {};
  return test + "_" + variant;
}

}  // namespace hv

namespace hv {

// Goes straight to the SDK, past the streams, so it is neither held for the consent answer nor
// replayed.
void AnalyticsService::ReportAdImpression(const std::string& mediationVersion, const std::string& impressionJson) {
  // The SDK takes it only while the user's consent has it submitting.
  sdk_->ImpressionFromMediation(mediationVersion, impressionJson);
}

}  // namespace hv
