/*
 * Carries game events from the analytics bus to two SDKs, each behind an allow-list and the user's
 * consent. An event passes the filter, then Forward, SendEvent and Hold, which queues it until the
 * consent answer is known. The answer switches the SDK first and then sends or drops the queue.
 * The progression back end also derives progression and ad events from the parts of an event's
 * name.
 */
#include "Analytics/AnalyticsBackends.h"

#include "GameFramework/GFIConsentServices.h"

#include "Base/DebugMenu/DebugMenuService.h"

#include <algorithm>

namespace hv {

namespace {

// Keeps empty parts, so the result has at least one entry even for empty text. "play_start_12" has
// separators at 4 and 10 and gives "play", "start" and "12".
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t at = text.find(separator, start);
    parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) break;
    // After a trailing separator start equals the length, which substr accepts, and an empty last
    // part is added.
    start = at + 1;
  }
  return parts;
}

}  // namespace

/* AnalyticsEventFilterSettings */

bool AnalyticsEventFilterSettings::FilterEvents(const std::string& key) const {
  if (key.empty()) return false;
  // Compares the whole key name, so a key that merely begins like a listed one does not pass.
  return std::any_of(EnabledAnalyticsEventKeys.begin(), EnabledAnalyticsEventKeys.end(),
                     [&key](AnalyticsEventKey k) { return AnalyticsSettings::KeyName(k) == key; });
}

const AnalyticsEventFilterSettings& AnalyticsEventFilterSettings::EventLog() {
  using K = AnalyticsEventKey;
  // Static because Subscribe's handlers keep a reference to the filter, which must outlive the
  // subscriptions.
  static const AnalyticsEventFilterSettings settings{{K::TutorialStart, K::TutorialComplete, K::PlayComplete, K::PlayFail}};
  return settings;
}

const AnalyticsEventFilterSettings& AnalyticsEventFilterSettings::Progression() {
  using K = AnalyticsEventKey;
  // Unlike the event log, this list lets PlayStart through, which progression needs for its Start
  // status.
  static const AnalyticsEventFilterSettings settings{
      {K::TutorialStart, K::TutorialComplete, K::PlayStart, K::PlayComplete, K::PlayFail}};
  return settings;
}

/* ConsentGatedBackend */

void ConsentGatedBackend::Subscribe(const AnalyticsEventFilterSettings& filter) {
  auto* bus = bus_;
  subscriptions_.Add(bus->OnPreparedAsObservable().Subscribe([this](bool answer) { OnConsent(answer); }));
  // A later answer in the privacy settings switches the SDK at once.
  subscriptions_.Add(consent_->OnConsentChangedAsObservable().Subscribe(
      [this](bool answer) {
        // Before the bus is prepared a change is ignored here; the prepared notice brings the
        // first answer and opens the gate.
        if (isPrepared_) OnConsent(answer);
      }));
  subscriptions_.Add(bus->OnEventRequestedAsObservable().Subscribe(
      [this, &filter](const AnalyticsEventInfo<engine::Unit>& info) {
        // The filter looks at Key, while what is sent on is Name, which can carry more, such as a
        // level number.
        if (filter.FilterEvents(info.Key)) Forward(info);
      }));
  subscriptions_.Add(bus->OnEventWithIntRequestedAsObservable().Subscribe(
      [this, &filter](const AnalyticsEventInfo<std::int32_t>& info) {
        if (filter.FilterEvents(info.Key)) Forward(info);
      }));
}

// Queues before the answer, runs at once after a consent and discards after a refusal. send may
// run long after the caller has returned, so it must own copies of the strings it uses.
void ConsentGatedBackend::Hold(std::function<void()> send) {
  if (!isPrepared_) {
    held_.push_back(std::move(send));  // the answer is still to come
    return;
  }
  // An event of a time the user refused is never sent, not even after a later opt-in.
  if (isOptIn_) send();
}

void ConsentGatedBackend::OnConsent(bool optIn) {
  isPrepared_ = true;
  isOptIn_ = optIn;
  // The SDK is switched before the queue is sent, so held events meet an SDK that is already
  // enabled and, for progression, has its session started.
  ApplyConsent(optIn);
  // A refusal drops what waited for the answer; a consent sends it, in its order.
  if (!optIn) held_.clear();
  while (isOptIn_ && !held_.empty()) {
    // Moved out and removed before the call, so the queue is consistent if sending leads back
    // here. The loop rechecks isOptIn_ for the same reason: a refusal in between stops the rest.
    auto send = std::move(held_.front());
    held_.pop_front();
    send();
  }
}

/* EventLogAnalyticsService */

void EventLogAnalyticsService::Initialize() {
  // A second subscription would send each event twice.
  if (isInitialized_) return;
  Subscribe(AnalyticsEventFilterSettings::EventLog());
  isInitialized_ = true;
}

void EventLogAnalyticsService::ApplyConsent(bool optIn) {
  sdk_->SetDataCollectionEnabled(optIn);
}

void EventLogAnalyticsService::Forward(const AnalyticsEventInfo<engine::Unit>& info) { SendEvent(info.Name); }

void EventLogAnalyticsService::Forward(const AnalyticsEventInfo<std::int32_t>& info) {
  // The single parameter bears the event's own name.
  SendEvent(info.Name, info.Name, info.Value);
}

void EventLogAnalyticsService::SendEvent(const std::string& eventName) {
  // Copies the name and the SDK pointer, since the reference may be dead by the time a held event
  // is sent.
  Hold([sdk = sdk_, eventName] { sdk->LogEvent(eventName); });
}

