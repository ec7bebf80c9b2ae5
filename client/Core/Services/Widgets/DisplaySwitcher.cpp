/*
 * Plays zero-length fades on its target; at start it takes over whatever state the target shows.
 */
#include "Core/Services/Widgets/DisplaySwitcher.h"

namespace hv {

void DisplaySwitcher::OnStart() {
  if (auto* target = target_.Get()) isDisplayed_ = target->IsDisplay();
}

void DisplaySwitcher::SetDisplayed(bool isDisplay) {
  isDisplayed_ = isDisplay;
  if (auto* target = target_.Get()) target->PlayFade(isDisplay, 0.f);
}

}  // namespace hv
