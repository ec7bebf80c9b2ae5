#pragma once
// WebViewManager: the in-app browser's host. Initialize sets every web view's user
// agent to the engine's own followed by "; Vandu-" and the platform name, then serves
// WebViewService's requests; the Open calls load a web dialog through the dialog
// service (one of each kind at a time), show it and start its page.
//
//   hv::ServiceLocator::Get<hv::IWebViewManager>()->OpenFullScreenWebView(url, ct, 1800, 940);
//   auto opening = manager->OpenFullScreenWebViewAsync(url, ct, 0, 0);   // the dialog, or null
//
// Main thread only.

#include "Core/Services/WebView/IWebViewManager.h"
#include "Core/Services/WebView/WebViewService.h"
#include "Localize/LanguageService.h"
#include "View/UI/DialogService.h"

#include "engine/App/RuntimePlatform.h"
#include "engine/Reactive/Disposable.h"

#include <string>

namespace hv {

class FullScreenWebViewDialog;

class WebViewManager final : public Service<WebViewManager>, public IWebViewManager {
 public:
  using Dependencies = engine::Deps<AppService<DialogService>, AppService<WebViewService>, AppService<LanguageService>>;
  WebViewManager(DialogService* dialogs, WebViewService* webViews, LanguageService* languages)
      : dialogs_(dialogs), webViews_(webViews), languages_(languages) {}
  // Ends an Initialize still waiting for its probe view.
  ~WebViewManager() override { lifetime_.Cancel(); }
  WebViewManager(const WebViewManager&) = delete;
  WebViewManager& operator=(const WebViewManager&) = delete;

  static constexpr float ConstantWidth = 1800;
  static constexpr float ConstantHeight = 940;

  engine::Task<void> Initialize() override;
  void OpenFullScreenWebView(std::string url, engine::CancellationToken ct, int width, int height) override;
  void OpenConstantSizeWebView(std::string url, engine::CancellationToken ct) override;
  void OpenURL(std::string url, engine::CancellationToken ct) override;

  engine::Task<FullScreenWebViewDialog*> OpenFullScreenWebViewAsync(std::string url, engine::CancellationToken ct,
                                                                    float sizeX, float sizeY);
  engine::Task<void> OpenURLAsync(std::string url, engine::CancellationToken ct);

  static std::string GetPlatform(engine::RuntimePlatform platform, bool editor);
  static std::string GetPlatform();
  bool IsInitialized() const { return initialized_; }

 private:
  DialogService* dialogs_;
  WebViewService* webViews_;
  LanguageService* languages_;
  engine::CancellationTokenSource lifetime_;
  engine::CompositeDisposable subscriptions_;
  bool initialized_ = false;
};

}  // namespace hv
