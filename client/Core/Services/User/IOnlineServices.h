#pragma once
// IOnlineServices: the engine maker's online services as the start-up calls them:
// initialisation and the anonymous sign-in. Not built yet: the app shell binds a
// stand-in (BindShellStandIns) until the feature lands and binds its own.
//
//   auto setup = hv::ServiceLocator::Get<hv::IOnlineServices>()->SetupAsync();
//   co_await setup;
//
// Main thread only.

#include "Base/ServiceLocator.h"

#include "engine/Async/Task.h"

namespace hv {

class IOnlineServices : public virtual IServiceBase {
 public:
  virtual engine::Task<void> InitializeAsync() = 0;
  // Initialises, hooks the sign-in events and signs in anonymously.
  virtual engine::Task<void> SetupAsync() = 0;
  // Signs out and forgets the stored credentials.
  virtual void Reset() = 0;
};

}  // namespace hv
