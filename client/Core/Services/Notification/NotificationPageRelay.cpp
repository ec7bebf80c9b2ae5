#include "Core/Services/Notification/NotificationPageRelay.h"

#include "Core/Services/Notification/QKNotificationService.h"
#include "Core/Services/WebView/IWebViewPageRelay.h"

namespace hv {

namespace {

template <class Record>
void Forward(engine::Observable<Record> stream, engine::CompositeDisposable& into) {
  stream.Subscribe([](const Record& record) { ServiceLocator::Get<IWebViewPageRelay>()->SendToPages(record.ToJson()); })
      .AddTo(into);
}

}  // namespace

NotificationPageRelay::NotificationPageRelay() {
  auto& service = *ServiceLocator::Get<QKNotificationService>();
  service.OnReceivedMessage()
      .Subscribe([](const int32_t& threadId) {
        ServiceLocator::Get<IWebViewPageRelay>()->SendToPages(SendReceivedMessageData{threadId}.ToJson());
      })
      .AddTo(subscriptions_);
  Forward(service.OnSendClanChatMessage(), subscriptions_);
  Forward(service.OnSendClanChatDeleted(), subscriptions_);
  Forward(service.OnSendClanChatReaction(), subscriptions_);
  Forward(service.OnSendClanChatEdited(), subscriptions_);
  Forward(service.OnSendThreadMessage(), subscriptions_);
  Forward(service.OnSendThreadMessageDeleted(), subscriptions_);
  Forward(service.OnSendThreadMessageReaction(), subscriptions_);
  Forward(service.OnSendThreadMessageEdited(), subscriptions_);
}

}  // namespace hv
