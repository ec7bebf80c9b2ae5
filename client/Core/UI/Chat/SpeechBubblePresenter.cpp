/*
 * Feeds one player's bubble from two shared chat models, taken from the locator. The subscribed
 * lines meet in one filter on the user id, and a line that passes sets the text and restarts the
 * bubble's course.
 */
#include "Core/UI/Chat/SpeechBubblePresenter.h"

#include "Core/Room/Chat/TextChatModel.h"
#include "Core/Services/ModelLocator/ModelLocator.h"
#include "Core/Room/Chat/ChatLineGuard.h"

namespace hv {

void SpeechBubblePresenter::OnStart() {
  auto hub = ModelLocator::GetOrSet(std::make_shared<TextChatModel>(), true);
  hub->OnReceivedTextChatAsObservable()
      .Subscribe([this](const TextChatData& line) { OnReceivedTextChat(line); })
      .AddTo(this);
  hub->OnSendTextChatAsObservable().Subscribe([this](const TextChatData& line) { OnSendTextChat(line); }).AddTo(this);
  auto local = ModelLocator::GetOrSet(std::make_shared<LocalTextChatModel>(), true);
  local->OnReceivedTextChatAsObservable()
      .Subscribe([this](const TextChatData& line) { OnReceivedTextChat(line); })
      .AddTo(this);
}

void SpeechBubblePresenter::ShowSpeechBubble(const TextChatData& line) {
  // The first test matters while playerUserId_ is still 0: a system line, also 0, would otherwise
  // match.
  if (playerUserId_ <= 0 || line.userID != playerUserId_) return;
  auto* view = speechBubbleView_.Get();
  if (!view) return;
  if (auto* text = view->Text()) text->SetText(chat::ForRichText(line.msg));
  view->Show();
}

}  // namespace hv
