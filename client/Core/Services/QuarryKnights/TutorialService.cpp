/*
 * Switching the tutorial off resets the step to 0; switching it on leaves the step alone.
 */
#include "Core/Services/QuarryKnights/TutorialService.h"

namespace hv {

void TutorialService::SetIsTutorial(bool value) {
  isTutorial_ = value;
  if (!value) step_ = 0;
}

}  // namespace hv
