#pragma once
// The app shell's dependency scopes of whole scenes and dialogs.
//
//   titleRoot->AddComponent<hv::TitleLifetimeScope>();       // registers nothing
//   auto* scope = dialogObject->AddComponent<hv::DialogLifetimeScope>(); // canvas scaler if set
//
// A dialog scope's scaler is optional; every other scope fails its build on an unset
// component (see engine/DI/LifetimeScope.h). Main thread only.

#include "engine/DI/LifetimeScope.h"
#include "engine/Scene/Ref.h"
#include "engine/UI/Canvas.h"

namespace hv {

// The title scene's components take what they need from services.
class TitleLifetimeScope : public engine::LifetimeScope {
 protected:
  void Configure(engine::ScopeBuilder& builder) override { engine::LifetimeScope::Configure(builder); }
};

class DialogLifetimeScope : public engine::LifetimeScope {
 public:
  engine::Ref<engine::CanvasScaler> canvasScaler;

 protected:
  void Configure(engine::ScopeBuilder& builder) override {
    if (auto* scaler = canvasScaler.Get()) builder.AddComponent<engine::CanvasScaler>(scaler);
  }
};

}  // namespace hv
