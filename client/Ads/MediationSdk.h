#pragma once
// IMediationSdk: the advertisement mediation SDK as the network back end calls it: the
// key and start, the configuration's country, the consent flag, the rewarded unit's
// load, readiness and show, the notices of a rewarded unit, the revenue notices, its
// version and its debugger. DevAdNetworkSdk speaks to the deployment's advertisement
// network (the development server's "/ads/") and shows each video as a timed frame.
//
//   auto* sdk = hv::ServiceLocator::Get<hv::IMediationSdk>();
//   sdk->SetListener(&listener);
//   sdk->SetSdkKey(key);
//   sdk->InitializeSdk();         // listener.OnSdkInitialized() when it answers
//
// Notices arrive on the main thread. Main thread only.

#include "Ads/AdFill.h"
#include "Base/ServiceLocator.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace hv {

struct AdInfo {
  std::string NetworkName;
  std::string AdUnitIdentifier;
  std::string Placement;
  std::string CreativeIdentifier;
  double Revenue = 0;
};

class IMediationSdkListener {
 public:
  virtual ~IMediationSdkListener() = default;
  virtual void OnSdkInitialized() = 0;
  virtual void OnRewardedAdLoaded(const std::string& unit, const AdInfo& info) = 0;
  virtual void OnRewardedAdLoadFailed(const std::string& unit, const std::string& error) = 0;
  virtual void OnRewardedAdDisplayed(const std::string& unit, const AdInfo& info) = 0;
  virtual void OnRewardedAdDisplayFailed(const std::string& unit, const std::string& error) = 0;
  virtual void OnRewardedAdHidden(const std::string& unit, const AdInfo& info) = 0;
  virtual void OnRewardedAdClicked(const std::string& unit, const AdInfo& info) = 0;
  virtual void OnRewardedAdReceivedReward(const std::string& unit, const AdInfo& info) = 0;
  // Revenue of a paid impression; format "INTER", "BANNER" or "REWARDED".
  virtual void OnAdRevenuePaid(const std::string& format, const std::string& unit, const AdInfo& info) = 0;
};

class IMediationSdk : public virtual IServiceBase {
 public:
  virtual void SetListener(IMediationSdkListener* listener) = 0;
  virtual void SetSdkKey(std::string key) = 0;
  virtual void InitializeSdk() = 0;
  virtual std::string CountryCode() const = 0;
  virtual void SetHasUserConsent(bool consent) = 0;
  virtual void LoadRewardedAd(const std::string& unit) = 0;
  virtual bool IsRewardedAdReady(const std::string& unit) const = 0;
  virtual void ShowRewardedAd(const std::string& unit, const std::string& placement) = 0;
  virtual std::string Version() const = 0;
  virtual void ShowMediationDebugger() = 0;
};

class DevAdNetworkSdk : public IMediationSdk, public IDisposable {
 public:
  ~DevAdNetworkSdk() override { lifetime_.Cancel(); }
  void Dispose() override { lifetime_.Cancel(); }
  // The network's base address ("http://127.0.0.1:8080/ads/"); empty: nothing starts.
  void SetBaseUrl(std::string url) { baseUrl_ = std::move(url); }

  void SetListener(IMediationSdkListener* listener) override { listener_ = listener; }
  void SetSdkKey(std::string key) override { sdkKey_ = std::move(key); }
  void InitializeSdk() override;
  std::string CountryCode() const override { return country_; }
  void SetHasUserConsent(bool consent) override;
  void LoadRewardedAd(const std::string& unit) override;
  bool IsRewardedAdReady(const std::string& unit) const override;
  void ShowRewardedAd(const std::string& unit, const std::string& placement) override;
  std::string Version() const override { return version_; }
  void ShowMediationDebugger() override {}

 private:
  engine::Task<std::optional<std::string>> PostAsync(std::string path, nlohmann::json body, engine::CancellationToken ct);
  // The fill's video on the network's server; "" without one.
  std::string VideoUrl(const AdFill& fill) const;
  engine::Task<void> InitializeAsync(engine::CancellationToken ct);
  engine::Task<void> LoadAsync(std::string unit, engine::CancellationToken ct);
  engine::Task<void> ShowAsync(std::string unit, std::string placement, AdFill fill, engine::CancellationToken ct);

  IMediationSdkListener* listener_ = nullptr;
  std::string baseUrl_;
  std::string sdkKey_;
  std::string country_;
  std::string version_;
  bool initialized_ = false;
  bool loading_ = false;
  std::optional<AdFill> loaded_;
  std::string loadedUnit_;
  engine::CancellationTokenSource lifetime_;
};

}  // namespace hv
