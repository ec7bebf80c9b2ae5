#pragma once
// EasyFadeUIView: the app's one fader of UI sub-trees, tweening the alpha of the
// canvas group on its object; a newer fade cuts an older one short where it is.

#include "engine/Async/Task.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Canvas.h"

namespace hv {

class EasyFadeUIView : public engine::Behaviour {
 public:
  EasyFadeUIView() = default;
  EasyFadeUIView(const EasyFadeUIView& other) : engine::Behaviour(other), initDisplay_(other.initDisplay_) {}
  HV_CLONEABLE(EasyFadeUIView)

  // Authored: whether the view starts shown (applied at once when set on a live view).
  bool initDisplay() const { return initDisplay_; }
  void SetInitDisplay(bool display);

  void Init();
  // Completes when the fade ends or is cut off (by a newer fade or the view's end).
  engine::Task<void> PlayFadeAsync(bool isFadeIn, float duration);
  void PlayFade(bool isFadeIn, float duration) { PlayFadeAsync(isFadeIn, duration).Forget(); }
  engine::Task<void> PlayFadeInAsync(float duration);
  void PlayFadeIn(float duration) { PlayFadeInAsync(duration).Forget(); }
  // Only a displayed view fades out.
  engine::Task<void> PlayFadeOutAsync(float duration);
  void PlayFadeOut(float duration) { PlayFadeOutAsync(duration).Forget(); }
  bool IsDisplay() const;
  engine::CanvasGroup* canvasGroup() const { return canvasGroup_.Get(); }

 protected:
  void OnCreate() override;

 private:
  engine::CanvasGroup* Group();

  engine::Ref<engine::CanvasGroup> canvasGroup_;
  bool initDisplay_ = false;
  bool isInitialized_ = false;
};

}  // namespace hv
