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

#include "AV/AudioService.h"
#include "Base/ProtobufService.h"
#include "Base/ServiceLocator.h"
#include "GameFramework/GFATTService.h"
#include "GameFramework/GFAddressRegistryService.h"
#include "GameFramework/GFAppUpdateService.h"
#include "GameFramework/GFDebugService.h"
#include "GameFramework/GFDialogService.h"
#include "GameFramework/GFIConsentServices.h"
#include "GameFramework/GFRemoteConfigService.h"
#include "GameFramework/GFSpriteAtlasService.h"
#include "Localize/LocalizationService.h"
#include "View/Scenes/SceneService.h"
#include "View/UI/DialogService.h"

#include "engine/Async/Task.h"

namespace hv {

class GFAdsService;
class GFAnalyticsService;

class GFSetupService : public Service<GFSetupService> {
 public:
  // Analytics and ads come deferred: making either starts its work (the consent wait,
  // the interstitial interval), so they are made at their step of the title phase.
  using Dependencies =
      engine::Deps<AppService<ProtobufService>, AppService<AudioService>, AppService<SceneService>,
                   AppService<DialogService>, AppService<LocalizationService>, AppService<GFSpriteAtlasService>,
                   AppService<GFAddressRegistryService>, AppService<GFRemoteConfigService>, AppService<GFDebugService>,
                   AppService<GFDialogService>, AppService<GFIConsentServices>, AppService<GFATTService>,
                   AppService<GFAppUpdateService>, DeferredAppService<GFAnalyticsService>,
                   DeferredAppService<GFAdsService>>;
  GFSetupService(ProtobufService* protobuf, AudioService* audio, SceneService* scenes, DialogService* dialogs,
                 LocalizationService* localization, GFSpriteAtlasService* atlases, GFAddressRegistryService* addresses,
                 GFRemoteConfigService* remote, GFDebugService* debugPages, GFDialogService* gfDialogs,
                 GFIConsentServices* consent, GFATTService* att, GFAppUpdateService* appUpdate,
                 DeferredAppService<GFAnalyticsService> analytics, DeferredAppService<GFAdsService> ads)
      : protobuf_(protobuf),
        audio_(audio),
        scenes_(scenes),
        dialogs_(dialogs),
        localization_(localization),
        atlases_(atlases),
        addresses_(addresses),
        remote_(remote),
        debugPages_(debugPages),
        gfDialogs_(gfDialogs),
        consent_(consent),
        att_(att),
        appUpdate_(appUpdate),
        analytics_(analytics),
        ads_(ads) {}

  // Exception handler, tweens, protobuf loader, audio, scenes and dialogs,
  // localisation, atlases, address registry, remote configuration (fetch not
  // awaited) and the framework's debug pages.
  engine::Task<void> SetupAppBootstrapAsync();
  // Framework exception handler where wanted, shared atlases, consent, tracking
  // authorisation (not awaited), terms of use when asked, analytics, ads and the
  // app-update check; true once every step completed. Never completes while an app
  // update is required in a release build.
  engine::Task<bool> SetupAppTitleAsync(bool useGFHVExceptionHandler, bool showTermDialog);

 private:
  ProtobufService* protobuf_;
  AudioService* audio_;
  SceneService* scenes_;
  DialogService* dialogs_;
  LocalizationService* localization_;
  GFSpriteAtlasService* atlases_;
  GFAddressRegistryService* addresses_;
  GFRemoteConfigService* remote_;
  GFDebugService* debugPages_;
  GFDialogService* gfDialogs_;
  GFIConsentServices* consent_;
  GFATTService* att_;
  GFAppUpdateService* appUpdate_;
  DeferredAppService<GFAnalyticsService> analytics_;
  DeferredAppService<GFAdsService> ads_;
};

}  // namespace hv

