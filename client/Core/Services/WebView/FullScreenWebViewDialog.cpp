/*
 * Opens a web page inside a dialog as one coroutine in which each step waits for the one before.
 * Init ends by waiting on a signal that the InitializedWebPage handler completes, so its task
 * lasts until the page itself reports ready. The handlers share the dialog's state through a
 * weak-style check of a Ref and pass prizes on through two subjects. The sized Init only adds a
 * layout size, which OnUpdate uses to refit the body when the screen changes.
 */
#include "Core/Services/WebView/FullScreenWebViewDialog.h"

#include "Core/Records/AI/ReloadCubeListMessage.h"
#include "Core/Services/Network/ProtoAPIService.h"
#include "Core/Services/WebView/SystemBrowser.h"
#include "Core/Services/WebView/WebViewLogger.h"

#include "engine/Async/Waits.h"
#include "engine/Core/Debug.h"
#include "engine/Reactive/Broker.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/Screen.h"

#include <algorithm>

#include <charconv>

namespace hv {

void FullScreenWebViewDialog::OnCreate() {
  Dialog::OnCreate();
  // Stays visible until the InitializedWebPage handler hides it.
  if (auto* loading = loadingImage_.Get()) loading->SetActive(true);
}

void FullScreenWebViewDialog::OnStart() {
  Dialog::OnStart();
  if (auto* close = closeButton_.Get()) close->onClick.AddListener([this] { Close(); }).AddTo(this);
}

void FullScreenWebViewDialog::OnUpdate() {
  Dialog::OnUpdate();
  // Screen::Version is compared with the one last fitted, so the layout is redone only after a
  // change and only for a sized dialog.
  if (layoutSize_ && engine::Screen::Version() != fittedScreen_) FitSizedBody();
}

void FullScreenWebViewDialog::FitSizedBody() {
  auto* body = engine::RectTransform::Of(Body());
  if (body == nullptr || !layoutSize_) return;
  // Recorded only once a body exists; before that, OnUpdate keeps trying.
  fittedScreen_ = engine::Screen::Version();
  const auto width = static_cast<float>(engine::Screen::width());
  const auto height = static_cast<float>(engine::Screen::height());
  // With both anchors at one point the size delta is the body's full size, not a margin against
  // its parent.
  body->SetAnchors({0.5f, 0.5f}, {0.5f, 0.5f});
  body->SetPivot({0.5f, 0.5f});
  body->SetSizeDelta(*layoutSize_);
  body->SetAnchoredPosition({0, 0});
  // Sizes are units of the 1920 x 1080 layout pages are made for; this canvas counts
  // pixels, so the body is scaled to the screen (never up).
  const float fit = std::min({1.f, width / LayoutWidth, height / LayoutHeight});
  body->SetLocalScale({fit, fit, 1.f});
}

engine::Task<void> FullScreenWebViewDialog::CloseWhenShown() {
  // A page may ask to close while the dialog is still sliding in.
  if (!IsShowing()) {
    // The destroy token ends the wait if the dialog goes away before it has been shown.
    auto shown = engine::WaitUntil([this] { return IsShowing() && !IsAnimating(); }, DestroyToken());
    co_await shown;
  }
  Close();
}

engine::Task<void> FullScreenWebViewDialog::Init(std::string url, float sizeX, float sizeY) {
  if (auto* adjuster = safeAreaAdjuster_.Get()) adjuster->SetEnabled(false);
  // Set and fitted before the page starts loading, so the body has its size from the start.
  layoutSize_ = engine::Vector2{sizeX, sizeY};
  FitSizedBody();
  auto opening = Init(std::move(url));
  co_await opening;
}

engine::Task<void> FullScreenWebViewDialog::Init(std::string url) {
  OvraCanvasWebView* canvas = webView_.Get();
  if (!canvas) throw engine::InvalidOperationException("FullScreenWebViewDialog has no web view");
  auto ready = canvas->WaitUntilInitialized();
  co_await ready;
  engine::ICanvasWebView* view = canvas->WebView();
  // The wait is set up before Load, so that even a load that finishes at once is noticed.
  auto loaded = view->WaitForNextPageLoad(DestroyToken());
  view->Load(url, {{"Accept-Language", acceptLanguage_}});
  co_await loaded;
  auto injecting = WebViewLogger::InjectLogger(view, DestroyToken());
  co_await injecting;
  // Local storage belongs to the loaded page's origin, so the token can be written only after the
  // load.
  auto writing = canvas->SetAtoken();
  co_await writing;
  // Must exist before the handlers are subscribed, since the ready handler completes it only if it
  // is set.
  pageReadySignal_ = std::make_shared<engine::TaskCompletionSource<void>>();
  SubscribePageHandlers();
  auto pageReady = pageReadySignal_->GetTask();
  co_await pageReady;
}

// "gold 120" gives kind "gold" and amount 120. "gold", "gold 12x" and "silver 5" give none.
std::optional<FullScreenWebViewDialog::Prize> FullScreenWebViewDialog::ReadPrize(const std::string& argument) {
  const size_t blank = argument.find(' ');
  if (blank == std::string::npos) return std::nullopt;
  Prize prize{argument.substr(0, blank), 0};
  const std::string digits = argument.substr(blank + 1);
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), prize.amount);
  // from_chars stops at the first character that is no digit, so the end is compared too; an
  // amount beyond int32_t is reported as an error.
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  if (prize.kind != "gold" && prize.kind != "blue" && prize.kind != "purple" && prize.kind != "gem") return std::nullopt;
  return prize;
}

