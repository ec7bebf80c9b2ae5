/*
 * Talks to the advertisement network in JSON posts and keeps at most one loaded ad, which a show
 * takes out and plays in a FakeAdsDialog. Requests go through PostAsync in forgotten coroutines
 * bound to lifetime_, so their outcome reaches the caller only as listener notices. The init
 * answer opens consent and loading, a load fills loaded_, and a show empties it.
 */
#include "Ads/FakeAdsDialog.h"
#include "Ads/MediationSdk.h"

#include "View/UI/DialogService.h"

#include "engine/Core/Debug.h"
#include "engine/Net/WebRequest.h"

#include <cmath>
#include <memory>

namespace hv {

std::string DevAdNetworkSdk::VideoUrl(const AdFill& fill) const {
  if (fill.videoPath.empty()) return {};
  // The network's own server: the scheme, host and port of its address.
  const size_t scheme = baseUrl_.find("://");
  if (scheme == std::string::npos) return {};
  // The search starts past the scheme's own slashes. A tail such as /ads/ is cut off, so videoPath
  // must bring its leading slash; with no later slash path is npos and the whole address is kept.
  const size_t path = baseUrl_.find('/', scheme + 3);
  return baseUrl_.substr(0, path) + fill.videoPath;
}

engine::Task<std::optional<std::string>> DevAdNetworkSdk::PostAsync(std::string path, nlohmann::json body,
                                                                    engine::CancellationToken ct) {
  // The two are joined without a separator, so baseUrl_ has to end in a slash.
  auto request = engine::WebRequest::Post(baseUrl_ + path, body.dump(), "application/json");
  request.SetTimeout(30);
  auto sending = request.SendWebRequest(ct);
  const auto result = co_await sending;
  if (result != engine::WebRequestResult::Success) {
    engine::Debug::LogWarning("ads: the network refused {} ({} {})", path, request.ResponseCode(), request.Error());
    co_return std::nullopt;
  }
  co_return request.Text();
}

void DevAdNetworkSdk::InitializeSdk() {
  if (baseUrl_.empty() || sdkKey_.empty() || initialized_) return;
  InitializeAsync(lifetime_.Token()).Forget();
}

engine::Task<void> DevAdNetworkSdk::InitializeAsync(engine::CancellationToken ct) {
  auto posting = PostAsync("init", {{"sdkKey", sdkKey_}}, ct);
  auto answer = co_await posting;
  if (!answer) co_return;
  // The false turns parse exceptions off: malformed text gives a discarded value, which is no
  // object and ends the start without a notice.
  const nlohmann::json json = nlohmann::json::parse(*answer, nullptr, false);
  if (!json.is_object()) co_return;
  country_ = json.value("country", "");
  version_ = json.value("version", "");
  // Set before the notice, because the listener loads its unit from inside OnSdkInitialized and
  // LoadRewardedAd drops calls until this is true.
  initialized_ = true;
  if (listener_) listener_->OnSdkInitialized();
}

void DevAdNetworkSdk::SetHasUserConsent(bool consent) {
  if (!initialized_) return;
  PostAsync("consent", {{"hasUserConsent", consent}}, lifetime_.Token()).Forget();
}

void DevAdNetworkSdk::LoadRewardedAd(const std::string& unit) {
  if (!initialized_ || loading_) return;
  LoadAsync(unit, lifetime_.Token()).Forget();
}

engine::Task<void> DevAdNetworkSdk::LoadAsync(std::string unit, engine::CancellationToken ct) {
  loading_ = true;
  auto posting = PostAsync("load", {{"adUnitId", unit}}, ct);
  auto answer = co_await posting;
  // Cleared before the notices, so a listener can start the next load from within them.
  loading_ = false;
  std::optional<AdFill> fill = answer ? AdFill::Parse(*answer) : std::nullopt;
  if (!fill) {
    if (listener_) listener_->OnRewardedAdLoadFailed(unit, answer ? "no fill" : "no answer");
    co_return;
  }
  loaded_ = fill;
  loadedUnit_ = unit;
  if (listener_) listener_->OnRewardedAdLoaded(unit, AdInfo{fill->networkName, unit, "", fill->creativeId, fill->revenue});
}

bool DevAdNetworkSdk::IsRewardedAdReady(const std::string& unit) const { return loaded_ && loadedUnit_ == unit; }

void DevAdNetworkSdk::ShowRewardedAd(const std::string& unit, const std::string& placement) {
  if (!IsRewardedAdReady(unit)) {
    if (listener_) listener_->OnRewardedAdDisplayFailed(unit, "no ad is ready");
    return;
  }
  // An ad is good for one show: it leaves loaded_ before the frame opens, and stays spent even if
  // the frame cannot be made.
  AdFill fill = *loaded_;
  loaded_.reset();
  ShowAsync(unit, placement, std::move(fill), lifetime_.Token()).Forget();
}

engine::Task<void> DevAdNetworkSdk::ShowAsync(std::string unit, std::string placement, AdFill fill,
                                              engine::CancellationToken ct) {
  const AdInfo info{fill.networkName, unit, placement, fill.creativeId, fill.revenue};
  auto load = ServiceLocator::Get<DialogService>()->LoadDialogAsync<FakeAdsDialog>(nullptr, ct);
  FakeAdsDialog* frame = co_await load;
  if (!frame) {
    if (listener_) listener_->OnRewardedAdDisplayFailed(unit, "the frame cannot be shown");
    co_return;
  }
  // Shared by the frame's callback and this coroutine, so the flag lives as long as either needs
  // it.
  auto watched = std::make_shared<bool>(false);
  frame->PlayFor(fill.videoSeconds, [watched] { *watched = true; }, VideoUrl(fill));
  if (listener_) listener_->OnRewardedAdDisplayed(unit, info);
  // A paid impression, as the network counts it.
  PostAsync("impression", {{"adId", fill.adId}, {"adUnitId", unit}, {"placement", placement}}, ct).Forget();
  if (listener_) listener_->OnAdRevenuePaid("REWARDED", unit, info);
  auto showing = frame->ShowAsync(DialogCompletionTiming::ClosingFinished, ct);
  co_await showing;
  // The reward must precede the hidden notice, which is where RewardedVideoAd reads and clears it.
  // After a skip the flag is still false and only the hidden notice goes out.
  if (*watched && listener_) listener_->OnRewardedAdReceivedReward(unit, info);
  if (listener_) listener_->OnRewardedAdHidden(unit, info);
}

}  // namespace hv
