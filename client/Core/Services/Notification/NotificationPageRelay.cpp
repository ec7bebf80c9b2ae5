/*
 * Connects nine streams of the notification service to the web pages: whatever arrives on one is
 * turned into JSON and handed to SendToPages.
 */
#include "Core/Services/Notification/NotificationPageRelay.h"

#include "Core/Services/Notification/QKNotificationService.h"
#include "Core/Services/WebView/IWebViewPageRelay.h"

namespace hv {

namespace {

// The lambda keeps a raw pointer, so pages must outlive the subscription held in into. Record
// needs a ToJson member.
template <class Record>
void Forward(engine::Observable<Record> stream, IWebViewPageRelay* pages, engine::CompositeDisposable& into) {
  stream.Subscribe([pages](const Record& record) { pages->SendToPages(record.ToJson()); }).AddTo(into);
}

}  // namespace

NotificationPageRelay::NotificationPageRelay(QKNotificationService& service, IWebViewPageRelay* pages) {
  // This stream carries a bare thread id, so it is wrapped in a record here instead of going
  // through Forward.
  service.OnReceivedMessage()
      .Subscribe([pages](const int32_t& threadId) { pages->SendToPages(SendReceivedMessageData{threadId}.ToJson()); })
      .AddTo(subscriptions_);
  Forward(service.OnSendClanChatMessage(), pages, subscriptions_);
  Forward(service.OnSendClanChatDeleted(), pages, subscriptions_);
  Forward(service.OnSendClanChatReaction(), pages, subscriptions_);
  Forward(service.OnSendClanChatEdited(), pages, subscriptions_);
  Forward(service.OnSendThreadMessage(), pages, subscriptions_);
  Forward(service.OnSendThreadMessageDeleted(), pages, subscriptions_);
  Forward(service.OnSendThreadMessageReaction(), pages, subscriptions_);
  Forward(service.OnSendThreadMessageEdited(), pages, subscriptions_);
}

}  // namespace hv
