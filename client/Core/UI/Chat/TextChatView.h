#pragma once
// TextChatView: the chat panel of the head-up display: the button that opens it and
// the panel's fader. The HUD opens and closes the panel through ITextChatPanel (at
// once, as HUD fades go).
//
// Main thread only.

#include "Core/UI/Chat/ITextChatPanel.h"
#include "Core/Services/Widgets/EasyFadeUIView.h"

#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

namespace hv {

class TextChatView : public engine::Behaviour, public ITextChatPanel {
 public:
  TextChatView() = default;
  TextChatView(const TextChatView& other) : engine::Behaviour(other) {}
  HV_CLONEABLE(TextChatView)

  void SetParts(engine::SceneObject* textChatButtonObject, EasyFadeUIView* textChatFadeUIView) {
    textChatButtonObject_ = textChatButtonObject;
    textChatFadeUIView_ = textChatFadeUIView;
  }

  void SetActiveTextChatButton(bool active) {
    if (auto* button = textChatButtonObject_.Get()) button->SetActive(active);
  }

  void OpenTextChat() override {
    if (auto* fader = textChatFadeUIView_.Get()) fader->PlayFade(true, 0.f);
  }
  void CloseTextChat() override {
    if (auto* fader = textChatFadeUIView_.Get()) fader->PlayFade(false, 0.f);
  }
  bool IsTextChatOpen() const override {
    auto* fader = textChatFadeUIView_.Get();
    return fader && fader->IsDisplay();
  }

 private:
  engine::Ref<engine::SceneObject> textChatButtonObject_;
  engine::Ref<EasyFadeUIView> textChatFadeUIView_;
};

}  // namespace hv
