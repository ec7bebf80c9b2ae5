/*
 * Opens a web page in a dialog and answers the commands the page sends. Init loads the page,
 * injects the logger, writes the token and only then subscribes the handlers; it ends when the
 * page reports itself initialised, which also hides the loading image. Other commands close the
 * dialog, open links, add prizes to the wallet, show a prize display or ask for a reload of the
 * cube list.
 */
#include "Core/Views/WebView/FullScreenWebViewDialog.h"

#include "Core/Data/AI/ReloadCubeListMessage.h"
#include "Core/Service/Network/ProtoAPIService.h"
#include "Core/Service/QK/QKUserDataService.h"
#include "Core/Service/Reward/RewardService.h"
#include "Core/Service/WebView/WebViewLogger.h"
#include "Localize/LanguageService.h"

#include "engine/App/Application.h"
#include "engine/Core/Debug.h"
#include "engine/Reactive/Broker.h"
#include "engine/UI/RectTransform.h"

#include <charconv>

namespace hv {

namespace {

std::string LanguageCode() {
  // Falls back to English when no language service is registered.
  auto* languages = ServiceLocator::TryGet<LanguageService>();
  return languages ? LanguageService::GetLanguageCode(languages->GetLanguage()) : std::string("en");
}

}  // namespace

void FullScreenWebViewDialog::OnCreate() {
  Dialog::OnCreate();
  if (auto* loading = loadingImage_.Get()) loading->SetActive(true);
}

void FullScreenWebViewDialog::OnStart() {
  Dialog::OnStart();
  if (auto* close = closeButton_.Get()) close->onClick.AddListener([this] { Close(); }).AddTo(this);
}

engine::Task<void> FullScreenWebViewDialog::Init(std::string url, float sizeX, float sizeY) {
  if (auto* adjuster = safeAreaAdjuster_.Get()) adjuster->SetEnabled(false);
  if (auto* body = engine::RectTransform::Of(Body())) {
    // With both anchors on the centre the size delta is the body's actual size: 300 by 400 gives a
    // centred box of just that size.
    body->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
    body->SetPivot({0.5f, 0.5f});
    body->SetSizeDelta({sizeX, sizeY});
    body->SetAnchoredPosition({0, 0});
  }
  auto opening = Init(std::move(url));
  co_await opening;
}

engine::Task<void> FullScreenWebViewDialog::Init(std::string url) {
  OvraCanvasWebView* canvas = webView_.Get();
  if (!canvas) throw engine::InvalidOperationException("FullScreenWebViewDialog has no web view");
  auto ready = canvas->WaitUntilInitialized();
  co_await ready;
  engine::ICanvasWebView* view = canvas->WebView();
  // The wait is set up before Load, so that even a page that loads very quickly is not missed.
  auto loaded = view->WaitForNextPageLoad(DestroyToken());
  view->Load(url, {{"Accept-Language", LanguageCode()}});
  co_await loaded;
  auto injecting = WebViewLogger::InjectLogger(view, DestroyToken());
  co_await injecting;
  auto writing = canvas->SetAtoken();
  co_await writing;
  // Made before the handlers are subscribed, because the InitializedWebPage handler completes it.
  pageReady_ = std::make_shared<engine::TaskCompletionSource<void>>();
  SubscribePageHandlers();
  auto pageReady = pageReady_->GetTask();
  co_await pageReady;
}

// Takes "kind amount", split at the first blank: "gold 50" adds 50 gold. False means that nothing
// was added.
bool FullScreenWebViewDialog::AddPrize(const std::string& argument) {
  const size_t blank = argument.find(' ');
  if (blank == std::string::npos) return false;
  const std::string kind = argument.substr(0, blank);
  const std::string digits = argument.substr(blank + 1);
  int32_t amount = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), amount);
  // The number must fill the whole rest: "gold 5x", "gold 12 3", "gold " with nothing after the
  // blank, and an amount too large for 32 bits are all refused.
  if (error != std::errc() || end != digits.data() + digits.size() || digits.empty()) return false;
  auto* wallet = ServiceLocator::Get<QKUserDataService>();
  if (kind == "gold") {
    wallet->AddGold(amount);
  } else if (kind == "blue") {
    wallet->AddBlue(amount);
  } else if (kind == "purple") {
    wallet->AddPurple(amount);
  } else if (kind == "gem") {
    wallet->AddGems(amount);
  } else {
    return false;
  }
  return true;
}

void FullScreenWebViewDialog::SubscribePageHandlers() {
  OvraCanvasWebView* canvas = webView_.Get();
  using T = WebViewReceiveCommandType;
  using Args = OvraCanvasWebView::Arguments;
  // The handlers that need the dialog hold this reference and check it on each call, since a
  // command may arrive when the dialog is gone.
  engine::Ref<FullScreenWebViewDialog> self(this);
  canvas->Subscribe(T::CloseNewWebView, [self](const Args&) {
    if (auto* d = self.Get()) d->Close();
  }).AddTo(this);
  canvas->Subscribe(T::ClickedLink, [](const Args& args) {
    // The opener takes http, https and mailto only; it logs what it refuses.
    engine::Application::Instance().OpenURL(args[0]);
  }).AddTo(this);
  canvas->Subscribe(T::InitializedWebPage, [self](const Args&) {
    auto* d = self.Get();
    if (!d) return;
    if (auto* loading = d->loadingImage_.Get()) loading->SetActive(false);
    // TrySetResult lets the page report itself more than once; later reports change nothing.
    if (d->pageReady_) d->pageReady_->TrySetResult();
  }).AddTo(this);
  canvas->Subscribe(T::Prize, [](const Args& args) { AddPrize(args[0]); }).AddTo(this);
  canvas->Subscribe(T::ShowPrizeDisplay, [self](const Args& args) {
    proto::PresentClaimResponse response;
    try {
      response = ProtoAPIService::ToResponse<proto::PresentClaimResponse>(args[0]);
    } catch (const std::exception& e) {
      engine::Debug::LogWarning("web view: a prize display that does not parse: {}", e.what());
      return;
    }
    // A failed claim, or one without a prize box, shows nothing and leaves the dialog as it is.
    if (!response.success() || !response.has_prizebox()) return;
    if (auto* d = self.Get()) d->ShowPrizeAndRestoreDialog(response.prizebox()).Forget();
  }).AddTo(this);
  canvas->Subscribe(T::ReloadCubeList, [](const Args&) { engine::Broker::Publish(ReloadCubeListMessage{}); }).AddTo(this);
}

engine::Task<void> FullScreenWebViewDialog::ShowPrizeAndRestoreDialog(proto::PrizeBox prizeBox) {
  // Hidden while the prize display runs, and shown again once that is complete.
  object().SetActive(false);
  auto* rewards = ServiceLocator::Get<RewardService>();
  rewards->ShowPrizeDisplay(prizeBox);
  try {
    auto shown = rewards->WaitForPrizeDisplayCompletion(DestroyToken());
    co_await shown;
  } catch (const engine::OperationCanceledException&) {
    // The dialog was destroyed during the wait, so its object must not be touched again.
    co_return;
  }
  object().SetActive(true);
}

}  // namespace hv
