#include "GameFramework/GFAppUpdateService.h"

#include "GameFramework/GFDialogService.h"
#include "GameFramework/GFIRemoteConfigService.h"

#include "GameFramework/GFSceneTransition.h"

#include "View/Scenes/ISceneTransition.h"

#include "engine/Async/Waits.h"
#include "engine/Core/Debug.h"
#include "engine/Scene/SceneManager.h"
#include "engine/Scene/SceneObject.h"

namespace hv {

GFAppUpdateService::~GFAppUpdateService() {
  minVersionSubscription_.Dispose();
  lifetime_.Cancel();
}

engine::Task<void> GFAppUpdateService::InitializeAppUpdateAsync() {
  if (engine::Debug::isDebugBuild()) co_return;
  auto first = ShowAppUpdateDialogIfNeededAsync();
  co_await first;
  // The check reads the current value itself; a failed one fails alone.
  // A second call replaces the subscription rather than adding one beside it.
  minVersionSubscription_.Dispose();
  minVersionSubscription_ = remote_->OnAppMinVersionChangedAsObservable().Subscribe(
      [this](const std::string&) { ShowAppUpdateDialogIfNeededAsync().Forget(); });
}

engine::Task<void> GFAppUpdateService::WaitIfAppUpdateRequiredAsync() {
  if (!utcs) co_return;
  // Many transitions may wait on the one check.
  auto pending = utcs->GetTask().Share();
  co_await pending;
}

engine::Task<void> GFAppUpdateService::ShowAppUpdateDialogIfNeededAsync() {
  utcs.emplace();
  // This check's own source: a newer check replaces the field meanwhile.
  auto source = *utcs;
  try {
    const engine::CancellationToken token = lifetime_.Token();
    auto transitionsGone = engine::WaitWhile([] { return IsTransitionSceneLoaded(); }, token);
    co_await transitionsGone;
    const std::string minVersion = remote_->GetAppMinVersion();
    auto showing = dialogs_->ShowAppUpdateDialogIfNeededAsync(minVersion);
    co_await showing;
  } catch (...) {
    source.TrySetResult();
    throw;
  }
  source.TrySetResult();
}

bool GFAppUpdateService::IsTransitionSceneLoaded() {
  for (auto* scene : engine::SceneManager::Instance().LoadedScenes()) {
    for (auto* root : scene->GetRootGameObjects()) {
      for (auto* transition : root->GetComponents<ISceneTransition>()) {
        // A transition held in its start step until this check ends is not under way;
        // waiting for it would leave both waiting for each other.
        auto* framework = dynamic_cast<GFSceneTransition*>(transition);
        if (!framework || !framework->IsWaitingForAppUpdate()) return true;
      }
    }
  }
  return false;
}

}  // namespace hv
