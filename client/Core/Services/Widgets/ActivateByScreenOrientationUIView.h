/*
 * Declares a behaviour that remembers the orientation it last applied and holds its two object
 * lists through engine::Ref, so it does not own the objects.
 */
#pragma once
// ActivateByScreenOrientationUIView: shows one list of objects in portrait and
// another in landscape.
//
// Main thread only.

#include "engine/Scene/Component.h"
#include "engine/Scene/Ref.h"

#include <cstdint>
#include <vector>

namespace engine {
class SceneObject;
}

namespace hv {

enum class ScreenOrientationType : int32_t { Portrait = 0, Landscape = 1 };

class ActivateByScreenOrientationUIView : public engine::Behaviour {
 public:
  void SetLandscapeObjects(std::vector<engine::SceneObject*> objects);
  void SetPortraitObjects(std::vector<engine::SceneObject*> objects);
  // The orientation last seen by OnUpdate, not a fresh reading of the screen.
  ScreenOrientationType CurrentOrientation() const { return currentOrientation_; }

 protected:
  void OnStart() override;
  void OnUpdate() override;

 private:
  void ApplyOrientation();

  std::vector<engine::Ref<engine::SceneObject>> landscapeObjects_;
  std::vector<engine::Ref<engine::SceneObject>> portraitObjects_;
  // Portrait is only the starting assumption: on a landscape screen the first OnUpdate sees a
  // difference and switches the lists.
  ScreenOrientationType currentOrientation_ = ScreenOrientationType::Portrait;
};

}  // namespace hv
