#pragma once
// The area's text-chat models, shared through the ModelLocator. TextChatModel carries the
// lines this client sent, the lines it received and the lines that could not be sent
// (the channel did not come back before the area ended), so that the chat view can say
// so instead of losing them. LocalTextChatModel carries lines posted on this client
// only (system lines of games), which the chat shows as received and never sends.
//
//   auto chat = hv::ModelLocator::GetOrSet(std::make_shared<hv::TextChatModel>(), true);
//   chat->OnReceiveAsObservable().Subscribe([](const hv::TextChatData& l) { ... });
//
// Main thread only.

#include "Core/Records/Action/TextChatData.h"
#include "Core/Services/ModelLocator/ModelBase.h"
#include "Core/Services/Notification/QKNotificationService.h"

#include "engine/Reactive/Subject.h"

namespace hv {

class TextChatModel final : public ModelBase {
 public:
  // Forwards the notification service's chat lines, for as long as the model lives
  // (a duplicate disposed by the registry stops at once).
  TextChatModel() {
    ServiceLocator::Get<QKNotificationService>()
        ->OnReceivedTextChatAsObservable()
        .Subscribe([this](const TextChatData& line) { OnReceive(line); })
        .AddTo(DisposableContainer());
  }

  void OnSend(const TextChatData& line) { onSend_.OnNext(line); }
  void OnReceive(const TextChatData& line) { onReceive_.OnNext(line); }
  void OnSendFailed(const TextChatData& line) { onSendFailed_.OnNext(line); }

  engine::Observable<TextChatData> OnSendAsObservable() const { return onSend_.AsObservable(); }
  engine::Observable<TextChatData> OnReceiveAsObservable() const { return onReceive_.AsObservable(); }
  engine::Observable<TextChatData> OnSendFailedAsObservable() const { return onSendFailed_.AsObservable(); }
  engine::Observable<TextChatData> OnSendTextChatAsObservable() const { return OnSendAsObservable(); }
  engine::Observable<TextChatData> OnReceivedTextChatAsObservable() const { return OnReceiveAsObservable(); }

 private:
  engine::Subject<TextChatData> onSend_;
  engine::Subject<TextChatData> onReceive_;
  engine::Subject<TextChatData> onSendFailed_;
};

class LocalTextChatModel final : public ModelBase {
 public:
  void Send(const TextChatData& line) { onReceived_.OnNext(line); }
  engine::Observable<TextChatData> OnReceivedTextChatAsObservable() const { return onReceived_.AsObservable(); }

 private:
  engine::Subject<TextChatData> onReceived_;
};

}  // namespace hv
