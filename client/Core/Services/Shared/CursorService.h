#pragma once
// CursorService and CursorPosition: the pointer's current position in screen pixels,
// as the engine reports it (z is 0). CursorPositionDebug is a debug marker that
// follows the pointer on its canvas.
//
//   engine::Vector3 at = hv::ServiceLocator::Get<hv::CursorService>()->GetMousePosition();
//
// Main thread only.

#include "Base/ServiceLocator.h"

#include "engine/Math/Vector2.h"
#include "engine/Math/Vector3.h"
#include "engine/Render/Camera.h"
#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Canvas.h"

namespace hv {

class CursorService final : public Service<CursorService> {
 public:
  engine::Vector3 GetMousePosition() const;
};

class CursorPosition {
 public:
  CursorPosition() = delete;
  static engine::Vector3 GetRawMousePosition();
};

class CursorPositionDebug : public engine::Behaviour {
 public:
  // Authored: the camera that renders the marker's canvas (the canvas and isCalc are
  // authored too but not read).
  engine::Ref<engine::Camera> targetCamera;
  engine::Ref<engine::Canvas> canvas;
  bool isCalc = false;

  // Puts the marker at `screenPosition`, in the local space of its parent rectangle.
  void SetPosition(engine::Vector2 screenPosition);

 protected:
  void OnUpdate() override;
};

}  // namespace hv
