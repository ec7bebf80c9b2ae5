#pragma once
// OvraCanvasWebView: one web page in the rectangle of its UI object, with the page
// bridge. It reads every text the page posts (console reports to WebViewLogger, the
// rest as command lines), keeps one stream of argument lists per command type, answers
// "play-tap-sound", "request-env" and "get-basic-info" itself, forwards the relayed
// chat and message records to its page, and injects the console logger after every
// finished load. The access token and the relayed records go only to trusted pages
// (WebPageTrust), the commands that act for the user (change area, battle, prizes) are
// ignored from others, and "clicked-link" counts only when the page sent it on the
// user's tap.
//
//   auto sub = webView->Subscribe(WebViewReceiveCommandType::ChangeArea,
//                                 [](const std::vector<std::string>& args) { Go(args[0]); });
//   sub.AddTo(this);
//   webView->Send(record.ToJson()).Forget();
//
// Main thread only. The page is shown while the component is active and enabled.

#include "Core/Records/Server/DomainService.h"
#include "Core/Services/Shared/AVPlayerService.h"
#include "Core/Services/WebView/WebViewPageRelay.h"
#include "Core/Services/WebView/WebViewReceiveCommand.h"

#include "Base/AppService.h"

#include "engine/Async/Task.h"
#include "engine/Reactive/Disposable.h"
#include "engine/Reactive/Subject.h"
#include "engine/Scene/Component.h"
#include "engine/WebView/CanvasWebView.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace hv {

class OvraCanvasWebView : public engine::Behaviour, public engine::Injectable {
 public:
  using Arguments = std::vector<std::string>;

  OvraCanvasWebView() = default;
  OvraCanvasWebView(const OvraCanvasWebView& other)
      : engine::Behaviour(other), tapFeedback_(other.tapFeedback_), relay_(other.relay_), domains_(other.domains_) {}
  HV_CLONEABLE(OvraCanvasWebView)
  // Injected before it wakes: OnCreate joins the relay. The tap feedback is made at the
  // page's first tap sound; the domains (the environment, the development server) are
  // read when there are any.
  HV_INJECT(DeferredAppService<AVPlayerService>, AppService<WebViewPageRelay>, OptionalAppService<DomainService>)
  void Construct(DeferredAppService<AVPlayerService> tapFeedback, WebViewPageRelay* relay, DomainService* domains) {
    tapFeedback_ = tapFeedback;
    relay_ = relay;
    domains_ = domains;
  }

  // Handlers of one type run in the order they subscribed.
  engine::Disposable Subscribe(WebViewReceiveCommandType type, std::function<void(const Arguments&)> handler);
  // Posts a record (its JSON text) to the page once the view is initialised.
  engine::Task<void> Send(std::string recordJson);
  // The same, but only when the page is trusted at the moment of posting: records about
  // the user (chat and message previews) reach no other page.
  engine::Task<void> SendToTrustedPage(std::string recordJson);
  // Writes "accessToken" and "userId" into the page's local storage (trusted pages only).
  engine::Task<void> SetAtoken();
  bool IsPageTrusted() const;

  // Null before the component is created and after it is destroyed.
  engine::ICanvasWebView* WebView() const { return view_.get(); }
  engine::Task<void> WaitUntilInitialized();

  // A text posted by the page (what the view's message event delivers); `userAction`:
  // posted while the page handled the user's tap.
  void OnPageText(const std::string& text, bool userAction = false);

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnLateUpdate() override;
  void OnDestroy() override;

 private:
  engine::Task<void> StartUp();
  void UpdateRect();
  void AnswerBasicInfo();

  DeferredAppService<AVPlayerService> tapFeedback_;
  WebViewPageRelay* relay_ = nullptr;
  DomainService* domains_ = nullptr;
  std::unique_ptr<engine::ICanvasWebView> view_;
  std::map<WebViewReceiveCommandType, std::shared_ptr<engine::Subject<Arguments>>> events_;
  engine::CompositeDisposable subscriptions_;
};

}  // namespace hv
