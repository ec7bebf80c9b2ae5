#pragma once
// TwitterAuthorizeReceiver: catches the link that ends a Twitter login in the browser
// and reports it. It keeps the latest deep link and reports it on every focus gain
// (an empty one too, which ends a login the user walked away from). On the desktop no
// URL scheme leads back into the app, so the browser is redirected to a loopback
// address (RFC 8252 section 7.3) that the receiver listens on while it lives; a
// redirect arriving there becomes the deep link "twitter-<key>://callback?<query>"
// and is reported at once. The page the browser gets back only says to return to the
// app; the query is never logged.
//
//   TwitterAuthorizeReceiver receiver([&](const std::string& link) { service.OnAuthorizeFinished(link); });
//   std::string redirect = receiver.RedirectUri();   // "http://127.0.0.1:PORT/callback"
//
// Main thread only; the listener is polled by the frame loop.

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/Reactive/Disposable.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace hv {

class LoopbackRedirectListener {
 public:
  using OnRedirect = std::function<void(const std::string& pathAndQuery)>;
  explicit LoopbackRedirectListener(OnRedirect onRedirect);
  ~LoopbackRedirectListener();
  LoopbackRedirectListener(const LoopbackRedirectListener&) = delete;
  LoopbackRedirectListener& operator=(const LoopbackRedirectListener&) = delete;
  int Port() const { return port_; }
  // Accepts and answers what has arrived; called every frame.
  void Poll();

  // The request target of an HTTP request head, when it is a GET of /callback.
  static std::optional<std::string> CallbackTarget(std::string_view head);

 private:
  struct Client {
    int fd;
    std::string head;
    int frames = 0;
  };
  void Answer(Client& client);
  OnRedirect onRedirect_;
  int listenFd_ = -1;
  int port_ = 0;
  std::vector<Client> clients_;
  engine::CancellationTokenSource polling_;
};

class TwitterAuthorizeReceiver {
 public:
  using Report = std::function<void(const std::string& link)>;
  explicit TwitterAuthorizeReceiver(Report report);
  ~TwitterAuthorizeReceiver();

  const std::string& DeeplinkURL() const { return deeplinkUrl_; }
  bool IsDeepLinkActivated() const { return !deeplinkUrl_.empty(); }
  void OnActivatedDeepLink(std::string url) { deeplinkUrl_ = std::move(url); }
  // Forgets the kept link (after a login that used it).
  void Clear() { deeplinkUrl_.clear(); }
  // The loopback redirect address; the listener starts on first use.
  std::string RedirectUri();

 private:
  void OnFocus(bool focused);
  Report report_;
  std::string deeplinkUrl_;
  engine::Disposable deepLinks_;
  engine::Disposable focus_;
  std::unique_ptr<LoopbackRedirectListener> listener_;
};

}  // namespace hv
