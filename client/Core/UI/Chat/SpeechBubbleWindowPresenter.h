#pragma once
// SpeechBubbleWindowPresenter: puts every line of the chat hub, sent or received, in
// the bubble window.
//
// Main thread only.

#include "Core/Records/Action/TextChatData.h"
#include "Core/UI/Chat/SpeechBubbleWindowView.h"

#include "engine/DI/LifetimeScope.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

namespace hv {

class SpeechBubbleWindowPresenter : public engine::Behaviour, public engine::Injectable {
 public:
  HV_INJECT(SpeechBubbleWindowView)
  void Construct(SpeechBubbleWindowView* view) { speechBubbleWindowView_ = view; }

  void OnSendTextChat(const TextChatData& line) { Create(line); }
  void OnReceivedTextChat(const TextChatData& line) { Create(line); }

 protected:
  void OnStart() override;

 private:
  void Create(const TextChatData& line) {
    if (auto* view = speechBubbleWindowView_.Get()) view->CreateSpeechBubble(line.name, line.msg);
  }

  engine::Ref<SpeechBubbleWindowView> speechBubbleWindowView_;
};

}  // namespace hv
