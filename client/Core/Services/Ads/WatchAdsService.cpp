/*
 * Runs the rewarded video flow and supplies NoRewardedVideoAds, the source that never has a video.
 * WatchAds reserves first, plays through WatchAdsImpl only if the reservation holds, and turns a
 * result other than Success into a dialog and false. It checks the token after the reservation and
 * again after the video.
 */
#include "Core/Services/Ads/WatchAdsService.h"

#include "Core/Services/Ads/IRewardedVideoAds.h"
#include "Core/Services/Network/ProtoAPIService.h"
#include "Core/Services/Widgets/MessageDialogJP.h"
#include "GameFramework/GFIAdsService.h"
#include "Localize/ILocalizationService.h"
#include "View/UI/DialogService.h"

#include "engine/Core/Debug.h"

namespace hv {

bool NoRewardedVideoAds::HasRewardedVideoAd() {
  engine::Debug::Log("ads: no rewarded video: this build has no ad network");
  return false;
}

engine::Task<bool> NoRewardedVideoAds::ShowRewardedVideoAd(std::optional<std::string> placement) {
  engine::Debug::Log("ads: asked to show a rewarded video ({}) with no ad network", placement.value_or("no placement"));
  co_return false;
}

engine::Task<proto::AdRewardReserveResponse> WatchAdsService::Reserve(proto::AdRewardType type,
                                                                     engine::CancellationToken token) {
  proto::AdRewardReserveRequest request;
  request.set_rewardtype(type);
  auto sent = api_->RequestAsync<proto::AdRewardReserveResponse>(request, token);
  co_return co_await sent;
}

engine::Task<bool> WatchAdsService::WatchAds(proto::AdRewardType type, engine::CancellationToken token) {
  auto reserving = Reserve(type, token);
  const proto::AdRewardReserveResponse response = co_await reserving;
  token.ThrowIfCancellationRequested();
  // Both flags count: an answer with success true and isreserved false still plays nothing.
  if (!response.success() || !response.isreserved()) {
    auto dialog = ShowNoAdsDialog(token);
    co_await dialog;
    co_return false;
  }
  // WatchAdsImpl takes no token, so a cancellation during the video is noticed only when it
  // returns.
  auto playing = WatchAdsImpl();
  const WatchAdsResult result = co_await playing;
  // Comes before the switch, so a cancelled call shows no dialog and throws even if the video was
  // watched to its end.
  token.ThrowIfCancellationRequested();
  switch (result) {
    case WatchAdsResult::Success:
      co_return true;
    case WatchAdsResult::NoAds: {
      auto dialog = ShowNoAdsDialog(token);
      co_await dialog;
      co_return false;
    }
    case WatchAdsResult::Failed: {
      auto dialog = ShowAdsFailedDialog(token);
      co_await dialog;
      co_return false;
    }
  }
  // Covers a value outside the enum; running off the end of this coroutine without a result would
  // be undefined behaviour.
  co_return false;
}

engine::Task<WatchAdsService::WatchAdsResult> WatchAdsService::WatchAdsImpl() {
  IRewardedVideoAds* ads = ads_;
  // Tested before failShowAds, so with both switches on the result is NoAds and the source is not
  // even asked.
  if (switches_->neverReadyAds || !ads->HasRewardedVideoAd()) co_return WatchAdsResult::NoAds;
  if (switches_->failShowAds) co_return WatchAdsResult::Failed;
  auto showing = ads->ShowRewardedVideoAd(std::nullopt);
  const bool watched = co_await showing;
  co_return watched ? WatchAdsResult::Success : WatchAdsResult::Failed;
}

engine::Task<void> WatchAdsService::ShowNoAdsDialog(engine::CancellationToken token) {
  auto shown = ShowMessageDialog(dialogs_, texts_, NoAdsTitleKey, token);
  co_await shown;
}

engine::Task<void> WatchAdsService::ShowAdsFailedDialog(engine::CancellationToken token) {
  auto shown = ShowMessageDialog(dialogs_, texts_, AdsFailedTitleKey, token);
  co_await shown;
}

// Static, with the services passed as arguments: the coroutine keeps its own copies of the
// pointers and does not read the WatchAdsService after the load. titleKey is copied only as a
// pointer, so its text must outlive the call, as the two constants do.
engine::Task<void> WatchAdsService::ShowMessageDialog(DialogService* dialogs, ILocalizationService* texts,
                                                     const char* titleKey, engine::CancellationToken token) {
  auto loading = dialogs->LoadDialogAsync<MessageDialogJP>(nullptr, token);
  MessageDialogJP* dialog = co_await loading;
  if (!dialog) co_return;  // one of its type is open or loading already
  dialog->SetRawTitle(texts->GetLocalizedValue(titleKey));
  dialog->SetRawMessage("");
  dialog->Show();
}

}  // namespace hv
