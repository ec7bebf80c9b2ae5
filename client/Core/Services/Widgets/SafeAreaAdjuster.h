#pragma once
// SafeAreaAdjuster: pulls the chosen edges of its UI rectangle in to the screen's
// safe area, again one frame after each change between portrait and landscape.
//
// Main thread only.

#include "engine/Math/Vector2.h"
#include "engine/Scene/Component.h"

#include <cstdint>

namespace hv {

class SafeAreaAdjuster : public engine::Behaviour {
 public:
  void SetLeft(bool on) { left_ = on; }
  void SetRight(bool on) { right_ = on; }
  void SetTop(bool on) { top_ = on; }
  void SetBottom(bool on) { bottom_ = on; }

  // Moves the chosen edges' anchors onto the safe area now; the others and both
  // offsets go back to the values the rectangle had when created.
  void Adjust();

 protected:
  void OnCreate() override;
  void OnStart() override;
  void OnUpdate() override;

 private:
  bool left_ = false;
  bool right_ = false;
  bool top_ = false;
  bool bottom_ = false;
  engine::Vector2 offsetMin_;
  engine::Vector2 offsetMax_;
  engine::Vector2 anchorMin_;
  engine::Vector2 anchorMax_;
  bool isLandscape_ = false;
  // The frame at which a seen rotation is applied; -1 when none waits.
  int64_t adjustAtFrame_ = -1;
};

}  // namespace hv
