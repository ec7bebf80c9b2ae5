#pragma once
// TextChatPresenter: shows the chat button where the scene binds UpdateTextChatValidity.
//
// Main thread only.

#include "Core/UI/Chat/TextChatView.h"

#include "engine/DI/LifetimeScope.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

namespace hv {

class TextChatPresenter : public engine::Behaviour, public engine::Injectable {
 public:
  HV_INJECT(TextChatView)
  void Construct(TextChatView* view) { textChatView_ = view; }

  void UpdateTextChatValidity() {
    if (auto* view = textChatView_.Get()) view->SetActiveTextChatButton(true);
  }

 private:
  engine::Ref<TextChatView> textChatView_;
};

}  // namespace hv
