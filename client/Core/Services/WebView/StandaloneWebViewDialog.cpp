/*
 * Runs a small browser inside a dialog: Init loads the first address and from then on load and
 * title events update the label, the bar and the console logger, while the buttons steer the same
 * view. SetParts has to come before OnStart, which wires only the buttons it finds, and before
 * Init, which throws without a web view. The bar's fill is the shared state: load events write it,
 * and OnUpdate and HideProgressLater read it to show or hide the progress window.
 */
#include "Core/Services/WebView/StandaloneWebViewDialog.h"

#include "Core/Services/WebView/WebViewCommandLine.h"
#include "Core/Services/WebView/WebViewLogger.h"

#include "engine/Async/Waits.h"

namespace hv {

// Cuts the footer wherever it stands, not only at the end: "A| Ovra Metaverse B" becomes "A B".
std::string StandaloneWebViewDialog::ShownTitle(std::string title) {
  for (size_t at = title.find(TitleFooter); at != std::string::npos; at = title.find(TitleFooter, at)) {
    title.erase(at, TitleFooter.size());
  }
  return title;
}

void StandaloneWebViewDialog::SetParts(const Parts& parts) {
  webView_ = parts.webView;
  backButton_ = parts.backButton;
  forwardButton_ = parts.forwardButton;
  reloadButton_ = parts.reloadButton;
  closeButton_ = parts.closeButton;
  titleText_ = parts.titleText;
  progressWindow_ = parts.progressWindow;
  progressBar_ = parts.progressBar;
}

void StandaloneWebViewDialog::OnStart() {
  Dialog::OnStart();
  if (auto* b = backButton_.Get()) b->onClick.AddListener([this] { GoBack(); }).AddTo(this);
  if (auto* b = forwardButton_.Get()) b->onClick.AddListener([this] { GoForward(); }).AddTo(this);
  if (auto* b = reloadButton_.Get()) b->onClick.AddListener([this] { Reload(); }).AddTo(this);
  if (auto* b = closeButton_.Get()) b->onClick.AddListener([this] { Close(); }).AddTo(this);
}

// Each call adds its own title and progress subscriptions, which last as long as the dialog, so
// call it once per dialog.
engine::Task<void> StandaloneWebViewDialog::Init(std::string url) {
  OvraCanvasWebView* canvas = webView_.Get();
  if (!canvas) throw engine::InvalidOperationException("StandaloneWebViewDialog has no web view");
  auto ready = canvas->WaitUntilInitialized();
  co_await ready;
  engine::ICanvasWebView* view = canvas->WebView();
  // The canvas web view routes console reports itself; the rest of this page's texts
  // reach nothing here.
  engine::Ref<StandaloneWebViewDialog> self(this);
  // The wait is set up before Load, so that a page that finishes quickly cannot be missed.
  auto loaded = view->WaitForNextPageLoad(DestroyToken());
  view->Load(url, {});
  if (auto* title = titleText_.Get()) title->SetText(ShownTitle(view->Title()));
  view->OnTitleChanged()
      .Subscribe([self](const std::string& title) {
        if (auto* d = self.Get()) {
          if (auto* label = d->titleText_.Get()) label->SetText(ShownTitle(title));
        }
      })
      .AddTo(this);
  view->OnLoadProgress()
      .Subscribe([self](const engine::WebViewLoadEvent& e) {
        auto* d = self.Get();
        if (!d) return;
        if (auto* bar = d->progressBar_.Get()) bar->SetFillAmount(e.progress);
        if (e.type == engine::WebViewLoadEventType::Finished) {
          if (auto* c = d->webView_.Get()) WebViewLogger::InjectLogger(c->WebView(), d->DestroyToken()).Forget();
        }
      })
      .AddTo(this);
  co_await loaded;
}

void StandaloneWebViewDialog::GoBack() {
  if (auto* c = webView_.Get(); c && c->WebView()) c->WebView()->GoBack();
}
void StandaloneWebViewDialog::GoForward() {
  if (auto* c = webView_.Get(); c && c->WebView()) c->WebView()->GoForward();
}
void StandaloneWebViewDialog::Reload() {
  if (auto* c = webView_.Get(); c && c->WebView()) c->WebView()->Reload();
}

void StandaloneWebViewDialog::OnUpdate() {
  auto* canvas = webView_.Get();
  if (!canvas || !canvas->WebView()) return;
  if (auto* back = backButton_.Get()) back->object().SetActive(canvas->WebView()->CanGoBack());
  auto* window = progressWindow_.Get();
  auto* bar = progressBar_.Get();
  if (!window || !bar) return;
  if (bar->fillAmount() < 1.f) {
    window->SetActive(true);
  } else if (window->IsActiveSelf() && !hiding_) {
    HideProgressLater().Forget();
  }
}

// The fill is read again after the second has passed: if a new load has set it back to 0.3, say,
// the window stays, and the next completion starts a new delay. Unscaled time lets the delay run
// on while the game's time is paused.
engine::Task<void> StandaloneWebViewDialog::HideProgressLater() {
  hiding_ = true;
  auto delay = engine::DelaySeconds(1.0, engine::DelayType::Unscaled, DestroyToken());
  co_await delay;
  hiding_ = false;
  if (auto* bar = progressBar_.Get(); bar && bar->fillAmount() >= 1.f) {
    if (auto* window = progressWindow_.Get()) window->SetActive(false);
  }
}

}  // namespace hv
