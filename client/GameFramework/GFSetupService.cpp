#include "GameFramework/GFSetupService.h"

#include "AV/AudioService.h"
#include "AV/DefaultAudioLoader.h"
#include "Base/Exceptions/DefaultHVExceptionHandler.h"
#include "Base/HVException.h"
#include "Base/ProtobufService.h"
#include "GameFramework/GFATTService.h"
#include "GameFramework/GFAddressRegistryService.h"
#include "GameFramework/GFAdsService.h"
#include "GameFramework/GFAnalyticsService.h"
#include "GameFramework/GFAppUpdateService.h"
#include "GameFramework/GFDebugService.h"
#include "GameFramework/GFDialogService.h"
#include "GameFramework/GFHVExceptionHandler.h"
#include "GameFramework/GFIConsentServices.h"
#include "GameFramework/GFRemoteConfigService.h"
#include "GameFramework/GFSpriteAtlasService.h"
#include "Localize/LocalizationService.h"
#include "View/Scenes/SceneService.h"
#include "View/UI/DialogService.h"

#include "engine/Core/Debug.h"
#include "engine/Tween/TweenManager.h"

namespace hv {

engine::Task<void> GFSetupService::SetupAppBootstrapAsync() {
  HVException::SetIsHandlerAutoDisposed(true);
  HVException::SetHandler(std::make_shared<DefaultHVExceptionHandler>());

  // Our tweens never recycle and drop a destroyed target silently; making the loop's
  // manager now is all the set-up they need.
  engine::TweenManager::Current();

  ServiceLocator::Get<ProtobufService>()->Initialize(std::make_shared<DefaultProtobufLoader>());

  auto* audio = ServiceLocator::Get<AudioService>();
  auto audioReady = audio->InitializeAsync(std::make_shared<DefaultAudioLoader>(), {});
  co_await audioReady;
  auto preloaded = audio->PreloadAllAudiosAsync({});
  co_await preloaded;

  // Both services exist before anything loads a scene or a dialog.
  ServiceLocator::Get<SceneService>()->Initialize();
  ServiceLocator::Get<DialogService>()->Initialize();

  auto localized = ServiceLocator::Get<LocalizationService>()->InitializeAsync();
  co_await localized;

  auto atlases = ServiceLocator::Get<GFSpriteAtlasService>()->InitializeAsync();
  co_await atlases;
  // After the atlas service: initialising it replaces its loader and any override with it.
  ServiceLocator::Get<GFAddressRegistryService>()->Initialize();

  auto* remote = ServiceLocator::Get<GFRemoteConfigService>();
  remote->Initialize();
  remote->Fetch();

  auto debugPages = ServiceLocator::Get<GFDebugService>()->InitailzieAsync();
  co_await debugPages;
}

engine::Task<bool> GFSetupService::SetupAppTitleAsync(bool useGFHVExceptionHandler, bool showTermDialog) {
  // Replaces (and so disposes) the default handler of the bootstrap phase.
  GFHVExceptionHandler::InstallIfWanted(useGFHVExceptionHandler);

  auto atlases = ServiceLocator::Get<GFSpriteAtlasService>()->PreloadAtlasesAsync();
  co_await atlases;

  auto* dialogs = ServiceLocator::Get<GFDialogService>();
  auto consent = dialogs->ShowGDPRDialogIfNeededAsync();
  co_await consent;

  auto consented = ServiceLocator::Get<GFIConsentServices>()->HasConsentedAsync();
  if (co_await consented) {
    // Its failure reaches the global handler as an unobserved one; the phase goes on.
    ServiceLocator::Get<GFATTService>()->InitializeForATTAuthorizationAsync().Forget();
  }

  if (showTermDialog) {
    auto terms = dialogs->ShowTermOfUseDialogIfNeededAsync();
    co_await terms;
  }

  ServiceLocator::Get<GFAnalyticsService>()->Initialize();
  ServiceLocator::Get<GFAdsService>()->Initialize();

  auto updates = ServiceLocator::Get<GFAppUpdateService>()->InitializeAppUpdateAsync();
  co_await updates;
  co_return true;
}

}  // namespace hv
