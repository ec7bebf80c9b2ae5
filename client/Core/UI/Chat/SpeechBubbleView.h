#pragma once
// SpeechBubbleView: the bubble above a player's avatar. Show() runs the course from
// the start: vanish at once, fade in over 1.0 s, stay showTime seconds (game time),
// fade out over 0.6 s. A Show() while a course runs cancels it at its next step or
// during its wait; the cancelled course ends silently.
//
// Main thread only.

#include "Core/Services/Widgets/EasyFadeUIView.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Label.h"

#include <optional>

namespace hv {

class SpeechBubbleView : public engine::Behaviour {
 public:
  static constexpr float FadeInSeconds = 1.0f;
  static constexpr float FadeOutSeconds = 0.6f;

  SpeechBubbleView() = default;
  SpeechBubbleView(const SpeechBubbleView& other) : engine::Behaviour(other), showTime(other.showTime) {}
  HV_CLONEABLE(SpeechBubbleView)

  /* AUTHORED */
  float showTime = 4.0f;
  void SetParts(EasyFadeUIView* fader, engine::Label* text) {
    easyFadeUIView_ = fader;
    text_ = text;
  }
  EasyFadeUIView* easyFadeUIView() const { return easyFadeUIView_.Get(); }
  engine::Label* Text() const { return text_.Get(); }

  void Show();
  engine::Task<void> ShowAsync(engine::CancellationToken ct);
  engine::Task<void> HideAsync();

 protected:
  void OnDestroy() override;

 private:
  engine::Ref<EasyFadeUIView> easyFadeUIView_;
  engine::Ref<engine::Label> text_;
  std::optional<engine::CancellationTokenSource> cancellationTokenSource_;
};

}  // namespace hv
