#pragma once
// UIDebugMenu: the menu panel, a page selector over the list of the selected
// page's entries. The selector lists the pages found when the menu was built;
// choosing another page rebuilds only the entry list. Main thread only.

#include "Base/DebugMenu/UIDebugBuilder.h"

namespace hv {

class UIDebugMenu : public UIDebugElement {
 protected:
  void OnCreate() override;
};

class UIDebugMenuBuilder : public UIDebugBuilder<UIDebugMenu> {
 public:
  using UIDebugBuilder::Build;
  UIDebugMenu* Build(engine::Component* parent) override;
  static void RefreshScrollView(UIDebugScrollView& scrollView, int menuIndex);
  static void ResetPosition(UIDebugScrollView& scrollView);
};

}  // namespace hv