void FullScreenWebViewDialog::SubscribePageHandlers() {
  OvraCanvasWebView* canvas = webView_.Get();
  using T = WebViewReceiveCommandType;
  using Args = OvraCanvasWebView::Arguments;
  // Handlers hold a Ref and check it before use; AddTo ties each subscription to the dialog.
  engine::Ref<FullScreenWebViewDialog> self(this);
  canvas->Subscribe(T::CloseNewWebView, [self](const Args&) {
    auto* d = self.Get();
    if (!d) return;
    d->CloseWhenShown().Forget();
  }).AddTo(this);
  canvas->Subscribe(T::ClickedLink, [](const Args& args) {
    // Web pages only (http, https); what it refuses it logs.
    SystemBrowser::OpenWebPage(args[0]);
  }).AddTo(this);
  canvas->Subscribe(T::InitializedWebPage, [self](const Args&) {
    auto* d = self.Get();
    if (!d) return;
    if (auto* loading = d->loadingImage_.Get()) loading->SetActive(false);
    d->pageReady_ = true;
    // TrySetResult lets a page report ready again, for instance after a reload, without an error.
    if (d->pageReadySignal_) d->pageReadySignal_->TrySetResult();
  }).AddTo(this);
  canvas->Subscribe(T::Prize, [self](const Args& args) {
    // Passed on as raw text; the subscriber can split it with ReadPrize.
    if (auto* d = self.Get()) d->prize_.OnNext(args[0]);
  }).AddTo(this);
  canvas->Subscribe(T::ShowPrizeDisplay, [self](const Args& args) {
    proto::PresentClaimResponse response;
    // Stops the parse error here, so a malformed text costs only this one prize display.
    try {
      response = ProtoAPIService::ToResponse<proto::PresentClaimResponse>(args[0]);
    } catch (const std::exception& e) {
      engine::Debug::LogWarning("web view: a prize display that does not parse: {}", e.what());
      return;
    }
    if (!response.success() || !response.has_prizebox()) return;
    if (auto* d = self.Get()) d->prizeBox_.OnNext(response.prizebox());
  }).AddTo(this);
  canvas->Subscribe(T::ReloadCubeList, [](const Args&) { engine::Broker::Publish(ReloadCubeListMessage{}); }).AddTo(this);
}

}  // namespace hv
