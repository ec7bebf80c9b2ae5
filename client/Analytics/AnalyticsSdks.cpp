/*
 * Turns SDK calls into JSON records and posts them to one address. Both SDK classes test their
 * switch at the moment of the call, then hand the method name and its arguments, by position, to a
 * shared collector. The collector queues each record and lets one coroutine empty the queue, so
 * the records of both SDKs leave in call order. Only the answer to the progression Initialize is
 * read.
 */
#include "Analytics/AnalyticsSdks.h"

#include "engine/Core/Debug.h"

namespace hv {

/* AnalyticsCollector */

AnalyticsCollector::~AnalyticsCollector() { lifetime_.Cancel(); }

void AnalyticsCollector::Send(std::string sdk, std::string call, nlohmann::json args,
                              std::function<void(const std::string&)> onAnswer) {
  nlohmann::json record{{"sdk", std::move(sdk)}, {"call", std::move(call)}, {"args", std::move(args)}};
  std::string body = record.dump();
  // Without an address onAnswer is never called, so the A/B test ids keep their default values.
  if (url_.empty()) {
    engine::Debug::LogDebug("analytics: {}", body);
    return;
  }
  queue_.push_back({std::move(body), std::move(onAnswer)});
  // sending_ keeps this to one pump at a time; a record added while the pump waits is picked up by
  // its loop.
  if (!sending_) PumpAsync(lifetime_.Token()).Forget();
}

engine::Task<void> AnalyticsCollector::PumpAsync(engine::CancellationToken ct) {
  sending_ = true;
  while (!queue_.empty()) {
    // Once the last record is taken the queue is empty while its request still runs, which is why
    // IsIdle() also looks at sending_.
    Record record = std::move(queue_.front());
    queue_.pop_front();
    auto request = engine::WebRequest::Post(url_, record.body, "application/json");
    request.SetTimeout(30);
    auto sending = request.SendWebRequest(ct);
    const auto result = co_await sending;
    if (result != engine::WebRequestResult::Success) {
      engine::Debug::LogWarning("analytics: the collector did not take a record ({})", request.Error());
      // The failed record is not queued again and its onAnswer is not called.
      continue;
    }
    if (record.onAnswer) record.onAnswer(request.Text());
  }
  sending_ = false;
}

/* CollectorEventLogSdk */

void CollectorEventLogSdk::SetDataCollectionEnabled(bool enabled) { collecting_ = enabled; }

void CollectorEventLogSdk::LogEvent(const std::string& name) {
  if (!collecting_) return;
  collector_->Send("eventlog", "LogEvent", nlohmann::json::array({name}));
}

void CollectorEventLogSdk::LogEvent(const std::string& name, const std::string& paramName, std::int32_t paramValue) {
  if (!collecting_) return;
  collector_->Send("eventlog", "LogEvent", nlohmann::json::array({name, paramName, paramValue}));
}

/* CollectorGameAnalyticsSdk */

void CollectorGameAnalyticsSdk::SetEnabledEventSubmission(bool enabled) { submitting_ = enabled; }

// Needs both the switch and an earlier Initialize(); a call that lacks either is dropped, not kept
// for later.
void CollectorGameAnalyticsSdk::Submit(std::string call, nlohmann::json args) {
  if (!submitting_ || !initialized_) return;
  collector_->Send("progression", std::move(call), std::move(args));
}

// The switch must be on before the first call: initialized_ is set either way, so a first call
// with it off sends no record and later calls return at once.
void CollectorGameAnalyticsSdk::Initialize() {
  if (initialized_) return;
  initialized_ = true;
  if (!submitting_) return;
  collector_->Send("progression", "Initialize", nlohmann::json::array(),
                   [abTest = abTest_](const std::string& body) { *abTest = CollectorAnswer::Parse(body); });
}

void CollectorGameAnalyticsSdk::StartSession() { Submit("StartSession", nlohmann::json::array()); }

void CollectorGameAnalyticsSdk::NewDesignEvent(const std::string& name) {
  Submit("NewDesignEvent", nlohmann::json::array({name}));
}

void CollectorGameAnalyticsSdk::NewDesignEvent(const std::string& name, float value) {
  Submit("NewDesignEvent", nlohmann::json::array({name, value}));
}

// The status goes out as its number: Complete with "012" gives the arguments [2,"012"].
void CollectorGameAnalyticsSdk::NewProgressionEvent(ProgressionStatus status, const std::string& progression) {
  Submit("NewProgressionEvent", nlohmann::json::array({static_cast<std::int32_t>(status), progression}));
}

void CollectorGameAnalyticsSdk::NewAdEvent(AdAction action, AdType type, const std::string& network,
                                           const std::string& placement) {
  Submit("NewAdEvent", nlohmann::json::array({static_cast<std::int32_t>(action), static_cast<std::int32_t>(type),
                                              network, placement}));
}

// The impression stays a string, so its JSON is escaped inside the record and not nested as an
// object.
void CollectorGameAnalyticsSdk::ImpressionFromMediation(const std::string& mediationVersion,
                                                        const std::string& impressionJson) {
  Submit("ImpressionFromMediation", nlohmann::json::array({mediationVersion, impressionJson}));
}

}  // namespace hv
