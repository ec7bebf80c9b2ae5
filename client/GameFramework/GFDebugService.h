#pragma once
// GFDebugService: the game framework's pages of the debug menu in development builds:
// "GF Dialog (Registered)" opens any dialog of the dialog master on its own, to check
// its layout; "[GF] RemoteConfig" switches the primary remote-configuration source;
// "[GF] Ads" simulates advertisement failures and reads the tracking conversion value.
// In a release build it adds nothing.
//
//   co_await hv::ServiceLocator::Get<hv::GFDebugService>()->InitailzieAsync();  // end of the bootstrap
//
// The registered-dialogs page needs the app's address table (asset address → short
// name), which the app publishes in RuntimeModuleRegistry under AppDataAssemblyName,
// AddressTableTypeName and AddressTableFieldName: without the module the page has no
// entries; with the module but without the table there is no page.
//
// The pages are built once; a failure while building leaves the service building, so
// later calls do nothing. Main thread only.

#include "Base/ServiceLocator.h"
#include "Base/RuntimeModuleRegistry.h"
#include "GameFramework/GFATTService.h"
#include "GameFramework/GFAddressRegistryService.h"
#include "GameFramework/GFIAdsService.h"
#include "GameFramework/GFIRemoteDataSwitch.h"
#include "View/UI/DialogService.h"

#include "engine/Async/Task.h"

#include <memory>
#include <string>
#include <utility>

namespace hv {

class DebugMenuService;

class GFDebugService : public Service<GFDebugService> {
 public:
  // The debug menu comes deferred: a release build never makes it. So do the ads:
  // making them starts their work, which is the title phase's to start.
  using Dependencies = engine::Deps<AppService<DialogService>, AppService<RuntimeModuleRegistry>,
                                    AppService<GFIRemoteDataSwitch>, AppService<GFATTService>,
                                    AppService<GFAddressRegistryService>, AppService<GFAdsSwitches>,
                                    DeferredAppService<GFIAdsService>, DeferredAppService<DebugMenuService>>;
  GFDebugService(DialogService* dialogs, RuntimeModuleRegistry* modules, GFIRemoteDataSwitch* remoteData,
                 GFATTService* att, GFAddressRegistryService* addresses, GFAdsSwitches* adsSwitches,
                 DeferredAppService<GFIAdsService> ads, DeferredAppService<DebugMenuService> menu)
      : links_{dialogs, modules, remoteData, att, addresses, adsSwitches, ads, menu} {}

  static constexpr const char* AppDataAssemblyName = "App.Data";
  static constexpr const char* AddressTableTypeName = "App.Data.Constants.AAS";
  static constexpr const char* AddressTableFieldName = "AddressToName";
  static constexpr const char* RegisteredDialogMenuName = "GF Dialog (Registered)";
  static constexpr const char* RemoteConfigMenuName = "[GF] RemoteConfig";
  static constexpr const char* AdsMenuName = "[GF] Ads";
  // Seconds from a page-opened dialog's close to the destruction of its object.
  static constexpr int DestroyDelayMilliseconds = 300;

  // Builds the pages once, in a development build; a release build returns at once.
  engine::Task<void> InitailzieAsync();
  // Instantiates the template at `address` under the active scene's "UI/Canvas" (else
  // `menu`'s canvas, when there is a menu) and shows it outside the dialog stack; its
  // object goes 0.3 s after it closes. Fails when the template has no Dialog.
  engine::Task<void> ShowDialogByAddressAsync(std::string address, DebugMenuService* menu = nullptr) {
    return ShowDialogAsync(std::move(address), links_.addresses, menu);
  }

  bool IsInitializing() const { return state_->isInitializing; }
  bool IsInitialized() const { return state_->isInitialized; }

 private:
  // Shared with a build in flight, which may outlive a replaced service.
  struct State {
    bool isInitializing = false;
    bool isInitialized = false;
  };
  struct Links {
    DialogService* dialogs;
    RuntimeModuleRegistry* modules;
    GFIRemoteDataSwitch* remoteData;
    GFATTService* att;
    GFAddressRegistryService* addresses;
    GFAdsSwitches* adsSwitches;
    DeferredAppService<GFIAdsService> ads;
    DeferredAppService<DebugMenuService> menu;
  };
  static engine::Task<void> BuildPagesAsync(std::shared_ptr<State> state, Links links);
  // Fails when the dialog master cannot be loaded.
  static engine::Task<void> AddGFRegisteredDialogMenuAsync(Links links, DebugMenuService* menu);
  static void AddGFMenu(Links links, DebugMenuService* menu);
  static engine::Task<void> ShowDialogAsync(std::string address, GFAddressRegistryService* addresses,
                                            DebugMenuService* menu);
  // The menu closes once the dialog is showing; a failure stays with the entry.
  static engine::Task<void> OpenFromMenuAsync(std::string address, GFAddressRegistryService* addresses,
                                              DebugMenuService* menu);

  Links links_;
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace hv
