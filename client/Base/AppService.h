#pragma once
// AppService<T> in a scope's dependency lists: a class that a LifetimeScope makes or
// injects states the app-wide services it uses beside what the scope registers, and
// is handed them with the rest, so that it never looks one up itself:
//
//   class SettingsPresenter : public engine::Behaviour, public engine::Injectable {
//    public:
//     HV_INJECT(hv::AppService<hv::DialogService>, hv::SettingsView)
//     void Construct(hv::DialogService* dialogs, hv::SettingsView* view);
//   };
//
// AppService<T> is ServiceLocator::Get<T>() (made then if need be), OptionalAppService<T>
// TryGet<T>() (the live one or null), DeferredAppService<T> Get<T>() at each use. A
// test's fake under T (ServiceLocatorTestScope) is what the class gets. Main thread only.

#include "Base/ServiceLocator.h"

#include "engine/DI/LifetimeScope.h"

namespace engine {

template <class T>
struct DependencyTraits<hv::DeferredAppService<T>> {
  using Arg = hv::DeferredAppService<T>;
  static hv::DeferredAppService<T> Get(LifetimeScope&) { return {}; }
};
template <class T>
struct DependencyTraits<hv::AppService<T>> {
  using Arg = T*;
  static T* Get(LifetimeScope&) { return hv::ServiceLocator::Get<T>(); }
};
template <class T>
struct DependencyTraits<hv::OptionalAppService<T>> {
  using Arg = T*;
  static T* Get(LifetimeScope&) { return hv::ServiceLocator::TryGet<T>(); }
};

}  // namespace engine
