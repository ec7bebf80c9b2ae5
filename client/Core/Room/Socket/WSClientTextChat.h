#pragma once
// WSClientTextChat: the area's text chat on the room channel. Incoming TextChat records
// (bound to the sender the server stamped: ChatLineGuard.h) and lines posted locally
// become received lines (its stream, then the chat model);
// the player's own lines and system lines go out as TextChat records to the world's main
// room once the channel is alive. Each send carries its own line. A line that cannot be
// sent before the area ends (the channel stayed down) is reported on the model's
// send-failed stream and in the log, never dropped unseen.
//
//   auto* chat = root->AddComponent<hv::WSClientTextChat>();
//   chat->Construct(sender, receiver, users);
//   auto sent = chat->SendAsync("hello");          // true once handed to the channel
//
// Main thread only.

#include "Core/Records/Action/TextChatData.h"
#include "Core/Room/Chat/TextChatModel.h"
#include "Core/Room/Socket/WSClientReceiver.h"
#include "Core/Room/Socket/WSClientSender.h"
#include "Core/Services/User/UserRepository.h"

#include "engine/Async/Task.h"
#include "engine/Reactive/Subject.h"
#include "engine/Scene/Component.h"

#include <memory>
#include <string>

namespace hv {

class WSClientTextChat : public engine::Behaviour {
 public:
  // `users`: the app's user slot, read at each line (a later sign-in is seen).
  void Construct(std::shared_ptr<WSClientSender> wsClientSender, std::shared_ptr<WSClientReceiver> wsClientReceiver,
                 UserRepositorySlot& users);

  engine::Observable<TextChatData> OnSendTextChatObservable() const { return onSendTextChatSubject_.AsObservable(); }
  engine::Observable<TextChatData> OnReceiveTextChatObservable() const {
    return onReceiveTextChatSubject_.AsObservable();
  }

  // True once the line was handed to the channel; false (and reported) when it was not.
  engine::Task<bool> SendAsync(std::string message);
  engine::Task<bool> SendSystemLogAsync(std::string message, std::string name, int32_t userID,
                                        std::string profileImageURL, std::string twitterID);

 protected:
  void OnStart() override;

 private:
  void OnMessage(const TextChatData& line);
  engine::Task<bool> SendAsyncImpl(TextChatData line);
  std::shared_ptr<TextChatModel> Model();

  std::shared_ptr<WSClientSender> wsClientSender_;
  std::shared_ptr<WSClientReceiver> wsClientReceiver_;
  UserRepositorySlot* users_ = nullptr;
  engine::Subject<TextChatData> onSendTextChatSubject_;
  engine::Subject<TextChatData> onReceiveTextChatSubject_;
  std::shared_ptr<TextChatModel> textChatModel_;
};

}  // namespace hv
