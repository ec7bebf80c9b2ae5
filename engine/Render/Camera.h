#pragma once
// Camera: what a view sees and how: projection (perspective field of view or
// orthographic size), clip planes, viewport, clearing, culling mask, depth, target
// texture, camera stacks, and the conversions between world, viewport and screen.
//
//   auto* cam = obj->AddComponent<engine::Camera>();
//   obj->SetTag("MainCamera");                         // now engine::Camera::main()
//   engine::Vector3 s = cam->WorldToScreenPoint(target);          // pixels, z = depth
//   engine::Ray ray = cam->ScreenPointToRay({touch.x, touch.y, 0});
//   baseCam->AddToStack(uiCam);                        // drawn on top, in stack order
//
// Viewport coordinates are 0..1 over the camera's rect, screen coordinates pixels
// from the bottom-left of the display (or of the target texture); z is the distance
// along the camera's forward axis in world units. Scale on the camera's transform is
// ignored. Stacks hold Refs: a destroyed overlay drops out, the others keep their
// order. Main thread only.

#include "engine/Math/Color.h"
#include "engine/Math/Matrix4.h"
#include "engine/Math/Ray.h"
#include "engine/Math/Rect.h"
#include "engine/Math/Vector3.h"
#include "engine/Render/RenderTexture.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };
enum class CameraRenderType { Base, Overlay };

class Camera : public Behaviour {
 public:
  Camera() = default;
  Camera(const Camera& other) = default;
  HV_CLONEABLE(Camera)

  /* PROJECTION */
  bool orthographic() const { return orthographic_; }
  void SetOrthographic(bool on) { orthographic_ = on; }
  // Vertical angle in degrees.
  float fieldOfView() const { return fieldOfView_; }
  void SetFieldOfView(float degrees) { fieldOfView_ = degrees; }
  // Half the vertical size of the view volume in world units.
  float orthographicSize() const { return orthographicSize_; }
  void SetOrthographicSize(float s) { orthographicSize_ = s; }
  float nearClipPlane() const { return near_; }
  void SetNearClipPlane(float d) { near_ = d; }
  float farClipPlane() const { return far_; }
  void SetFarClipPlane(float d) { far_ = d; }
  // Width over height of the pixel rect unless set; ResetAspect goes back to that.
  float aspect() const;
  void SetAspect(float a) { aspect_ = a; }
  void ResetAspect() { aspect_ = 0; }
  Matrix4 projectionMatrix() const;
  // World to the camera's view space (+Z forward).
  Matrix4 worldToCameraMatrix() const;
  Matrix4 cameraToWorldMatrix() const;

  /* VIEWPORT AND OUTPUT */
  // Normalised viewport rect on the output (0..1).
  Rect rect() const { return rect_; }
  void SetRect(Rect r) { rect_ = r; }
  Rect pixelRect() const;
  int pixelWidth() const { return static_cast<int>(pixelRect().width); }
  int pixelHeight() const { return static_cast<int>(pixelRect().height); }
  CameraClearFlags clearFlags() const { return clearFlags_; }
  void SetClearFlags(CameraClearFlags f) { clearFlags_ = f; }
  Color backgroundColor() const { return background_; }
  void SetBackgroundColor(Color c) { background_ = c; }
  int32_t cullingMask() const { return cullingMask_; }
  void SetCullingMask(int32_t mask) { cullingMask_ = mask; }
  // Cameras draw in ascending depth.
  float depth() const { return depth_; }
  void SetDepth(float d) { depth_ = d; }
  const std::shared_ptr<RenderTexture>& targetTexture() const { return target_; }
  void SetTargetTexture(std::shared_ptr<RenderTexture> t) { target_ = std::move(t); }

  /* CAMERA STACKS */
  CameraRenderType renderType() const { return renderType_; }
  void SetRenderType(CameraRenderType t) { renderType_ = t; }
  // Live overlays of this base camera, in drawing order.
  std::vector<Camera*> cameraStack() const;
  // Appends at the end of the stack.
  void AddToStack(Camera* overlay);
  // Removes every entry of that camera; the others keep their order.
  void RemoveFromStack(Camera* overlay);
  void ClearStack() { stack_.clear(); }

  /* CONVERSIONS */
  Vector3 WorldToViewportPoint(Vector3 world) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }
  Vector3 ScreenToWorldPoint(Vector3 screen) const { return ViewportToWorldPoint(ScreenToViewportPoint(screen)); }
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  // From the near plane through the point: away from the eye in perspective, along
  // the forward axis in orthographic.
  Ray ViewportPointToRay(Vector3 viewport) const;
  Ray ScreenPointToRay(Vector3 screen) const { return ViewportPointToRay(ScreenToViewportPoint(screen)); }

  /* LOOK-UPS */
  // The first enabled camera on an active object tagged "MainCamera", in scene and
  // hierarchy order; null when there is none.
  static Camera* main();
  // Every enabled camera on an active object, in scene and hierarchy order.
  static std::vector<Camera*> allCameras();

  void OnEnable() override { ++generation_; }
  void OnDisable() override { ++generation_; }

 private:
  float HalfHeightAt(float distance) const;
  // Counts cameras coming and going, so that main() can keep its answer within a frame.
  static inline uint64_t generation_ = 0;
  bool orthographic_ = false;
  float fieldOfView_ = 60.f;
  float orthographicSize_ = 5.f;
  float near_ = 0.3f;
  float far_ = 1000.f;
  float aspect_ = 0;
  Rect rect_{0.f, 0.f, 1.f, 1.f};
  CameraClearFlags clearFlags_ = CameraClearFlags::Skybox;
  Color background_ = Color(0.192f, 0.302f, 0.475f, 0.f);
  int32_t cullingMask_ = -1;
  float depth_ = 0;
  std::shared_ptr<RenderTexture> target_;
  CameraRenderType renderType_ = CameraRenderType::Base;
  std::vector<Ref<Camera>> stack_;
};

}  // namespace engine
