#pragma once
// CameraFocus: the screenshot mode's depth of field. While the camera-focus option is
// on the effect is active; a tap into the world glides the focus distance to the
// surface under the tap in 0.3 s and publishes the tapped point (the presenter moves
// the focus marker there). Switching the option on focuses at once on whatever lies
// at the centre of the screen. Taps on the interface do not focus, except on the
// objects named "CameraButton", "CameraFocus" and "InvisibleUI".
//
//   auto* focus = areaRoot->AddComponent<hv::CameraFocus>();
//   focus->SetMainCamera(camera);
//   focus->SetOptions(options);   // the screenshot presenter hands its options on
//   focus->OnFocus().Subscribe([presenter](engine::Vector2 at) { presenter->OnFocus(at); }).AddTo(presenter);
//
// Lives with the area scene; outside the mode the options read off and the effect
// stays inactive. Focus glides end with the component. Main thread only.

#include "Core/UI/ScreenShot/ScreenshotOptionService.h"

#include "engine/Async/Task.h"
#include "engine/Math/Vector2.h"
#include "engine/Reactive/Disposable.h"
#include "engine/Math/Vector3.h"
#include "engine/Reactive/Subject.h"
#include "engine/Render/Camera.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/Tween/Tween.h"

#include <memory>
#include <optional>

namespace hv {

// A press and release of the primary pointer (a finger, or the mouse's left button)
// less than a hundredth of the screen apart (x by the width, y by the height) and at
// most a second apart.
class CameraFocusInputHandler {
 public:
  static constexpr float MaxTravel = 0.01f;
  static constexpr float MaxSeconds = 1.f;

  // One frame: the button's down and up of this frame, the pointer in pixels, the
  // screen's size and the game time.
  void Update(bool down, bool up, engine::Vector3 pointer, engine::Vector2 screen, float time);
  // Reads the engine's pointer, screen and clock.
  void Update();
  bool IsTap = false;

 private:
  static engine::Vector3 NormalizeScreen(engine::Vector3 v, engine::Vector2 screen);
  engine::Vector3 onMouseClickedPosition_;
  float time_ = 0.f;
};

class CameraFocus : public engine::Behaviour {
 public:
  static constexpr float GlideSeconds = 0.3f;
  static constexpr float FullFocalLength = 139.f;

  // The options it reads; off until they are set.
  void SetOptions(ScreenshotOptionService* options);

  void SetMainCamera(engine::Camera* camera) { mainCamera_ = camera; }
  engine::Observable<engine::Vector2> OnFocus() const { return onFocus_.AsObservable(); }

  void SetFocusDistance(float distance);
  // `ratio` × 139 mm; the effect clamps to its lens range.
  void SetFocalLength(float ratio);
  // The distance of the surface under a screen point, none on the interface or the sky.
  std::optional<float> TryGet(engine::Vector3 screenPosition) const;
  static bool IsClickedUI(engine::Vector2 screenPosition);

 protected:
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  engine::Task<void> FocusAsync(engine::Vector3 screenPosition, engine::CancellationToken ct);
  engine::Task<void> GlideAsync(float distance, engine::CancellationToken ct);

  engine::Ref<engine::Camera> mainCamera_;
  ScreenshotOptionService* options_ = nullptr;
  engine::CompositeDisposable optionConnection_;
  engine::Subject<engine::Vector2> onFocus_;
  CameraFocusInputHandler cameraFocusInputHandler_;
  std::shared_ptr<engine::Tween> tween_;
};

}  // namespace hv
