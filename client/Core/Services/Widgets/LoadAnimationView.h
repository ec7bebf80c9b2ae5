#pragma once
// LoadAnimationView: a restartable busy icon with a fast spin (title, set-up and
// home screens).

#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/SceneObject.h"
#include "engine/Tween/Tween.h"

#include <memory>

namespace hv {

class LoadAnimationView : public engine::Behaviour {
 public:
  LoadAnimationView() = default;
  LoadAnimationView(const LoadAnimationView& other) : engine::Behaviour(other), loadingIcon_(other.loadingIcon_) {}
  HV_CLONEABLE(LoadAnimationView)

  void SetLoadingIcon(engine::SceneObject* icon) { loadingIcon_ = icon; }
  // Shows or hides the icon; the spin is left as it is.
  void SetDisplay(bool isDisplayed);
  void Play();
  void Kill();

 private:
  engine::Ref<engine::SceneObject> loadingIcon_;
  std::shared_ptr<engine::Tween> tweener_;
};

}  // namespace hv
