#include "Core/Services/WebView/WebViewManager.h"

#include "Core/Services/WebView/WebViewService.h"
#include "Core/Services/WebView/FullScreenWebViewDialog.h"
#include "Core/Services/WebView/StandaloneWebViewDialog.h"
#include "Localize/LanguageService.h"
#include "View/UI/DialogService.h"

#include "engine/Core/Debug.h"
#include "engine/WebView/CanvasWebViews.h"

namespace hv {

std::string WebViewManager::GetPlatform(engine::RuntimePlatform platform, bool editor) {
  using P = engine::RuntimePlatform;
  if (editor && (platform == P::MacOS || platform == P::Windows)) return "editor";
  switch (platform) {
    case P::MacOS: return "mac";
    case P::Windows: return "win";
    case P::IPhone: return "iOS";
    case P::Android: return "android";
    case P::WebBrowser: return "web";
    default: return "unknown";
  }
}

std::string WebViewManager::GetPlatform() {
#if defined(__APPLE__)
  return GetPlatform(engine::RuntimePlatform::MacOS, false);
#elif defined(_WIN32)
  return GetPlatform(engine::RuntimePlatform::Windows, false);
#elif defined(__linux__)
  return GetPlatform(engine::RuntimePlatform::Linux, false);
#else
  return GetPlatform(engine::RuntimePlatform::Unknown, false);
#endif
}

engine::Task<void> WebViewManager::Initialize() {
  if (initialized_) co_return;
  auto& views = engine::CanvasWebViews::Current();
  const engine::CancellationToken ct = lifetime_.Token();
  std::string agent;
  {
    // A probe view of its own tells the engine's default agent.
    std::unique_ptr<engine::ICanvasWebView> probe = views.Create();
    probe->SetVisible(false);
    probe->SetScreenRect({0, 0, 100, 100});
    auto ready = probe->WaitUntilInitialized(ct);
    co_await ready;
    auto loaded = probe->WaitForNextPageLoad(ct);
    probe->Load("about:blank", {});
    co_await loaded;
    auto asking = probe->EvaluateJavaScript("navigator.userAgent", ct);
    agent = co_await asking;
  }
  if (initialized_) co_return;
  views.SetUserAgent(agent + "; Vandu-" + GetPlatform());
  webViews_->OnOpenUrl()
      .Subscribe([this](const WebViewService::Request& request) {
        OpenFullScreenWebViewAsync(request.first, {}, request.second.x, request.second.y).Forget();
      })
      .AddTo(subscriptions_);
  initialized_ = true;
}

engine::Task<FullScreenWebViewDialog*> WebViewManager::OpenFullScreenWebViewAsync(std::string url,
                                                                                  engine::CancellationToken ct,
                                                                                  float sizeX, float sizeY) {
  auto load = dialogs_->LoadDialogAsync<FullScreenWebViewDialog>(nullptr, ct);
  FullScreenWebViewDialog* dialog = co_await load;
  if (!dialog) co_return nullptr;
  dialog->SetAcceptLanguage(LanguageService::GetLanguageCode(languages_->GetLanguage()));
  dialog->Show();
  if (sizeX * sizeX + sizeY * sizeY < 1e-10f) {
    dialog->Init(url).Forget();
  } else {
    dialog->Init(url, sizeX, sizeY).Forget();
  }
  co_return dialog;
}

void WebViewManager::OpenFullScreenWebView(std::string url, engine::CancellationToken ct, int width, int height) {
  OpenFullScreenWebViewAsync(std::move(url), std::move(ct), static_cast<float>(width), static_cast<float>(height))
      .Forget();
}

void WebViewManager::OpenConstantSizeWebView(std::string url, engine::CancellationToken ct) {
  OpenFullScreenWebViewAsync(std::move(url), std::move(ct), ConstantWidth, ConstantHeight).Forget();
}

engine::Task<void> WebViewManager::OpenURLAsync(std::string url, engine::CancellationToken ct) {
  auto load = dialogs_->LoadDialogAsync<StandaloneWebViewDialog>(nullptr, ct);
  StandaloneWebViewDialog* dialog = co_await load;
  if (!dialog) co_return;
  dialog->Show();
  auto opening = dialog->Init(std::move(url));
  co_await opening;
}

void WebViewManager::OpenURL(std::string url, engine::CancellationToken ct) {
  OpenURLAsync(std::move(url), std::move(ct)).Forget();
}

}  // namespace hv