void EventLogAnalyticsService::SendEvent(const std::string& eventName, const std::string& paramName,
                                         std::int32_t paramValue) {
  Hold([sdk = sdk_, eventName, paramName, paramValue] {
    sdk->LogEvent(eventName, paramName, paramValue);
  });
}

/* ProgressionAnalyticsService */

void ProgressionAnalyticsService::Initialize() {
  if (isInitialized_) return;
  AddDebugPage();
  Subscribe(AnalyticsEventFilterSettings::Progression());
  isInitialized_ = true;
}

std::string ProgressionAnalyticsService::DebugPageTitle() const {
  return "[Package] " + sdk_->ProductName() + " Analytics";
}

void ProgressionAnalyticsService::AddDebugPage() {
  std::vector<DebugMenu::ItemPtr> items;
  // The items call the back end directly, past the allow-list (not past consent).
  auto item = [&items, this](const char* name, std::function<void(ProgressionAnalyticsService&)> call) {
    // The item keeps its own copy of call, because the item lambda's parameters are gone when the
    // menu entry is pressed.
    items.push_back(std::make_shared<DebugMenu::Item>(name, [this, call] { call(*this); }, false));
  };
  item("Send Event", [](auto& s) { s.SendEvent("test"); });
  item("Send Event with value", [](auto& s) { s.SendEvent("test", 999); });
  // This name yields two events: a design event and a progression Start for "999".
  item("Send Event Start", [](auto& s) { s.SendEvent("play_start_999"); });
  item("Send Event Copmplete", [](auto& s) { s.SendEvent("play_complete_999"); });
  item("Send Evevt Interstitial", [](auto& s) { s.SendEvent("ad_interstitial_test"); });
  item("Send Evevt RewardedVideo", [](auto& s) { s.SendEvent("ad_rewarded_video_test"); });
  debugMenu_->AddDebugMenu(DebugMenu(DebugPageTitle(), std::move(items)));
}

void ProgressionAnalyticsService::ApplyConsent(bool optIn) {
  auto* sdk = sdk_;
  // A later refusal only turns submission off. sdkStarted_ stays true, so a new consent turns it
  // on again without a second Initialize or StartSession.
  sdk->SetEnabledEventSubmission(optIn);
  // Started on the first consent only: without one the SDK never runs.
  if (optIn && !sdkStarted_) {
    sdkStarted_ = true;
    sdk->Initialize();
    sdk->StartSession();
  }
}

void ProgressionAnalyticsService::Forward(const AnalyticsEventInfo<engine::Unit>& info) { SendEvent(info.Name); }

void ProgressionAnalyticsService::Forward(const AnalyticsEventInfo<std::int32_t>& info) {
  SendEvent(info.Name, info.Value);
}

void ProgressionAnalyticsService::SendEvent(const std::string& eventName) {
  // One closure holds all three calls, so the events derived from a name are queued, sent or
  // dropped together with its design event.
  Hold([this, eventName] {
    sdk_->NewDesignEvent(eventName);
    SendProgressEvent(eventName);
    SendAdEvent(eventName);
  });
}

void ProgressionAnalyticsService::SendEvent(const std::string& eventName, std::int32_t eventValue) {
  Hold([this, eventName, eventValue] {
    // Only the design event carries the value; the progression event is derived from the name
    // alone, and no ad event is derived here.
    sdk_->NewDesignEvent(eventName, static_cast<float>(eventValue));
    SendProgressEvent(eventName);
  });
}

void ProgressionAnalyticsService::SendProgressEvent(const std::string& eventName) {
  // A cheap test that finds the text anywhere in the name; the split parts below decide.
  if (eventName.find("play_start_") == std::string::npos && eventName.find("play_complete_") == std::string::npos &&
      eventName.find("play_fail_") == std::string::npos) {
    return;
  }
  const auto parts = Split(eventName, '_');
  if (parts.size() < 3) return;
  std::optional<ProgressionStatus> status;
  if (parts[1] == "start") status = ProgressionStatus::Start;
  if (parts[1] == "complete") status = ProgressionStatus::Complete;
  if (parts[1] == "fail") status = ProgressionStatus::Fail;
  // A name such as "x_play_start_1" passes the search, but its second part is "play", so no status
  // is set and nothing is sent.
  if (!status) return;
  // "play_complete_12" arrives here as Complete with "12".
  sdk_->NewProgressionEvent(*status, parts[2]);
}

void ProgressionAnalyticsService::SendAdEvent(const std::string& eventName) {
  if (eventName.find("ad_interstitial_") == std::string::npos &&
      eventName.find("ad_rewarded_video_") == std::string::npos) {
    return;
  }
  const auto parts = Split(eventName, '_');
  const bool interstitial = parts.size() > 1 && parts[1] == "interstitial";
  // "rewarded_video" itself holds a separator and takes two parts, so the placement moves one on:
  // "ad_interstitial_test" has it at 2, "ad_rewarded_video_test" at 3.
  const size_t placementAt = interstitial ? 2 : 3;
  if (parts.size() <= placementAt) return;
  sdk_->NewAdEvent(AdAction::Show, interstitial ? AdType::Interstitial : AdType::RewardedVideo,
                                                       "unknown", parts[placementAt]);
}

// Binds the bus and the two SDK interfaces only; the back ends that use them are not bound here.
void BindAnalyticsServices() {
  ServiceLocator::Bind<GFIAnalyticsBus, AnalyticsService>();
  ServiceLocator::Bind<IEventLogSdk, CollectorEventLogSdk>();
  ServiceLocator::Bind<IGameAnalyticsSdk, CollectorGameAnalyticsSdk>();
}

}  // namespace hv
