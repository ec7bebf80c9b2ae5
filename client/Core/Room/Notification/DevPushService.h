#pragma once
// DevPushService: push messaging on a desktop, where no push service exists: the
// development server delivers push messages as "push" frames on the room channel,
// {"action": "push", "deviceToken": <token>, "data": {<key>: <text>, ...}}, to the
// connections of the account the token is registered for. The token is made anew for
// each process ("dev-" and a random UUID) and kept in memory only.
//
//   hv::ServiceLocator::Bind<hv::IPushService, hv::DevPushService>();
//
// Frames for another token, or whose data is not an object of texts, are dropped.
// Main thread only.

#include "Core/Room/Online/WSClientService.h"
#include "Core/Services/Notification/IPushService.h"

#include "engine/Reactive/Disposable.h"
#include "engine/Reactive/Subject.h"

#include <string>

namespace hv {

class DevPushService final : public Service<DevPushService>, public IPushService {
 public:
  using Dependencies = engine::Deps<AppService<WSClientService>>;
  explicit DevPushService(WSClientService* channel);
  ~DevPushService() override { subscriptions_.Dispose(); }

  void Start() override;
  engine::Observable<std::string> OnTokenReceived() const override { return onToken_.AsObservable(); }
  engine::Observable<PushMessage> OnMessageReceived() const override { return onMessage_.AsObservable(); }
  engine::Task<std::string> GetTokenAsync(engine::CancellationToken ct) override;

  const std::string& Token() const { return token_; }

 private:
  WSClientService* channel_;
  std::string token_;
  bool started_ = false;
  engine::Subject<std::string> onToken_;
  engine::Subject<PushMessage> onMessage_;
  engine::CompositeDisposable subscriptions_;
};

}  // namespace hv
