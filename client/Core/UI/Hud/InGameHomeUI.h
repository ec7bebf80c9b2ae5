#pragma once
// InGameHomeUI: the home panel at the right edge of the screen. While it is open the
// world does not lie under it: the main and in-world HUD cameras draw the part left
// of the panel, the panel's camera the rest, and every safe-area element is fitted
// into the narrowed part. Show and hide slide the split over 0.5 s (a new slide stops
// the last where it stands); while any dialog is open the panel steps aside at once
// and comes back when the last dialog has closed.
//
//   home->SetCameras(homeCamera, mainCamera, hudCamera);
//   home->SetPanel(panelRect, dialogHandler, menuButtons);
//
// Main thread only.

#include "Core/Services/Widgets/CountableDialogHandler.h"
#include "Core/UI/Hud/HomeMenuButtons.h"

#include "engine/Async/Task.h"
#include "engine/Render/Camera.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/RectTransform.h"

#include <cstdint>
#include <vector>

namespace hv {

class InGameHomeUI : public engine::Behaviour {
 public:
  static constexpr float SlideSeconds = 0.5f;
  struct SafeAreaInfo {
    engine::Ref<engine::RectTransform> rectTransform;
    engine::Ref<engine::Canvas> canvas;
  };

  InGameHomeUI() = default;
  InGameHomeUI(const InGameHomeUI& other)
      : engine::Behaviour(other),
        homeUICamera_(other.homeUICamera_),
        mainCamera_(other.mainCamera_),
        inGameUICamera_(other.inGameUICamera_),
        homeUIRectTransform_(other.homeUIRectTransform_),
        dialogHandler_(other.dialogHandler_),
        homeMenuButtons_(other.homeMenuButtons_) {}
  HV_CLONEABLE(InGameHomeUI)

  /* AUTHORED */
  void SetCameras(engine::Camera* homeUICamera, engine::Camera* mainCamera, engine::Camera* inGameUICamera) {
    homeUICamera_ = homeUICamera;
    mainCamera_ = mainCamera;
    inGameUICamera_ = inGameUICamera;
  }
  void SetPanel(engine::RectTransform* panel, CountableDialogHandler* dialogHandler, HomeMenuButtons* buttons) {
    homeUIRectTransform_ = panel;
    dialogHandler_ = dialogHandler;
    homeMenuButtons_ = buttons;
  }

  /* SHOWING */
  void Show();
  void Hide();
  void ChangeVisibility() { isVisible_ ? Hide() : Show(); }
  engine::Task<void> ShowAsync();
  engine::Task<void> HideAsync();
  void ShowImmediately();
  void HideImmediately();
  bool IsVisible() const { return isVisible_; }

  /* LAYOUT */
  // The share of the screen width left to the world while the panel is open.
  float GetRatio() const;
  void SetCameraRect(float ratio);
  void ApplySafeArea(float ratio);
  void CreateSafeAreaInfos();

 protected:
  void OnStart() override;
  // A resize while the panel is open splits the screen anew.
  void OnLateUpdate() override;

 private:
  engine::Task<void> SlideAsync(float from, float to);
  void StopSlides();

  engine::Ref<engine::Camera> homeUICamera_;
  engine::Ref<engine::Camera> mainCamera_;
  engine::Ref<engine::Camera> inGameUICamera_;
  engine::Ref<engine::RectTransform> homeUIRectTransform_;
  engine::Ref<CountableDialogHandler> dialogHandler_;
  engine::Ref<HomeMenuButtons> homeMenuButtons_;
  bool isVisible_ = false;
  bool mustShow_ = false;
  uint64_t screenVersion_ = 0;
  // Frames left to split anew after a resize: the canvases take the new size a frame late.
  int resplitFrames_ = 0;
  std::vector<SafeAreaInfo> safeAreaInfos_;
};

}  // namespace hv
