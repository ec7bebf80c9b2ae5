/*
 * Builds the development pages of the debug menu and opens dialogs from them. The build first
 * turns the dialog master and the app's address table into one entry per dialog, then adds the
 * switches for remote configuration and ads. Pressing a dialog entry instantiates its template,
 * wires its icon and its destruction, shows it and finally closes the menu. Work that spans frames
 * holds scene objects through engine::Ref and checks them again after waiting.
 */
#include "GameFramework/GFDebugService.h"

#include "GameFramework/GFATTService.h"
#include "GameFramework/GFAddressRegistryService.h"
#include "GameFramework/GFAppIconTextureLoader.h"
#include "GameFramework/GFIAdsService.h"
#include "GameFramework/GFIRemoteDataSwitch.h"

#include "View/UI/DefaultDialogLoader.h"
#include "View/UI/Dialog.h"
#include "View/UI/DialogService.h"
#include "View/UI/IAssetsLoader.h"

#include "Base/DebugMenu/DebugMenuService.h"
#include "Base/RuntimeModuleRegistry.h"

#include "engine/Assets/AssetRegistry.h"
#include "engine/Async/Waits.h"
#include "engine/Core/Debug.h"
#include "engine/Core/Exception.h"
#include "engine/Scene/SceneManager.h"
#include "engine/Scene/SceneObject.h"

#include <fmt/format.h>

#include <memory>
#include <utility>
#include <vector>

