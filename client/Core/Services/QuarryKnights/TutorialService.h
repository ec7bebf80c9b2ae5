#pragma once
// TutorialService: whether this run plays the fortress game's tutorial. The title sets
// it on the way into the tutorial world; the fortress game reads it. Clearing it also
// drops the tutorial's progress, so that a later tutorial starts from its first step.
//
//   hv::ServiceLocator::Get<hv::TutorialService>()->SetIsTutorial(true);
//
// Main thread only.

#include "Base/ServiceLocator.h"

namespace hv {

class TutorialService final : public Service<TutorialService> {
 public:
  bool IsTutorial() const { return isTutorial_; }
  void SetIsTutorial(bool value);
  // The tutorial step reached in this run; 0 before the first.
  int Step() const { return step_; }
  void SetStep(int step) { step_ = step; }

 private:
  bool isTutorial_ = false;
  int step_ = 0;
};

}  // namespace hv
