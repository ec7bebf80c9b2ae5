#pragma once
// SendTextChatView: the chat's send field and button. A press (or Return with the
// command key held, in the field) publishes the typed text, as typed, unless it is
// empty or white space only;
// the field is cleared at once and the view waits until the presenter says that the
// send has finished (IsSendComplete), then clears the flag.
//
// A send that did not reach the room: ShowSendFailed puts the line back into the
// field for a retry (unless the user has typed something new meanwhile) and shows the
// failure notice, which the next send hides.
//
//   view->OnClickedSendButtonObservable().Subscribe([](const std::string& text) { ... }).AddTo(this);
//
// Main thread only.

#include "Core/Records/Extensions/InputFieldExtension.h"

#include "engine/Reactive/Subject.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Button.h"

#include <string>

namespace hv {

class SendTextChatView : public engine::Behaviour {
 public:
  // UTF-16 units, as the field counts.
  static constexpr int MaxCharacter = 100;

  SendTextChatView() = default;
  SendTextChatView(const SendTextChatView& other) : engine::Behaviour(other) {}
  HV_CLONEABLE(SendTextChatView)

  /* TEMPLATE PARTS */
  void SetParts(engine::Button* sendButton, InputFieldExtension* inputField, engine::SceneObject* sendFailedNotice) {
    sendButton_ = sendButton;
    inputField_ = inputField;
    sendFailedNotice_ = sendFailedNotice;
  }
  InputFieldExtension* inputField() const { return inputField_.Get(); }
  engine::SceneObject* sendFailedNotice() const { return sendFailedNotice_.Get(); }

  engine::Observable<std::string> OnClickedSendButtonObservable() const { return onClickedSendButtonSubject_.AsObservable(); }
  bool IsSendComplete() const { return isSendComplete_; }
  void SetIsSendComplete(bool complete) { isSendComplete_ = complete; }

  // The send of `text` did not reach the room.
  void ShowSendFailed(const std::string& text);

  // What a press does; started without waiting.
  engine::Task<void> SendAsync();

 protected:
  void OnStart() override;

 private:
  engine::Ref<engine::Button> sendButton_;
  engine::Ref<InputFieldExtension> inputField_;
  engine::Ref<engine::SceneObject> sendFailedNotice_;
  engine::Subject<std::string> onClickedSendButtonSubject_;
  bool isSendComplete_ = false;
};

}  // namespace hv