namespace hv {

namespace {

// The active scene's "UI" root and its "Canvas" child, else the debug menu's canvas.
engine::SceneObject* DialogParent(DebugMenuService* menu) {
  if (engine::Scene* scene = engine::SceneManager::Instance().GetActiveScene()) {
    for (auto* root : scene->GetRootGameObjects()) {
      if (root->name() != "UI") continue;
      if (auto* canvas = root->transform().Find("Canvas")) return canvas->owner();
      // The first root named "UI" settles the search: without a "Canvas" child, the menu's canvas
      // is used and later roots are not tried.
      break;
    }
  }
  auto* canvas = menu ? menu->DebugMenuCanvas() : nullptr;
  return canvas ? canvas->owner() : nullptr;
}

engine::Task<void> DestroyAfterClosedAsync(engine::Ref<engine::SceneObject> object, engine::CancellationToken ct) {
  auto wait = engine::Delay(GFDebugService::DestroyDelayMilliseconds, ct);
  co_await wait;
  auto* o = object.Get();
  // The object may have gone during the delay, hence the second look. One that the registry does
  // not take back as its instance is destroyed directly.
  if (o && !engine::AssetRegistry::Instance().ReleaseInstance(o)) engine::Destroy(o);
}

void SetAdsFlag(bool& flag, bool on, GFIAdsService* ads) {
  // The banner follows the switch flipped last, not both flags together: turning two switches on
  // and then one off gives hide, hide, show, with the other flag still set.
  flag = on;
  if (on) {
    ads->HideBannerAd();
  } else {
    ads->ShowBannerAd();
  }
}

}  // namespace

engine::Task<void> GFDebugService::OpenFromMenuAsync(std::string address, GFAddressRegistryService* addresses,
                                                     DebugMenuService* menu) {
  // Opening takes several frames and menu is a bare pointer, so the Ref is taken before the first
  // wait and tells afterwards whether the menu still exists.
  engine::Ref<DebugMenuService> liveMenu(menu);
  auto showing = GFDebugService::ShowDialogAsync(std::move(address), addresses, menu);
  co_await showing;
  if (auto* open = liveMenu.Get()) open->CloseDebugMenu();
}

// The static coroutine gets its own copies of the state pointer and the links, so a build that is
// waiting reads nothing from this service.
engine::Task<void> GFDebugService::InitailzieAsync() { return BuildPagesAsync(state_, links_); }

engine::Task<void> GFDebugService::BuildPagesAsync(std::shared_ptr<State> state, Links links) {
  if (state->isInitialized || state->isInitializing || !engine::Debug::isDebugBuild()) co_return;
  state->isInitializing = true;
  // Made here, in a development build only; the pages it holds hold it in turn.
  auto* menu = links.menu.Get();
  // An error here leaves the function before AddGFMenu and before the flags below change, while a
  // missing address table merely returns and the other pages still follow.
  auto registered = AddGFRegisteredDialogMenuAsync(links, menu);
  co_await registered;
  AddGFMenu(links, menu);
  state->isInitializing = false;
  state->isInitialized = true;
}

engine::Task<void> GFDebugService::AddGFRegisteredDialogMenuAsync(Links links, DebugMenuService* menu) {
  // The dialog service's own loader is preferred because it carries the master address in use; a
  // loader of another type is replaced by a default one for this read.
  auto loader = std::dynamic_pointer_cast<DefaultDialogLoader>(links.dialogs->DialogLoader());
  if (!loader) loader = std::make_shared<DefaultDialogLoader>();
  auto loading = loader->LoadDialogMasterAsync({});
  std::shared_ptr<DefaultDialogMaster> master = co_await loading;

  // Stands in when the app module is absent: no name matches, so the page is added with no
  // entries.
  RuntimeModuleRegistry::StringTable empty;
  const RuntimeModuleRegistry::StringTable* table = &empty;
  const auto* modules = links.modules;
  if (modules->HasModule(AppDataAssemblyName)) {
    table = modules->FindTable(AppDataAssemblyName, AddressTableTypeName, AddressTableFieldName);
    if (!table) {
      engine::Debug::LogWarning("The app's address table {}.{} was not found; no registered-dialogs page.",
                                AddressTableTypeName, AddressTableFieldName);
      co_return;
    }
  }

  std::vector<DebugMenu::ItemPtr> items;
  for (const auto& reference : master->dialogs) {
    const std::string& key = reference.DialogName();
    // The first row with the name decides, and the break applies even when its address is empty.
    // With rows A → "X" and B → "X", the entry opens A; with "" → "X" first, X gets no entry.
    for (const auto& [address, name] : *table) {
      if (name != key) continue;
      if (!address.empty()) {
        // The entry keeps its own copy of the address, since it is pressed long after this loop
        // has ended.
        items.push_back(std::make_shared<DebugMenu::Item>(
            key, [address, addresses = links.addresses, menu] { OpenFromMenuAsync(address, addresses, menu).Forget(); },
            false));
      }
      break;
    }
  }
  menu->AddDebugMenu(DebugMenu(RegisteredDialogMenuName, std::move(items)));
}

void GFDebugService::AddGFMenu(Links links, DebugMenuService* menu) {
  using Toggle = DebugMenu::ToggleItem;
  menu->AddDebugMenu(DebugMenu(
      RemoteConfigMenuName,
      {std::make_shared<Toggle>("Use Remote Data", DebugConfigData("use_remote_data", true, true),
                                [remoteData = links.remoteData](Toggle& t) { remoteData->SetUseRemoteData(t.IsOn()); })}));
  menu->AddDebugMenu(DebugMenu(
      AdsMenuName,
      {std::make_shared<Toggle>("Never Ready Ads", DebugConfigData("never_ready_ads", false, true),
                                [links](Toggle& t) {
                                  // The ads service is fetched when the switch is flipped, not
                                  // when the page is built, so adding the page does not make it.
                                  SetAdsFlag(links.adsSwitches->neverReadyAds, t.IsOn(), links.ads.Get());
                                }),
       std::make_shared<Toggle>("Fail Show Ads", DebugConfigData("fail_show_ads", false, true),
                                [links](Toggle& t) {
                                  SetAdsFlag(links.adsSwitches->failShowAds, t.IsOn(), links.ads.Get());
                                }),
       std::make_shared<DebugMenu::Item>(
           "Increment Conversion value", [att = links.att] { att->IncrementConversionValue(); }, false),
       std::make_shared<DebugMenu::Item>(
           "Check Conversion value",
           [att = links.att, menu] {
             menu->ShowDebugMessage(fmt::format("Conversion Value: {0}", att->GetConversionValue()));
           },
           false)}));
}

engine::Task<void> GFDebugService::ShowDialogAsync(std::string address, GFAddressRegistryService* addresses,
                                                   DebugMenuService* menu) {
  engine::Ref<engine::SceneObject> parent(DialogParent(menu));
  auto instantiating = engine::AssetRegistry::Instance().InstantiateAsync(address, parent.Get());
  engine::SceneObject* object = co_await instantiating;
  auto* dialog = object ? object->GetComponent<Dialog>() : nullptr;
  if (!dialog) {
    // Give the instance back before throwing, or it would stay in the scene with no owner; a null
    // object leaves nothing to release.
    if (object) engine::AssetRegistry::Instance().ReleaseInstance(object);
    throw engine::InvalidOperationException("The asset at \"" + address + "\" has no Dialog.");
  }

  // Dialogs that do not take an app icon keep the AssetsLoader their template gave them.
  if (auto* applier = dynamic_cast<IAppIconTextureApplier*>(dialog)) {
    auto icon = std::make_shared<GFAppIconTextureLoader>();
    icon->SetIconTextureAddress(addresses->AppIconTextureAddress());
    dialog->AssetsLoader = icon;
    dialog->OnAssetsLoadedAsObservable()
        .Subscribe([self = engine::Ref<Dialog>(dialog), applier, icon](engine::Unit) {
          // applier is the same dialog seen through another base, so the check on self covers both
          // pointers.
          if (self) applier->ApplyTexture(icon->IconTexture());
        })
        .AddTo(dialog);
  }
  // Outside the dialog stack, so the dialog service does not destroy it: this does.
  dialog->AutoDestroyOnClosed = false;
  dialog->OnClosedAsObservable()
      .Subscribe([self = engine::Ref<Dialog>(dialog)](Dialog*) {
        if (!self) return;
        DestroyAfterClosedAsync(engine::Ref<engine::SceneObject>(self->owner()), self->DestroyToken()).Forget();
      })
      .AddTo(dialog);
  // Show comes last, so the loader and both subscriptions are in place before loading or closing
  // can raise an event.
  dialog->Show();
}

}  // namespace hv
