#pragma once
// ScreenArea: fits its UI rectangle over the whole screen, notches included.
//
// Main thread only.

#include "View/UI/AreaApplier.h"

namespace hv {

class ScreenArea : public AreaApplier {
 protected:
  void ApplyArea() override;
};

}  // namespace hv
