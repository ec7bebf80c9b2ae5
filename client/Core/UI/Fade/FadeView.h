#pragma once
// FadeView: carries out the fade requests it is given with a full-screen image:
// alpha to 1 for a fade out, to 0 for a fade in, over the request's duration. A faded
// out screen catches touches; a faded in one lets them through. onFadingChanged says
// when its fades start (true) and when they are over or cut off by its destroy
// (false); FadePresenter feeds it the FadeManager's requests and raises the manager's
// fading flag with it, so a caller's PlayFadeAsync ends with the fades.
//
//   auto* fade = canvas->AddComponent<hv::FadeView>();
//   fade->SetFadeImage(fullScreenImage);
//   canvas->AddComponent<hv::FadePresenter>()->Construct(fade);
//
// A request that arrives during a fade is carried out after it, in arrival order: a
// warp that asks for a fade in while its fade out still runs must not stay black.
// Main thread only.

#include "Core/World/Gimmick/Shared/FadeManager.h"

#include "engine/Reactive/Callbacks.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/Tween/Tween.h"
#include "engine/UI/Image.h"

#include <deque>
#include <memory>

namespace hv {

class FadeView : public engine::Behaviour {
 public:
  FadeView() = default;
  FadeView(const FadeView& other) : engine::Behaviour(other), fadeImage_(other.fadeImage_) {}
  HV_CLONEABLE(FadeView)

  /* AUTHORED */
  void SetFadeImage(engine::Image* image) { fadeImage_ = image; }

  engine::Callbacks<bool> onFadingChanged;

  void PlayFade(FadeRequest request);
  bool IsFading() const { return isFading_; }
  std::size_t PendingCount() const { return pending_.size(); }

 protected:
  void OnDestroy() override;

 private:
  void Begin(FadeRequest request);
  void OnFadeCompleted(bool fadedOut);

  engine::Ref<engine::Image> fadeImage_;
  bool isFading_ = false;
  std::deque<FadeRequest> pending_;
  std::shared_ptr<engine::Tween> tween_;
};

}  // namespace hv
