#pragma once
// ServiceLocatorTestScope: one test's service registry. It starts empty, runs the
// composition roots' binding functions the test names (the same ones the app runs), and
// on exit shuts every service down and drops every binding and broker channel, so the
// next test starts from a fresh locator. Declare it after the test's frame loop, so that
// services are disposed while the loop still exists. Test support only (header only).
//
//   engine::testing::TestLoop loop;
//   hv::testing::ServiceLocatorTestScope services{hv::BindAVServices};
//   hv::ServiceLocator::Add<hv::ISoundEffectService>(new hv::SoundEffectServiceFake());

#include "Base/ServiceLocator.h"

#include "engine/Reactive/Broker.h"

#include <initializer_list>

namespace hv::testing {

class ServiceLocatorTestScope {
 public:
  using Binder = void (*)();
  ServiceLocatorTestScope(std::initializer_list<Binder> binders = {}) {
    Clean();
    for (Binder bind : binders) bind();
  }
  ~ServiceLocatorTestScope() { Clean(); }
  ServiceLocatorTestScope(const ServiceLocatorTestScope&) = delete;
  ServiceLocatorTestScope& operator=(const ServiceLocatorTestScope&) = delete;

 private:
  static void Clean() {
    ServiceLocator::Shutdown();
    engine::Broker::Clear();
  }
};

}  // namespace hv::testing
