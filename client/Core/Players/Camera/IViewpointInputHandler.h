#pragma once
// IViewpointInputHandler: the camera rotation input of the current frame, as the orbit
// and first-person cameras read it; IViewpointInputHandlerImpl: one input strategy
// (touch, cursor, drag, hybrid) behind the viewpoint input handler. OnDrag runs every
// frame, not only while dragging.

#include "engine/Math/Vector2.h"

namespace hv {

class IViewpointInputHandler {
 public:
  virtual ~IViewpointInputHandler() = default;
  virtual engine::Vector2 InputAxis() const = 0;
  virtual void SetInputAxis(engine::Vector2 axis) = 0;
};

class IViewpointInputHandlerImpl {
 public:
  virtual ~IViewpointInputHandlerImpl() = default;
  virtual engine::Vector2 InputAxis() const = 0;
  virtual void SetInputAxis(engine::Vector2 axis) = 0;
  virtual void Start() = 0;
  virtual void OnBeginDrag() = 0;
  virtual void OnDrag() = 0;
  virtual void OnEndDrag() = 0;
};

// Gates the camera: whether the player walks, and whether a pinch zooms.
class IUserInputManager {
 public:
  virtual ~IUserInputManager() = default;
  virtual bool IsZoomingCamera() const = 0;
  virtual void SetIsZoomingCamera(bool value) = 0;
  virtual bool IsMoving() const = 0;
  virtual void SetIsMoving(bool value) = 0;
};

}  // namespace hv
