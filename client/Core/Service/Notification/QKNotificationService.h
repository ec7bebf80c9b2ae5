#pragma once
// QKNotificationService: the notification payloads that the room channel and push
// messages carry, as far as the chat needs them: a notification flagged for chat
// display becomes a system line (user id 0, the system-chat flag set) on the chat
// stream, which every TextChatModel forwards to its received lines. The rest of the
// notification feature fills this service in when it lands.
//
//   hv::ServiceLocator::Get<hv::QKNotificationService>()->PostChatLine(title, text);
//
// Main thread only.

#include "Base/ServiceLocator.h"
#include "Core/Data/Action/TextChatData.h"

#include "engine/Reactive/Subject.h"

#include <string>

namespace hv {

class QKNotificationService final : public Service<QKNotificationService> {
 public:
  // A notification shown in the chat: its localised title as the name, its localised
  // text as the message.
  void PostChatLine(std::string localizedTitle, std::string localizedText, std::string iconUrl = {}) {
    TextChatData line;
    line.userID = 0;
    line.name = std::move(localizedTitle);
    line.msg = std::move(localizedText);
    line.profileImageURL = std::move(iconUrl);
    line.isQKSystemChat = true;
    onReceivedTextChat_.OnNext(line);
  }

  engine::Observable<TextChatData> OnReceivedTextChatAsObservable() const { return onReceivedTextChat_.AsObservable(); }

 private:
  engine::Subject<TextChatData> onReceivedTextChat_;
};

}  // namespace hv
