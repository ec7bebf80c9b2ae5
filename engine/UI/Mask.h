#pragma once
// Mask: clips the children of its object to its rectangle, for drawing and for
// pointer hits (a child outside the mask takes no hit there).
//
//   auto* viewport = engine::SceneObject::Create<engine::RectTransform>("Viewport", scroll);
//   viewport->AddComponent<engine::Image>();
//   viewport->AddComponent<engine::Mask>()->SetShowMaskGraphic(false);
//
// Main thread only.

#include "engine/Scene/Component.h"

namespace engine {

class Mask : public Behaviour {
 public:
  Mask() { AddTag(Tag::Mask); }
  Mask(const Mask& other) = default;
  HV_CLONEABLE(Mask)

  // Whether the mask's own graphic is drawn (it clips either way).
  bool showMaskGraphic() const { return showMaskGraphic_; }
  void SetShowMaskGraphic(bool on) { showMaskGraphic_ = on; }

 private:
  bool showMaskGraphic_ = true;
};

}  // namespace engine
