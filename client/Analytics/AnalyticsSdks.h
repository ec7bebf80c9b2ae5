#pragma once
// The two outside analytics SDKs, as the back ends call them: an app-event logging SDK
// (events by name with at most one parameter, a collection switch) and a game-analytics
// SDK (a submission switch, runs, design, progression and ad events, the A/B test it
// reports, impressions from the advertisement network). The desktop implementations
// send each call, in call order, to the analytics collector of the deployment (the
// development server's), and drop what their switch keeps from being collected.
//
//   hv::ServiceLocator::Get<hv::AnalyticsCollector>()->SetUrl(base + "/analytics/collect");
//   auto* sdk = hv::ServiceLocator::Get<hv::IEventLogSdk>();
//   sdk->SetDataCollectionEnabled(true);
//   sdk->LogEvent("tutorial_start");
//
// Main thread only.

#include "Analytics/CollectorAnswer.h"
#include "Base/ServiceLocator.h"

#include "engine/Async/Task.h"
#include "engine/Net/WebRequest.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace hv {

class IEventLogSdk : public virtual IServiceBase {
 public:
  virtual void SetDataCollectionEnabled(bool enabled) = 0;
  virtual void LogEvent(const std::string& name) = 0;
  virtual void LogEvent(const std::string& name, const std::string& paramName, std::int32_t paramValue) = 0;
};

enum class ProgressionStatus : std::int32_t { Start = 1, Complete = 2, Fail = 3 };
enum class AdAction : std::int32_t { Show = 3 };
enum class AdType : std::int32_t { RewardedVideo = 2, Interstitial = 4 };

class IGameAnalyticsSdk : public virtual IServiceBase {
 public:
  virtual void SetEnabledEventSubmission(bool enabled) = 0;
  virtual void Initialize() = 0;
  virtual void StartSession() = 0;
  virtual void NewDesignEvent(const std::string& name) = 0;
  virtual void NewDesignEvent(const std::string& name, float value) = 0;
  virtual void NewProgressionEvent(ProgressionStatus status, const std::string& progression) = 0;
  virtual void NewAdEvent(AdAction action, AdType type, const std::string& network, const std::string& placement) = 0;
  // An impression reported by an advertisement mediation SDK: its version and the record.
  virtual void ImpressionFromMediation(const std::string& mediationVersion, const std::string& impressionJson) = 0;
  virtual std::string ABTestId() const = 0;
  virtual std::string ABTestVariantId() const = 0;
  virtual std::string ProductName() const = 0;
};

// Sends records to the collector one at a time, in the order given; a record that fails
// is logged and the next one goes on. Without an address records are only logged.
class AnalyticsCollector : public Service<AnalyticsCollector>, public IDisposable {
 public:
  ~AnalyticsCollector() override;
  void SetUrl(std::string url) { url_ = std::move(url); }
  const std::string& Url() const { return url_; }
  // The record {"sdk", "call", "args"}; onAnswer gets the collector's answer text.
  void Send(std::string sdk, std::string call, nlohmann::json args,
            std::function<void(const std::string&)> onAnswer = {});
  // Every record handed over so far has been answered.
  bool IsIdle() const { return queue_.empty() && !sending_; }
  void Dispose() override { lifetime_.Cancel(); }

 private:
  struct Record {
    std::string body;
    std::function<void(const std::string&)> onAnswer;
  };
  engine::Task<void> PumpAsync(engine::CancellationToken ct);

  std::string url_;
  std::deque<Record> queue_;
  bool sending_ = false;
  engine::CancellationTokenSource lifetime_;
};

class CollectorEventLogSdk : public IEventLogSdk {
 public:
  using Dependencies = engine::Deps<AppService<AnalyticsCollector>>;
  explicit CollectorEventLogSdk(AnalyticsCollector* collector) : collector_(collector) {}
  void SetDataCollectionEnabled(bool enabled) override;
  void LogEvent(const std::string& name) override;
  void LogEvent(const std::string& name, const std::string& paramName, std::int32_t paramValue) override;

 private:
  AnalyticsCollector* collector_;
  bool collecting_ = false;
};

class CollectorGameAnalyticsSdk : public IGameAnalyticsSdk {
 public:
  using Dependencies = engine::Deps<AppService<AnalyticsCollector>>;
  explicit CollectorGameAnalyticsSdk(AnalyticsCollector* collector) : collector_(collector) {}
  void SetEnabledEventSubmission(bool enabled) override;
  void Initialize() override;
  void StartSession() override;
  void NewDesignEvent(const std::string& name) override;
  void NewDesignEvent(const std::string& name, float value) override;
  void NewProgressionEvent(ProgressionStatus status, const std::string& progression) override;
  void NewAdEvent(AdAction action, AdType type, const std::string& network, const std::string& placement) override;
  void ImpressionFromMediation(const std::string& mediationVersion, const std::string& impressionJson) override;
  std::string ABTestId() const override { return abTest_->abTestId; }
  std::string ABTestVariantId() const override { return abTest_->abTestVariantId; }
  std::string ProductName() const override { return "Progression"; }

 private:
  void Submit(std::string call, nlohmann::json args);
  AnalyticsCollector* collector_;
  bool submitting_ = false;
  bool initialized_ = false;
  // Shared with the answer of a run's start, which may come after the SDK is gone.
  std::shared_ptr<CollectorAnswer> abTest_ = std::make_shared<CollectorAnswer>();
};

}  // namespace hv
