#pragma once
// WebViewDialogLifetimeScope: added last to a web dialog's template (full-screen, link
// offer); when a copy wakes it hands the presenters under it the app's services they
// declare.

#include "engine/DI/LifetimeScope.h"

namespace hv {

class WebViewDialogLifetimeScope : public engine::LifetimeScope {
 protected:
  void OnCreate() override {
    AddInjectedObject(&object());
    engine::LifetimeScope::OnCreate();
  }
};

}  // namespace hv
