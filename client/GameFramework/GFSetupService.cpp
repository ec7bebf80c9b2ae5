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
  // Nothing of this service is read past the first wait.
  auto* audio = audio_;
  auto* scenes = scenes_;
  auto* dialogs = dialogs_;
  auto* localization = localization_;
  auto* atlases = atlases_;
  auto* addresses = addresses_;
  auto* remote = remote_;
  auto* debugPages = debugPages_;

  HVException::SetIsHandlerAutoDisposed(true);
  HVException::SetHandler(std::make_shared<DefaultHVExceptionHandler>());

  // Our tweens never recycle and drop a destroyed target silently; making the loop's
  // manager now is all the set-up they need.
  engine::TweenManager::Current();

  protobuf_->Initialize(std::make_shared<DefaultProtobufLoader>());

  auto audioReady = audio->InitializeAsync(std::make_shared<DefaultAudioLoader>(), {});
  co_await audioReady;
  auto preloaded = audio->PreloadAllAudiosAsync({});
  co_await preloaded;

  // Both services exist before anything loads a scene or a dialog.
  scenes->Initialize();
  dialogs->Initialize();

  auto localized = localization->InitializeAsync();
  co_await localized;

  auto atlasesReady = atlases->InitializeAsync();
  co_await atlasesReady;
  // After the atlas service: initialising it replaces its loader and any override with it.
  addresses->Initialize();

  remote->Initialize();
  remote->Fetch();

  auto pages = debugPages->InitailzieAsync();
  co_await pages;
}

engine::Task<bool> GFSetupService::SetupAppTitleAsync(bool useGFHVExceptionHandler, bool showTermDialog) {
  auto* dialogs = gfDialogs_;
  auto* consent = consent_;
  auto* att = att_;
  auto* appUpdate = appUpdate_;
  auto analytics = analytics_;
  auto ads = ads_;

  // Replaces (and so disposes) the default handler of the bootstrap phase.
  GFHVExceptionHandler::InstallIfWanted(useGFHVExceptionHandler);

  auto atlases = atlases_->PreloadAtlasesAsync();
  co_await atlases;

  auto confirmed = dialogs->ShowGDPRDialogIfNeededAsync();
  co_await confirmed;

  auto consented = consent->HasConsentedAsync();
  if (co_await consented) {
    // Its failure reaches the global handler as an unobserved one; the phase goes on.
    att->InitializeForATTAuthorizationAsync().Forget();
  }

  if (showTermDialog) {
    auto terms = dialogs->ShowTermOfUseDialogIfNeededAsync();
    co_await terms;
  }

  // Made at this step, not with this service: making either starts its work.
  analytics->Initialize();
  ads->Initialize();

  auto updates = appUpdate->InitializeAppUpdateAsync();
  co_await updates;
  co_return true;
}

}  // namespace hv
