#pragma once
// SpeechBubbleWindowView: the on-screen window of chat bubbles, one item per line,
// newest last with the only visible tail. Each item fades on its own course and leaves
// the window when it has faded out; at most MaxItemCount items are kept (the oldest
// goes first), so a busy room never piles up objects. A line that comes while the
// window's object is inactive makes no item; disabling the window removes them all.
//
// Main thread only.

#include "Core/UI/Chat/SpeechBubbleItemView.h"
#include "Core/Services/Widgets/EasyFadeUIView.h"

#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Button.h"

#include <string>
#include <vector>

namespace hv {

class SpeechBubbleWindowView : public engine::Behaviour {
 public:
  static constexpr int MaxItemCount = 20;

  SpeechBubbleWindowView() = default;
  SpeechBubbleWindowView(const SpeechBubbleWindowView& other) : engine::Behaviour(other) {}
  HV_CLONEABLE(SpeechBubbleWindowView)

  void SetParts(SpeechBubbleItemView* itemTemplate, EasyFadeUIView* fader, engine::Button* iconButton) {
    speechBubbleItemView_ = itemTemplate;
    easyFadeUIView_ = fader;
    iconButton_ = iconButton;
  }

  void CreateSpeechBubble(const std::string& name, const std::string& message);
  void SetActiveTriangles();
  void DestroyAllItems();
  void OnClickIconButton();
  void SetDisplayed(bool isDisplay);
  bool isDisplay() const { return isDisplay_; }

  // The live items, oldest first.
  std::vector<SpeechBubbleItemView*> Items() const;

 protected:
  void OnStart() override;
  void OnDisable() override;

 private:
  void Prune();

  engine::Ref<SpeechBubbleItemView> speechBubbleItemView_;
  engine::Ref<EasyFadeUIView> easyFadeUIView_;
  engine::Ref<engine::Button> iconButton_;
  std::vector<engine::Ref<SpeechBubbleItemView>> speechBubbleItemViews_;
  bool isDisplay_ = true;
};

}  // namespace hv
