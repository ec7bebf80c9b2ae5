#pragma once
// RotateCharacterViewBase: the avatar preview's camera control. A camera on a pivot
// at 0.57 of the avatar's height looks at it; over the preview image one finger turns
// the view (vertical turn clamped to ±90°, horizontal unbounded), two fingers pan at
// half the finger speed and pinch to zoom (0.5 to 5). A subclass names the avatar.
//
//   view->SetParts({pivot, camera, imageRect, loading});
//   view->StartLoading();   // camera dark, spinner on, until EndLoading resets the view
//
// Sensitivities are in degrees (or units) per reference pixel of the canvas scaler
// above the view. Main thread only.

#include "Core/Services/Widgets/LoadingImage.h"

#include "engine/Math/Vector2.h"
#include "engine/Math/Vector3.h"
#include "engine/Render/Camera.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Canvas.h"
#include "engine/UI/RectTransform.h"
#include "engine/UI/UIEvents.h"

namespace hv {

class PlayerCustomize;

class RotateCharacterViewBase : public engine::Behaviour,
                                public engine::PointerEnterReceiver,
                                public engine::PointerExitReceiver,
                                public engine::DragReceiver {
 public:
  static constexpr float ZoomIntensityMin = 0.5f;
  static constexpr float ZoomIntensityMax = 5.f;

  struct Parts {
    engine::Transform* cameraPivot = nullptr;
    engine::Camera* viewCamera = nullptr;
    engine::RectTransform* imageRectTransform = nullptr;
    LoadingImage* loadingImage = nullptr;
  };

  RotateCharacterViewBase() = default;
  RotateCharacterViewBase(const RotateCharacterViewBase& other);

  float rotationSensitivity = 0.5f;
  float moveSensitivity = 0.002f;
  float zoomSensitivity = 0.1f;  // kept for templates; the pinch uses zoomSensitivityMobile
  float zoomSensitivityMobile = 10.f;
  engine::Vector3 cameraPivotScale{0.3f, 0.3f, 0.3f};

  engine::Camera* ViewCamera() const { return viewCamera_.Get(); }
  float longitude() const { return longitude_; }
  float latitude() const { return latitude_; }
  float zoomIntensity() const { return zoomIntensity_; }
  bool isSelected() const { return isSelected_; }

  // The previewed avatar's root, and its customisation (whose pivot holds the skin).
  virtual engine::Transform* PlayerTransform() const = 0;
  virtual PlayerCustomize* Customize() const = 0;

  void OnPointerEnter(engine::PointerEventData& e) override;
  void OnPointerExit(engine::PointerEventData& e) override;
  void OnBeginDrag(engine::PointerEventData&) override {}
  void OnDrag(engine::PointerEventData& e) override;
  void OnEndDrag(engine::PointerEventData&) override {}

  // The pivot at 0.57 of the avatar's height, unturned, scaled with the height.
  virtual void SetCameraPivotTransform();
  // Height of the avatar's renderers (inactive ones too) above its root, at least 0.
  float PlayerHeight() const;
  void ResetCameraPosition();
  void StartLoading();
  void EndLoading();

  /* TEMPLATE PARTS */
  void SetParts(const Parts& parts);

 protected:
  void OnStart() override { StartStep(); }
  void OnUpdate() override { FrameStep(); }
  void OnDestroy() override;

  virtual void StartStep();
  virtual void FrameStep();
  void Rotate(engine::Vector2 delta);
  void Pan(engine::Vector2 delta);

 private:
  // Screen pixels to reference pixels of the canvas scaler (1 without one).
  float ReferenceScale() const;

  engine::Ref<engine::Transform> cameraPivot_;
  engine::Ref<engine::Camera> viewCamera_;
  engine::Ref<engine::RectTransform> imageRectTransform_;
  engine::Ref<LoadingImage> loadingImage_;
  engine::Ref<engine::CanvasScaler> canvasScaler_;
  engine::Ref<engine::Transform> cameraTransform_;
  float longitude_ = 0.f;
  float latitude_ = 0.f;
  float zoomIntensity_ = 1.f;
  engine::Vector3 defaultCameraPosition_;
  engine::Vector2 defaultImagePosition_;
  bool isSelected_ = false;
};

}  // namespace hv
