/*
 * Connects the area's chat to the room: incoming lines go to a subject and the shared chat model,
 * outgoing ones through the sender. OnStart subscribes to the receiver's TextChat records and to a
 * local chat model, and both end in OnMessage. Both send methods build a line and share
 * SendAsyncImpl, which announces it first and reports success or failure to the model afterwards.
 * Construct has to run before OnStart, or no room lines are subscribed.
 */
#include "Core/Room/Socket/WSClientTextChat.h"

#include "Core/Services/ModelLocator/ModelLocator.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/Room/Chat/ChatLineGuard.h"

#include "engine/Core/Debug.h"

namespace hv {

// Only the address of the user slot is kept, so the slot must outlive this object.
void WSClientTextChat::Construct(std::shared_ptr<WSClientSender> wsClientSender,
                                 std::shared_ptr<WSClientReceiver> wsClientReceiver, UserRepositorySlot& users) {
  wsClientSender_ = std::move(wsClientSender);
  wsClientReceiver_ = std::move(wsClientReceiver);
  users_ = &users;
}

std::shared_ptr<TextChatModel> WSClientTextChat::Model() {
  if (!textChatModel_) textChatModel_ = ModelLocator::GetOrSet(std::make_shared<TextChatModel>(), true);
  return textChatModel_;
}

void WSClientTextChat::OnStart() {
  if (wsClientReceiver_) {
    wsClientReceiver_
        ->Subscribe(WSDataType::TextChat,
                    [this](const WSSyncDataWithRawData& record) {
                      // Only the parse is guarded here, and a line that fails it is dropped.
                      // Parsed lines are bound to the record's stamp before anyone sees them, so
                      // the text's own claims about its sender are not taken alone.
                      TextChatData line;
                      try {
                        line = WSSyncData<TextChatData>::ConvertTo(record.GetRawData());
                      } catch (const std::exception& e) {
                        engine::Debug::LogWarning("room channel: skipped a chat line of uid {}: {}", record.uid,
                                                  e.what());
                        return;
                      }
                      // No table of remote players yet (the area has none): the stamp alone.
                      OnMessage(chat::BindToSender(std::move(line), record,
                                                   ServiceLocator::TryGet<IOnlineUsersManager>()));
                    })
        .AddTo(this);
  }
  auto local = ModelLocator::GetOrSet(std::make_shared<LocalTextChatModel>(), true);
  // These lines skip the parse and the sender binding and are shown as they come.
  local->OnReceivedTextChatAsObservable().Subscribe([this](const TextChatData& line) { OnMessage(line); }).AddTo(this);
  // Creates the model now, so that it exists before the first line arrives.
  Model();
}

void WSClientTextChat::OnMessage(const TextChatData& line) {
  onReceiveTextChatSubject_.OnNext(line);
  Model()->OnReceive(line);
}

// The user's details are copied at the call, so a sign-in while the line waits for the channel
// does not change it. With no user the line still goes out, with default identity fields.
engine::Task<bool> WSClientTextChat::SendAsync(std::string message) {
  TextChatData line;
  // The user of the moment; none before the first Init.
  if (auto user = users_ ? users_->current : nullptr) {
    const IReaderUserData& u = *user->UserData();
    line.userID = u.UserID();
    line.name = u.Username();
    line.twitterID = u.TwitterId();
    line.profileImageURL = u.TwitterIconUrl();
  }
  line.msg = std::move(message);
  auto send = SendAsyncImpl(std::move(line));
  co_return co_await send;
}

// Takes the same path to the main room as a typed line, but with the identity the caller passes
// in.
engine::Task<bool> WSClientTextChat::SendSystemLogAsync(std::string message, std::string name, int32_t userID,
                                                        std::string profileImageURL, std::string twitterID) {
  TextChatData line;
  line.userID = userID;
  line.name = std::move(name);
  line.msg = std::move(message);
  line.twitterID = std::move(twitterID);
  line.profileImageURL = std::move(profileImageURL);
  auto send = SendAsyncImpl(std::move(line));
  co_return co_await send;
}

engine::Task<bool> WSClientTextChat::SendAsyncImpl(TextChatData line) {
  onSendTextChatSubject_.OnNext(line);
  // Held locally so that the outcome can still be reported when the wait ends because this object
  // is being destroyed.
  auto model = Model();
  bool handed = false;
  try {
    if (wsClientSender_) {
      auto send = wsClientSender_->SendTextChat(line, DestroyToken());
      handed = co_await send;
    }
  } catch (const engine::OperationCanceledException&) {
    engine::Debug::LogWarning("room channel: chat line not sent: the area ended before the channel came back");
    model->OnSendFailed(line);
    // Rethrown so the caller can tell a cancelled line from one that returned false.
    throw;
  }
  // Reached when there is no sender or it was already disposed; a frame the channel drops is
  // retried inside SendTextChat.
  if (!handed) {
    engine::Debug::LogWarning("room channel: chat line not sent");
    model->OnSendFailed(line);
    co_return false;
  }
  model->OnSend(line);
  co_return true;
}

}  // namespace hv
