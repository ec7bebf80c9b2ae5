/*
 * Turns game events into named messages on the analytics bus: a key selects a name template, a
 * level or status fills its placeholder, and the key and finished name are sent together.
 * Alongside this, a repeating check started by Initialize waits for a remote flag and then settles
 * the A/B-test report once.
 */
#include "GameFramework/GFAnalyticsService.h"

#include "GameFramework/GFIAnalyticsBus.h"
#include "GameFramework/GFRemoteConfigService.h"

#include "engine/Async/Waits.h"
#include "engine/Text/Formatter.h"

#include <array>

namespace hv {

namespace {

// KeyName uses the enum value as an index, so the order here must follow the enumerators.
constexpr std::array<std::string_view, 8> kKeyNames{"TutorialStart", "TutorialComplete", "PlayStart", "PlayComplete",
                                                    "PlayFail",      "ABTestId",         "ConversionValue",
                                                    "ATTStatus"};

}  // namespace

std::string_view AnalyticsSettings::KeyName(AnalyticsEventKey key) {
  const auto i = static_cast<size_t>(key);
  // A value beyond the table gives an empty view.
  return i < kKeyNames.size() ? kKeyNames[i] : std::string_view{};
}

const std::map<AnalyticsEventKey, std::string>& AnalyticsSettings::AnalyticsEvents() {
  // Built on first use and then shared. The D3 format pads to three digits, so level 7 gives
  // "play_start_007".
  static const std::map<AnalyticsEventKey, std::string> events{
      {AnalyticsEventKey::TutorialStart, "tutorial_start"},
      {AnalyticsEventKey::TutorialComplete, "tutorial_complete"},
      {AnalyticsEventKey::PlayStart, "play_start_{0:D3}"},
      {AnalyticsEventKey::PlayComplete, "play_complete_{0:D3}"},
      {AnalyticsEventKey::PlayFail, "play_fail_{0:D3}"},
      {AnalyticsEventKey::ABTestId, "ga_ab_test_id_{0}"},
      {AnalyticsEventKey::ConversionValue, "conversion_value"},
      {AnalyticsEventKey::ATTStatus, "att_status_{0}"},
  };
  return events;
}

std::string AnalyticsSettings::NameOf(AnalyticsEventKey key) {
  const auto& events = AnalyticsEvents();
  auto it = events.find(key);
  // A key without an entry gives an empty name and does not throw.
  return it == events.end() ? std::string{} : it->second;
}

void GFAnalyticsService::Initialize() {
  if (initialized_) return;
  // Set before the bus is touched, so a repeated call returns at once even if the first one threw.
  initialized_ = true;
  Bus().Initialize();
  Bus().InitializeBackendServices();
  CheckABTestAsync(lifetime_.Token()).Forget();
}

engine::Task<void> GFAnalyticsService::CheckABTestAsync(engine::CancellationToken ct) {
  // Ticks for the life of the service; after the decision each tick does nothing.
  while (true) {
    // The wait precedes the tick, so the first check comes five seconds after Initialize. The loop
    // has no exit condition; it ends through the token that Dispose or the destructor cancels.
    auto wait = engine::DelaySeconds(ABTestCheckIntervalSec, ct);
    co_await wait;
    OnABTestTick();
  }
}

void GFAnalyticsService::OnABTestTick() {
  if (abTestDecided_) return;
  // Leaves the decision open, so the flag is looked at again on the next tick.
  if (!remote_->GetRemoteDataFlag()) return;
  const std::string id = Bus().GetABTestId();
  if (!id.empty()) {
    Bus().SendEvent(AnalyticsEventKey::ABTestId,
                    engine::Formatter::Format(AnalyticsSettings::NameOf(AnalyticsEventKey::ABTestId), id));
  }
  // Reached with an empty id too: nothing is sent then, and an id that turns up later is not
  // reported.
  abTestDecided_ = true;
}

void GFAnalyticsService::SendEventForTutorialStart() {
  Bus().SendEvent(AnalyticsEventKey::TutorialStart, AnalyticsSettings::NameOf(AnalyticsEventKey::TutorialStart));
}
void GFAnalyticsService::SendEventForTutorialComplete() {
  Bus().SendEvent(AnalyticsEventKey::TutorialComplete, AnalyticsSettings::NameOf(AnalyticsEventKey::TutorialComplete));
}
void GFAnalyticsService::SendEventForPlayStart(std::int32_t level) {
  Bus().SendEvent(AnalyticsEventKey::PlayStart,
                  engine::Formatter::Format(AnalyticsSettings::NameOf(AnalyticsEventKey::PlayStart), level));
}
void GFAnalyticsService::SendEventForPlayComplete(std::int32_t level) {
  Bus().SendEvent(AnalyticsEventKey::PlayComplete,
                  engine::Formatter::Format(AnalyticsSettings::NameOf(AnalyticsEventKey::PlayComplete), level));
}
void GFAnalyticsService::SendEventWithConversionValue(std::int32_t conversionValue) {
  // The value travels as a separate argument, so the event name stays the same for every value,
  // unlike the level events.
  Bus().SendEvent(AnalyticsEventKey::ConversionValue, AnalyticsSettings::NameOf(AnalyticsEventKey::ConversionValue),
                  conversionValue);
}
void GFAnalyticsService::SendEventWithATTAuthorizationStatus(std::int32_t status) {
  Bus().SendEvent(AnalyticsEventKey::ATTStatus,
                  engine::Formatter::Format(AnalyticsSettings::NameOf(AnalyticsEventKey::ATTStatus), status));
}

}  // namespace hv
