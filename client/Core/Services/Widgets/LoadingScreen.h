#pragma once
// LoadingScreen: the full-screen loading view of the area scenes — a fading root, a
// bobbing ship, a progress bar with a travelling percentage, and a count of holds
// that keeps the screen up while features finish their set-up.

#include "Core/Services/Widgets/EasyFadeUIView.h"

#include "engine/Async/Task.h"
#include "engine/Math/Vector2.h"
#include "engine/Math/Vector3.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/Scene/SceneObject.h"
#include "engine/Tween/Ease.h"
#include "engine/Tween/Tween.h"
#include "engine/UI/Image.h"
#include "engine/UI/Label.h"
#include "engine/UI/RectTransform.h"

#include <cstdint>
#include <memory>

namespace hv {

class LoadingScreen : public engine::Behaviour {
 public:
  LoadingScreen() = default;
  LoadingScreen(const LoadingScreen& other);
  HV_CLONEABLE(LoadingScreen)

  /* AUTHORED */
  void SetCanvas(EasyFadeUIView* canvas) { canvas_ = canvas; }
  void SetShipImageTransform(engine::RectTransform* ship) { shipImageTransform_ = ship; }
  void SetShipMotion(float amplitudeX, float amplitudeY, float rotationAngle, float period) {
    amplitudeX_ = amplitudeX;
    amplitudeY_ = amplitudeY;
    rotationAngle_ = rotationAngle;
    period_ = period;
  }
  void SetEase(engine::Ease ease) { ease_ = ease; }
  void SetLoadingProgressObject(engine::SceneObject* object) { loadingProgressObject_ = object; }
  void SetLoadingProgressBar(engine::Image* bar) { loadingProgressBar_ = bar; }
  void SetLoadingProgressText(engine::Label* text) { loadingProgressText_ = text; }

  /* SHOWING */
  // Starts the fade without waiting; the ship starts or stops in the same call.
  void SetLoadingScreen(bool isActive, float fadeDuration);
  // Awaits the fade, then starts or stops the ship.
  engine::Task<void> SetLoadingScreenAsync(bool isActive, float fadeDuration);
  // 1.0 is complete.
  void SetLoadingProgress(float progress);

  /* HOLDS */
  void AddSetupNotCompletedFilter() { ++setupNotCompletedFilterCount_; }
  void RemoveSetupNotCompletedFilter();
  bool IsSetupCompleted() const { return setupNotCompletedFilterCount_ < 1; }

 protected:
  void OnStart() override;
  void OnDisable() override;

 private:
  void StartShipAnimation();
  void StopShipAnimation();

  engine::Ref<EasyFadeUIView> canvas_;
  engine::Ref<engine::RectTransform> shipImageTransform_;
  float amplitudeY_ = 0.f;
  float amplitudeX_ = 0.f;
  float rotationAngle_ = 0.f;
  float period_ = 1.f;
  engine::Ease ease_ = engine::Ease::InOutSine;
  engine::Ref<engine::SceneObject> loadingProgressObject_;
  engine::Ref<engine::Image> loadingProgressBar_;
  engine::Ref<engine::Label> loadingProgressText_;
  int32_t setupNotCompletedFilterCount_ = 0;
  engine::Vector2 initialAnchoredPos_;
  engine::Vector3 initialLocalEuler_;
  float initialProgressTextPosX_ = 0.f;
  std::shared_ptr<engine::Tween> yTween_, xTween_, rotTween_;
};

}  // namespace hv
