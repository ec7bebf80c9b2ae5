#pragma once
// TemplateLifetimeScope: the scope a template's new copy is injected from. Dialogs,
// settings rows and the localised components are made from templates that no scene
// scope finds, so whoever makes the copy hands its components the app-wide services
// they declare (HV_INJECT(hv::AppService<X>, ...) + Construct) before it wakes:
//
//   auto* root = MakeRect(name, parent);
//   root->SetActive(false);                       // no OnCreate/OnEnable yet
//   ...                                           // build the copy
//   hv::TemplateLifetimeScope::Inject(*root);     // every Construct runs here
//   root->SetActive(true);                        // then OnCreate, OnEnable
//
// A copy's object with a scope of its own is left to that scope. The scope registers
// nothing: a component that declares more than app-wide services fails naming it.
// Tests that make such a component outside a template inject it the same way.
// Main thread only.

#include "engine/DI/LifetimeScope.h"
#include "engine/Scene/SceneObject.h"

namespace hv {

class TemplateLifetimeScope final : public engine::LifetimeScope {
 public:
  static void Inject(engine::SceneObject& root);
  // One component's injection, for a component added to a live object.
  template <class C>
  static C* Inject(C* component) {
    TemplateLifetimeScope scope;
    scope.Build();
    engine::di_detail::InjectComponent(component, scope);
    return component;
  }
};

}  // namespace hv
