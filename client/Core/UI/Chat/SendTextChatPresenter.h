#pragma once
// SendTextChatPresenter: hands each text of the send field to the room's chat relay.
// Every send ends by setting the view's IsSendComplete, whatever its outcome, so the
// field never stays waiting; a line the relay could not hand to the room (false, or
// an error) is given back to the view, which tells the user and keeps the line for a
// retry. A send cancelled by this presenter's own end only finishes; one the channel
// gave up on (its sender disposed under the waiting line) is a failure like any other.
// An error other than cancellation still goes on to the global exception handler.
//
// Main thread only.

#include "Core/Room/Socket/WSClientTextChat.h"
#include "Core/UI/Chat/SendTextChatView.h"

#include "engine/Async/Task.h"
#include "engine/DI/LifetimeScope.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include <string>

namespace hv {

class SendTextChatPresenter : public engine::Behaviour, public engine::Injectable {
 public:
  HV_INJECT(SendTextChatView, WSClientTextChat)
  void Construct(SendTextChatView* view, WSClientTextChat* wsClientTextChat) {
    sendTextChatView_ = view;
    wsClientTextChat_ = wsClientTextChat;
  }

  engine::Task<void> SendAsync(std::string text);

 protected:
  void OnStart() override;

 private:
  engine::Ref<SendTextChatView> sendTextChatView_;
  engine::Ref<WSClientTextChat> wsClientTextChat_;
};

}  // namespace hv
