/*
 * Handles a tab's tap by publishing the new selection, then relighting the highlights, then
 * storing it, so a subscriber that reads CurrentTabType() during the event still gets the previous
 * tab.
 */
#include "Core/UI/Hud/HomeMenuButtons.h"

namespace hv {

void HomeMenuButtons::OnStart() {
  for (const TabData& tab : tabs_) {
    if (!tab.button) continue;
    const TabType type = tab.tabType;
    tab.button->onClick.AddListener([this, type] { Select(type); }).AddTo(this);
    if (tab.image) tab.image->SetEnabled(type == TabType::None);
  }
}

void HomeMenuButtons::Select(TabType tab) {
  if (tab == currentTabType_) tab = TabType::None;
  onTabSelected_.OnNext(tab);
  Light(tab);
  currentTabType_ = tab;
}

void HomeMenuButtons::Light(TabType tab) {
  for (const TabData& entry : tabs_) {
    if (entry.image) entry.image->SetEnabled(entry.tabType == tab);
  }
}

}  // namespace hv
