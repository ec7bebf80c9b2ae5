#pragma once
// GFSetupService: the framework's start-up sequencer, two awaitable phases that call the
// framework's and the neighbouring services in a fixed order. It holds no state.
//
//   auto* setup = hv::ServiceLocator::Get<hv::GFSetupService>();
//   co_await setup->SetupAppBootstrapAsync();                   // bootstrap scene
//   bool done = co_await setup->SetupAppTitleAsync(false, false); // setup scene
//
// A failing awaited step ends its phase with that failure: later steps do not run and
// nothing is undone. Neither phase guards against a second call. Main thread only.

#include "Base/ServiceLocator.h"

#include "engine/Async/Task.h"

namespace hv {

class GFSetupService : public Service<GFSetupService> {
 public:
  // Exception handler, tweens, protobuf loader, audio, scenes and dialogs,
  // localisation, atlases, address registry, remote configuration (fetch not
  // awaited) and the framework's debug pages.
  engine::Task<void> SetupAppBootstrapAsync();
  // Framework exception handler where wanted, shared atlases, consent, tracking
  // authorisation (not awaited), terms of use when asked, analytics, ads and the
  // app-update check; true once every step completed. Never completes while an app
  // update is required in a release build.
  engine::Task<bool> SetupAppTitleAsync(bool useGFHVExceptionHandler, bool showTermDialog);
};

}  // namespace hv

