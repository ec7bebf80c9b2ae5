#pragma once
// GFAppUpdateService: runs the app-update check at the right moments — never while a
// transition scene is loaded, again whenever a new minimum version arrives — and lets
// scene transitions wait while a check is pending or an update is required.
//
//   co_await hv::ServiceLocator::Get<hv::GFAppUpdateService>()->InitializeAppUpdateAsync();  // title phase
//   co_await hv::ServiceLocator::Get<hv::GFAppUpdateService>()->WaitIfAppUpdateRequiredAsync();  // transitions
//
// Development builds never check. A check ignores a transition that is itself held
// in its start step waiting for the check, so the two never wait for each other.
// Main thread only.

#include "Base/ServiceLocator.h"
#include "GameFramework/GFDialogService.h"
#include "GameFramework/GFIRemoteConfigService.h"

#include "engine/Async/CancellationToken.h"
#include "engine/Async/Task.h"
#include "engine/Reactive/Disposable.h"

#include <memory>
#include <optional>

namespace hv {

class GFAppUpdateService : public Service<GFAppUpdateService> {
 public:
  using Dependencies = engine::Deps<AppService<GFIRemoteConfigService>, AppService<GFDialogService>>;
  GFAppUpdateService(GFIRemoteConfigService* remote, GFDialogService* dialogs) : remote_(remote), dialogs_(dialogs) {}
  ~GFAppUpdateService() override;

  // The first check, then one for each later minimum version. Called once.
  engine::Task<void> InitializeAppUpdateAsync();
  // Completes when no check was started or the latest one has ended.
  engine::Task<void> WaitIfAppUpdateRequiredAsync();
  // One check; a required update keeps it pending for ever.
  engine::Task<void> ShowAppUpdateDialogIfNeededAsync();

 private:
  // A loaded transition scene whose transition is under way.
  static bool IsTransitionSceneLoaded();

  // The latest check's; a waiter on a replaced one waits for that older check.
  GFIRemoteConfigService* remote_;
  GFDialogService* dialogs_;
  std::optional<engine::TaskCompletionSource<void>> utcs;
  engine::Disposable minVersionSubscription_;
  engine::CancellationTokenSource lifetime_;
};

}  // namespace hv
