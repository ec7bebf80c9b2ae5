/*
 * Shows or hides a busy image and gives it a single endless spin, started afresh at each showing.
 */
#include "Core/Services/Widgets/LoadingImage.h"

#include "engine/Scene/SceneObject.h"
#include "engine/Tween/TransformTweens.h"
#include "engine/Tween/TweenManager.h"

namespace hv {

void LoadingImage::OnCreate() {
  // An earlier SetActiveLoadingImage call has set isControlled_, and its choice must outlast
  // creation.
  if (!isControlled_) object().SetActive(false);
}

void LoadingImage::SetActiveLoadingImage(bool isActive) {
  if (!IsAlive() || IsDestroying() || !owner() || object().IsDestroying()) return;
  isControlled_ = true;
  object().SetActive(isActive);
  if (!isActive) return;
  auto* spinning = loadingImage_.Get();
  if (!spinning) return;
  // One spin per image: showing it again must not stack another endless tween.
  engine::TweenManager::Current().KillByTarget(spinning);
  engine::Vector3 end = spinning->localEulerDegrees();
  // From z = 30 the target is -330, one full turn per second; incremental loops continue from
  // there without jumping back.
  end.z -= 360.f;
  engine::TweenLocalRotate(*spinning, end, 1.f, engine::RotationMode::Beyond360)
      ->SetEase(engine::Ease::Linear)
      .SetLoops(-1, engine::LoopType::Incremental)
      .SetLink(&spinning->object());
}

}  // namespace hv
