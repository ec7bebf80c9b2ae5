#pragma once
// GFAnalyticsService: the framework's analytics start. No analytics back end ships
// with this client; starting records the play-time origin and logs the remote A/B-test
// id as it arrives, which is all the app reads of it.
//
//   hv::ServiceLocator::Get<hv::GFAnalyticsService>()->Initialize();
//
// Main thread only.

#include "Base/ServiceLocator.h"

#include "engine/Reactive/Disposable.h"

namespace hv {

class GFAnalyticsService : public Service<GFAnalyticsService>, public IDisposable {
 public:
  // Immediate; a second call does nothing.
  void Initialize();
  bool IsInitialized() const { return initialized_; }
  // Real seconds since Initialize; 0 before it.
  double PlaySeconds() const;
  void Dispose() override { abTestSubscription_.Dispose(); }

 private:
  bool initialized_ = false;
  double startedAt_ = 0;
  engine::Disposable abTestSubscription_;
};

}  // namespace hv
