/*
 * Passes the shared hub model's sent and received lines through one path to the window view; a
 * line that comes when the view is gone is dropped.
 */
#include "Core/UI/Chat/SpeechBubbleWindowPresenter.h"

#include "Core/Room/Chat/TextChatModel.h"
#include "Core/Services/ModelLocator/ModelLocator.h"

namespace hv {

void SpeechBubbleWindowPresenter::OnStart() {
  auto hub = ModelLocator::GetOrSet(std::make_shared<TextChatModel>(), true);
  hub->OnReceivedTextChatAsObservable()
      .Subscribe([this](const TextChatData& line) { OnReceivedTextChat(line); })
      .AddTo(this);
  hub->OnSendTextChatAsObservable().Subscribe([this](const TextChatData& line) { OnSendTextChat(line); }).AddTo(this);
}

}  // namespace hv
