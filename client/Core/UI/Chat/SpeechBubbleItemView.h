#pragma once
// SpeechBubbleItemView: one line in the bubble window: name, message and a pointer
// tail. From its first frame it fades in over 1.0 s, stays 15 s (game time) and fades
// out over 0.6 s; then it removes itself, so that the window holds only what can
// still be seen. A copy of the template finds its parts by name: "Name" and "Message"
// (labels) and "Tail".
//
// Main thread only.

#include "Core/Services/Widgets/EasyFadeUIView.h"

#include "engine/Async/Task.h"
#include "engine/Scene/Component.h"
#include "engine/UI/Label.h"

#include <string>

namespace hv {

class SpeechBubbleItemView : public engine::Behaviour {
 public:
  static constexpr float FadeInSeconds = 1.0f;
  static constexpr float ShowSeconds = 15.0f;
  static constexpr float FadeOutSeconds = 0.6f;

  SpeechBubbleItemView() = default;
  SpeechBubbleItemView(const SpeechBubbleItemView& other) : engine::Behaviour(other) {}
  HV_CLONEABLE(SpeechBubbleItemView)

  // Peer texts, shown as typed.
  void SetText(const std::string& name, const std::string& message);
  void SetActiveTriangle(bool active);
  void FadeIn();
  void FadeOut();
  void Show();

  EasyFadeUIView* easyFadeUIView() const;
  engine::Label* nameText() const;
  engine::Label* messageText() const;
  engine::SceneObject* tail() const;

 protected:
  void OnStart() override;

 private:
  engine::Task<void> RunCourseAsync();
};

}  // namespace hv
