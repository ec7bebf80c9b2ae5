#include "App/Startup/ShellNeighbours.h"

#include "Core/Service/DeepLink/ILoginConfirmDialog.h"
#include "Core/Service/Reward/IPresentBoxDialog.h"
#include "Core/Service/WebView/IWebViewManager.h"
#include "Core/Service/WebView/IWebViewPageRelay.h"

#include "engine/Core/Debug.h"

namespace hv {

namespace {

void Note(std::string entry) {
  engine::Debug::LogDebug("[stand-in] {}", entry);
  ServiceLocator::Get<ShellStandInLog>()->Add(std::move(entry));
}

struct WebViewStandIn final : IWebViewManager {
  engine::Task<void> Initialize() override {
    Note("WebView.Initialize");
    co_return;
  }
  void OpenFullScreenWebView(std::string url, engine::CancellationToken, int width, int height) override {
    Note("WebView.OpenFullScreen " + url + " " + std::to_string(width) + "x" + std::to_string(height));
    ServiceLocator::Get<ShellStandInLog>()->AddOpenedWebView(std::move(url));
  }
  void OpenConstantSizeWebView(std::string url, engine::CancellationToken) override {
    Note("WebView.OpenConstantSize " + url);
    ServiceLocator::Get<ShellStandInLog>()->AddOpenedWebView(std::move(url));
  }
};

struct WebViewPageRelayStandIn final : IWebViewPageRelay {
  void SendToPages(std::string recordJson) override { Note("WebView.SendToPages " + recordJson); }
};

struct PresentBoxStandIn final : IPresentBoxDialog {
  void Open() override { Note("PresentBox.Open"); }
};

struct LoginConfirmStandIn final : ILoginConfirmDialog {
  engine::Task<void> ShowAsync() override {
    Note("LoginConfirmDialog.Show");
    co_return;
  }
};

}  // namespace

void BindShellStandIns() {
  ServiceLocator::Bind<IWebViewManager, WebViewStandIn>();
  ServiceLocator::Bind<IWebViewPageRelay, WebViewPageRelayStandIn>();
  ServiceLocator::Bind<IPresentBoxDialog, PresentBoxStandIn>();
  ServiceLocator::Bind<ILoginConfirmDialog, LoginConfirmStandIn>();
}

void ShellStandInLog::Add(std::string entry) { entries_.push_back(std::move(entry)); }

}  // namespace hv
