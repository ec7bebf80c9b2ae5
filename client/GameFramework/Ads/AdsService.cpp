/*
 * Runs the timing and the show sequence shared by the ad back ends, which supply the network work
 * through the Impl methods. Initialize starts a repeating fill check and, in a development build,
 * sets up the debug page and the state overlay. A full-screen show clears its result flags, pauses
 * the music, calls the back end and waits until the matching finished event sets the flags. A
 * successful show of either full-screen kind restarts the interval that holds back interstitials.
 * The background tasks and the show waits share one lifetime token, which Dispose and the
 * destructor cancel.
 */
#include "GameFramework/Ads/AdsService.h"

#include "AV/AudioService.h"
#include "Base/DebugMenu/DebugMenuService.h"
#include "GameFramework/Ads/AdStatesDisplay.h"

#include "engine/Async/Waits.h"
#include "engine/Core/Debug.h"
#include "engine/Core/FrameLoop.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/RectTransform.h"

namespace hv {

namespace {

double Now() { return engine::Time::realtimeSinceStartup(); }

}  // namespace

// The last-shown time starts at construction, so the first interstitial is held back too: built at
// 5 s with the default 30 s interval, an unforced one can show only after 35 s.
AdsService::AdsService(AudioService* audio, DeferredAppService<DebugMenuService> debugMenu)
    : audio_(audio), debugMenuSource_(debugMenu), interstitialAdLastShownTime_(Now()) {}

void AdsService::Initialize() {
  if (started_) return;
  started_ = true;
  if (engine::Debug::isDebugBuild()) {
    // Made here, in a development build only.
    debugMenu_ = engine::Ref<DebugMenuService>(debugMenuSource_.Get());
    if (debugMenu_->DebugMenuCanvas()) {
      ShowAdStatesDisplay();
    } else {
      // The task's wait ends with the lifetime token, since nobody awaits the task itself.
      ShowAdStatesWhenCanvasAsync(lifetime_.Token()).Forget();
    }
    // Needs debugMenu_, which is assigned above; AddDebugPage uses it without a check.
    AddDebugPage();
  }
  FillCheckAsync(static_cast<double>(fillCheckIntervalSec_), lifetime_.Token()).Forget();
}

void AdsService::AddDebugPage() {
  std::vector<DebugMenu::ItemPtr> items;
  // The list is captured by reference because it is used only while this method runs. The stored
  // entry copies call, which must still exist when the entry is picked later.
  auto item = [&items, this](const char* name, std::function<void(AdsService&)> call) {
    items.push_back(std::make_shared<DebugMenu::Item>(name, [this, call] { call(*this); }, false));
  };
  item("Show Debug View", [](AdsService& s) { s.ShowDebugViewImpl(); });
  item("Show BannerAd", [](AdsService& s) { s.ShowBannerAdImpl(); });
  item("Hide BannerAd", [](AdsService& s) { s.HideBannerAdImpl(); });
  // Passing false keeps the interval rule, so this entry shows nothing while the interval is still
  // running.
  item("Show InterstitialAd", [](AdsService& s) { s.ShowInterstitialAdIfPossible("debug", false).Forget(); });
  item("Show RewardedVideoAd", [](AdsService& s) { s.ShowRewardedVideoAd("debug").Forget(); });
  item("Show Ads States", [](AdsService& s) { s.ShowAdStatesDisplay(); });
  item("Hide Ads States", [](AdsService& s) { s.HideAdStatesDisplay(); });
  debugMenu_->AddDebugMenu(DebugMenu("Ads", std::move(items)));
}

engine::Task<void> AdsService::ShowAdStatesWhenCanvasAsync(engine::CancellationToken ct) {
  // Each time the debug menu's canvas changes to one that exists, the overlay goes on it.
  engine::Canvas* seen = nullptr;
  const engine::Ref<DebugMenuService> menu = debugMenu_;
  while (true) {
    engine::Canvas* now = nullptr;
    // The predicate refers to locals of this coroutine, which stay alive while it is suspended.
    auto frame = engine::WaitUntil(
        [&seen, &now, &menu] {
          now = menu ? menu->DebugMenuCanvas() : nullptr;
          return now != nullptr && now != seen;
        },
        ct);
    co_await frame;
    // Remembering the canvas keeps the wait from firing again for the same one, so an overlay
    // hidden from the debug page stays hidden until a different canvas appears.
    seen = now;
    ShowAdStatesDisplay();
  }
}

void AdsService::ShowAdStatesDisplay() {
  if (adStatesDisplayObject_.Get() || !debugMenu_.Get()) return;
  auto* canvas = debugMenu_->DebugMenuCanvas();
  if (!canvas) return;
  auto* object = engine::SceneObject::Create<engine::RectTransform>("AdStatesDisplay", &canvas->object());
  auto* display = object->AddComponent<AdStatesDisplay>();
  adStatesDisplayObject_ = object;
  // The overlay may outlive the layer: its clicks reach the layer only while it lives.
  display->OnAdStatesClickedAsObservable()
      .Subscribe([this, alive = lifetime_.Token()](engine::Unit) {
        // The token is a captured copy, so it can be tested without touching a service that may be
        // gone.
        if (!alive.IsCancellationRequested()) ShowDebugViewImpl();
      })
      .AddTo(display);
}

void AdsService::HideAdStatesDisplay() {
  if (auto* object = adStatesDisplayObject_.Get()) engine::Destroy(object);
  // Cleared at once, so a following ShowAdStatesDisplay can build a new overlay without waiting
  // for the old one to go.
  adStatesDisplayObject_ = nullptr;
}

engine::Task<void> AdsService::FillCheckAsync(double periodSec, engine::CancellationToken ct) {
  // The period read at the start stands for the run.
  while (true) {
    auto wait = engine::DelaySeconds(periodSec, engine::DelayType::Realtime, ct);
    co_await wait;
    // The back end is asked again each period until it has an ad, so a preload request can arrive
    // while an earlier load is still running.
    if (!HasInterstitialAdImpl()) PreloadInterstitialAdImpl();
    if (!HasRewardedVideoAdImpl()) PreloadRewardedVideoAdImpl();
  }
}

void AdsService::UpdateInterstitialAdLastShownTime() { interstitialAdLastShownTime_ = Now(); }

bool AdsService::IsIntervalValidTime(bool force) const {
  if (force) return true;
  // The comparison is strict: with a last show at 100 s and an interval of 30 s, 130 s is still
  // refused and any later time passes.
  return Now() > interstitialAdLastShownTime_ + static_cast<double>(interstitialAdIntervalSec_);
}

void AdsService::OnInterstitialAdShowFinishedEvent(bool success) {
  // The result is stored before the flag that ends the wait, so it is in place when the show reads
  // it.
  isInterstitialAdShowSuccess_ = success;
  isInterstitialAdShowFinished_ = true;
}

void AdsService::OnRewardedVideoAdShowFinishedEvent(bool success) {
  isRewardedVideoAdShowSuccess_ = success;
  isRewardedVideoAdShowFinished_ = true;
}

engine::Task<bool> AdsService::ShowInterstitialAdIfPossible(std::string placement, bool force) {
  if (!IsIntervalValidTime(force) || !HasInterstitialAdImpl()) co_return false;
  // Cleared before the back end is called, because it may report the end from inside that call;
  // clearing afterwards would erase the notice and leave the wait hanging.
  isInterstitialAdShowFinished_ = false;
  isInterstitialAdShowSuccess_ = false;
  auto* audio = audio_;
  audio->PauseBGM();
  ShowInterstitialAdImpl(placement);
  auto finished = engine::WaitUntil([this] { return isInterstitialAdShowFinished_; }, lifetime_.Token());
  co_await finished;
  // Resumed before the result is examined, so a failed show gets its music back as well.
  audio->ResumeBGM();
  if (!isInterstitialAdShowSuccess_) co_return false;
  // A failed show leaves the old time in place and does not delay the next attempt.
  UpdateInterstitialAdLastShownTime();
  co_return true;
}

// The interval is not consulted here; only the availability of a video decides whether the show
// starts.
engine::Task<bool> AdsService::ShowRewardedVideoAd(std::string placement) {
  if (!HasRewardedVideoAdImpl()) co_return false;
  isRewardedVideoAdShowFinished_ = false;
  isRewardedVideoAdShowSuccess_ = false;
  auto* audio = audio_;
  audio->PauseBGM();
  ShowRewardedVideoAdImpl(placement);
  auto finished = engine::WaitUntil([this] { return isRewardedVideoAdShowFinished_; }, lifetime_.Token());
  co_await finished;
  audio->ResumeBGM();
  if (!isRewardedVideoAdShowSuccess_) co_return false;
  // A rewarded video also holds back interstitials: one ending at 200 s blocks unforced ones up to
  // and including 230 s by default.
  UpdateInterstitialAdLastShownTime();
  co_return true;
}

}  // namespace hv
