#pragma once
// SpeechBubblePresenter: on a player's object (local or online), shows that player's
// chat lines in its bubble: every line of the chat hub (sent and received) and of the
// local chat whose user id is the player's server user id. System lines (user id 0)
// never show above an avatar. The player's object hands it the user id.
//
// Main thread only.

#include "Core/Records/Action/TextChatData.h"
#include "Core/UI/Chat/SpeechBubbleView.h"

#include "engine/DI/LifetimeScope.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include <cstdint>

namespace hv {

class SpeechBubblePresenter : public engine::Behaviour, public engine::Injectable {
 public:
  HV_INJECT(SpeechBubbleView)
  void Construct(SpeechBubbleView* view) { speechBubbleView_ = view; }

  // The server user id of the player this bubble belongs to.
  void SetPlayerUserId(int32_t userId) { playerUserId_ = userId; }
  int32_t playerUserId() const { return playerUserId_; }

  void OnSendTextChat(const TextChatData& line) { ShowSpeechBubble(line); }
  void OnReceivedTextChat(const TextChatData& line) { ShowSpeechBubble(line); }

 protected:
  void OnStart() override;

 private:
  void ShowSpeechBubble(const TextChatData& line);

  engine::Ref<SpeechBubbleView> speechBubbleView_;
  int32_t playerUserId_ = 0;
};

}  // namespace hv
