#pragma once
// SafeArea: keeps its UI rectangle over the screen's safe area (clear of notches
// and rounded corners) and refits it whenever the safe area changes.
//
// Main thread only.

#include "View/UI/AreaApplier.h"

#include "engine/Math/Rect.h"

namespace hv {

class SafeArea : public AreaApplier {
 public:
  void Apply() override;

 protected:
  void OnStart() override;
  void OnUpdate() override;
  void ApplyArea() override;

 private:
  engine::Rect lastSafeArea_;
};

}  // namespace hv
