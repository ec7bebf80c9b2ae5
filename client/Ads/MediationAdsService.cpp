/*
 * Joins the game's advertisement layer to the mediation SDK through one rewarded unit. Initialize
 * wires the callbacks and starts the SDK, whose first notice sends the consent and sets the unit
 * up. From then on the unit cycles through load, ready, show and hidden, and the hidden notice
 * asks for the next load.
 */
#include "Ads/MediationAdsService.h"

#include "Ads/FakeAdsDialog.h"
#include "GameFramework/GFIAnalyticsBus.h"
#include "GameFramework/GFIConsentServices.h"

#include <nlohmann/json.hpp>

namespace hv {

std::string ImpressionData::ToJson() const {
  // ordered_json keeps the order of insertion; the plain json type would sort the keys by name and
  // put adunit_format first.
  nlohmann::ordered_json json;
  json["country"] = country;
  json["network_name"] = network_name;
  json["adunit_id"] = adunit_id;
  json["adunit_format"] = adunit_format;
  json["placement"] = placement;
  json["creative_id"] = creative_id;
  json["revenue"] = revenue;
  return json.dump();
}

/* RewardedVideoAd */

void RewardedVideoAd::SetupAd(const std::string& adUnitId) {
  if (adUnitId.empty() || isSetupCompleted_) return;
  adUnitId_ = adUnitId;
  // Has to be set before PreloadAd, which does nothing for a unit that is not set up.
  isSetupCompleted_ = true;
  PreloadAd();
}

// Both views must agree: isReady_ follows the notices, while the SDK knows whether it still holds
// the ad.
bool RewardedVideoAd::HasAd() const { return isSetupCompleted_ && isReady_ && sdk_->IsRewardedAdReady(adUnitId_); }

void RewardedVideoAd::PreloadAd() {
  if (isSetupCompleted_ && !HasAd()) sdk_->LoadRewardedAd(adUnitId_);
}

void RewardedVideoAd::ShowAd(const std::string& placement) {
  if (!isSetupCompleted_ || !HasAd()) return;
  // Cleared first, because the SDK may report a failed display from inside the call. State() reads
  // Loading from here until the next loaded notice.
  isReady_ = false;
  sdk_->ShowRewardedAd(adUnitId_, placement);
}

AdState RewardedVideoAd::State() const {
  if (!isSetupCompleted_) return AdState::NotReady;
  return isReady_ ? AdState::Ready : AdState::Loading;
}

void RewardedVideoAd::OnLoaded() {
  isReady_ = true;
  if (OnRewardedVideoAdLoaded) OnRewardedVideoAdLoaded();
}

void RewardedVideoAd::OnDisplayFailed() {
  if (OnRewardedVideoAdShowFinished) OnRewardedVideoAdShowFinished(false);
}

void RewardedVideoAd::OnHidden() {
  // Taken and cleared before the callback, so one video's reward cannot count for the next.
  const bool rewarded = isRewarded_;
  isRewarded_ = false;
  if (OnRewardedVideoAdShowFinished) OnRewardedVideoAdShowFinished(rewarded);
  PreloadAd();
}

/* MediationAdsService */

MediationAdsService::~MediationAdsService() {
  // Stops a consent coroutine that is still waiting from going on with a destroyed service.
  lifetime_.Cancel();
  // Looked up, not held: at exit the SDK may have gone first, and must not be made again.
  if (auto* sdk = ServiceLocator::TryGet<IMediationSdk>()) sdk->SetListener(nullptr);
}

void MediationAdsService::Initialize() {
  AdsService::Initialize();
  if (isInitialized_) return;
  isInitialized_ = true;
  rewarded_.OnRewardedVideoAdLoaded = [this] { OnRewardedVideoAdLoadedEvent(); };
  rewarded_.OnRewardedVideoAdShowFinished = [this](bool success) { OnRewardedVideoAdShowFinishedEvent(success); };
  const std::string& key = settings_->sdkKey;
  // Without a key the layer still counts as initialized, but the rewarded state stays NotReady.
  if (key.empty() || sdkStarted_) return;
  sdkStarted_ = true;
  // Listener and key go in before the start: the SDK posts nothing without a key, and its answer
  // comes as a notice.
  sdk_->SetListener(this);
  sdk_->SetSdkKey(key);
  sdk_->InitializeSdk();
}

void MediationAdsService::OnSdkInitialized() {
  if (sdkInitialized_) return;
  sdkInitialized_ = true;
  SetGDPRConsentAsync().Forget();
  rewarded_.SetupAd(settings_->rewardedAdUnitId);
}

engine::Task<void> MediationAdsService::SetGDPRConsentAsync() {
  // Copied into the coroutine before the wait, since the service and its lifetime_ may be gone
  // afterwards. The check must come before sdk_ is read again.
  const engine::CancellationToken alive = lifetime_.Token();
  auto gate = consent_->HasConsentedAsync();
  const bool consented = co_await gate;
  alive.ThrowIfCancellationRequested();
  sdk_->SetHasUserConsent(consented);
}

void MediationAdsService::OnRewardedAdLoaded(const std::string&, const AdInfo&) { rewarded_.OnLoaded(); }
void MediationAdsService::OnRewardedAdDisplayFailed(const std::string&, const std::string&) {
  rewarded_.OnDisplayFailed();
}
void MediationAdsService::OnRewardedAdHidden(const std::string&, const AdInfo&) { rewarded_.OnHidden(); }
void MediationAdsService::OnRewardedAdReceivedReward(const std::string&, const AdInfo&) { rewarded_.OnReward(); }

void MediationAdsService::OnAdRevenuePaid(const std::string& format, const std::string& unit, const AdInfo& info) {
  // Filled by position, so the values must follow the field order of ImpressionData. The unit
  // named in info wins, and the notice's own unit fills in when that is empty.
  ImpressionData data{sdk_->CountryCode(), info.NetworkName, info.AdUnitIdentifier.empty() ? unit : info.AdUnitIdentifier,
                      format,             info.Placement,   info.CreativeIdentifier,
                      info.Revenue};
  analytics_->ReportAdImpression(sdk_->Version(), data.ToJson());
}

void MediationAdsService::ShowDebugViewImpl() {
  if (sdkInitialized_) sdk_->ShowMediationDebugger();
}

void BindAdsServices() {
  ServiceLocator::Bind<AdsService, MediationAdsService>();
  ServiceLocator::Bind<IMediationSdk, DevAdNetworkSdk>();
}

namespace ads_dialogs {
const std::vector<Template>& Templates() {
  // Built on the first call and kept until exit, so the returned reference stays valid.
  static const std::vector<Template> templates{{"FakeAdsDialog", FakeAdsDialog::BuildTemplate}};
  return templates;
}
}  // namespace ads_dialogs

}  // namespace hv
