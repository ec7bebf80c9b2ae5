#include "App/ClientShell.h"
#include "App/Data/AssetAddresses.h"

#include "Localize/View/RegionFlagAtlas.h"
#include "GameFramework/Membership/MembershipSettings.h"
#include "GameFramework/Presets/Dialog/UserSettingsDialog.h"
#include "Privacy/PrivacyConsentServices.h"
#include "Ads/MediationAdsService.h"
#include "Analytics/AnalyticsBackends.h"
#include "Core/Services/Ads/FrameworkRewardedVideoAds.h"
#include "Core/Services/Settings/FooterActions.h"

#include "App/Startup/StartupSteps.h"

#include "AV/AVServiceBindings.h"
#include "App/BuiltInDialogs.h"
#include "Core/Games/Templates/CustomGameTemplates.h"
#include "App/Debug/WorldDebugService.h"
#include "App/Scenes/Area/AreaScene.h"
#include "App/Scenes/Bootstrap/BootstrapScenePresenter.h"
#include "App/Scenes/FadeTransition.h"
#include "App/Scenes/Naming/NamingPresenter.h"
#include "App/Scenes/SequentialSceneService.h"
#include "App/Scenes/Setup/SetupPresenter.h"
#include "App/Scenes/SignUp/SignUpPresenter.h"
#include "App/Scenes/Title/TitleScenePresenter.h"
#include "App/Shell/ShellUtilities.h"
#include "App/Startup/ShellNeighbours.h"
#include "Base/ServiceLocator.h"
#include "Core/Shops/ShopBindings.h"
#include "Core/Records/Server/Domain.h"
#include "Core/Records/MasterAssets/MasterDataAssetLoaders.h"
#include "Core/World/ModelImport/WorldShaders.h"
#include "Core/Services/InputSettings/InputSettingsRepository.h"
#include "Core/QuarryKnights/Widgets/PriceText.h"
#include "GameFramework/GFAddressRegistryService.h"
#include "GameFramework/GameFrameworkServiceBindings.h"
#include "Localize/LocalizeServiceBindings.h"
#include "Localize/LocalizeSettings.h"
#include "View/Scenes/SceneService.h"
#include "View/UI/ButtonArt.h"
#include "View/UI/DefaultDialogLoader.h"
#include "View/UI/DialogService.h"
#include "View/ViewServiceBindings.h"

#include "engine/App/Application.h"
#include "engine/Assets/AssetRegistry.h"
#include "engine/Audio/AudioAssets.h"
#include "engine/Core/Debug.h"
#include "engine/Scene/SceneManager.h"
#include "engine/UI/Sprite.h"

#include <optional>
#include <string_view>
#include <utility>

namespace hv {

namespace {
// Taps through the start-up screens, once per visit of each; lives as a service so
// that a fresh locator starts without it.
class AutoTapService : public BehaviourService<AutoTapService> {
 public:
  void Begin(std::string userName) {
    state_ = State{std::move(userName)};
    running_ = true;
  }
  void End() {
    state_ = State{};
    running_ = false;
  }
  void OnUpdate() override;

 private:
  struct State {
    std::string userName;
    // The screens already played, so that each visit is played once.
    engine::Ref<TitleScenePresenter> title;
    engine::Ref<SignUpPresenter> signUp;
    engine::Ref<NamingPresenter> naming;
  };
  bool running_ = false;
  State state_;
  unsigned frames_ = 0;
};
static_assert(Constants::AAS::Addresses::HVCoreViewSpritesAutoRegisteredUIHudFrameButtonPng == button_art::kButtonFrame);
static_assert(Constants::AAS::Addresses::HVCoreViewSpritesAutoRegisteredUIHudIconMarkerPng == button_art::kMarker);
static_assert(Constants::AAS::Addresses::HVCoreViewSpritesAutoRegisteredUIHudIconMarkerChosenPng ==
              button_art::kMarkerChosen);

// The icons of the dialogs' close and back buttons and of the customise window's item
// tools, by the object's name.
std::string_view DialogIcon(const std::string& name) {
  namespace A = Constants::AAS::Addresses;
  static constexpr std::pair<std::string_view, std::string_view> kIcons[] = {
      {"CloseButton", A::HVCoreViewSpritesAutoRegisteredUIHudIconClosePng},
      {"BackButton", A::HVCoreViewSpritesAutoRegisteredUIHudIconBackPng},
      {"ResetButton", A::HVCoreViewSpritesAutoRegisteredUIHudIconResetPng},
      {"BoneToggle", A::HVCoreViewSpritesAutoRegisteredUIHudIconToolBonePng},
      {"PositionToggle", A::HVCoreViewSpritesAutoRegisteredUIHudIconToolMovePng},
      {"RotationToggle", A::HVCoreViewSpritesAutoRegisteredUIHudIconToolRotatePng},
      {"ScaleToggle", A::HVCoreViewSpritesAutoRegisteredUIHudIconToolScalePng},
  };
  for (const auto& [object, icon] : kIcons) {
    if (object == name) return icon;
  }
  return {};
}

// Those buttons and tools: the UI art's frame and icon; the dialogs' text buttons the
// same frame.
void DecorateDialogButtons(engine::SceneObject& dialog) {
  namespace A = Constants::AAS::Addresses;
  for (auto* toggle : dialog.GetComponentsInChildren<engine::Toggle>(true)) {
    const std::string_view icon = DialogIcon(toggle->object().name());
    if (!icon.empty()) button_art::Decorate(toggle, icon, A::HVCoreViewSpritesAutoRegisteredUIHudFrameButtonPng);
  }
  for (auto* button : dialog.GetComponentsInChildren<engine::Button>(true)) {
    const std::string_view icon = DialogIcon(button->object().name());
    if (icon.empty()) {
      button_art::FrameCaptioned(button, A::HVCoreViewSpritesAutoRegisteredUIHudFrameButtonPng);
      continue;
    }
    // The icon says it alone: a caption under it (a "Close" or a letter x) would stand over it.
    for (auto* label : button->object().GetComponentsInChildren<engine::Label>(true)) {
      if (&label->object() != &button->object()) label->object().SetActive(false);
    }
    button_art::Decorate(button, icon, A::HVCoreViewSpritesAutoRegisteredUIHudFrameButtonPng);
  }
}

}  // namespace

void ClientShell::BindServices() {
  BindAVServices();
  BindViewServices();
  if (auto* loader = ServiceLocator::Get<DialogService>()->DialogLoaderAsDefault()) {
    loader->SetDecorator(DecorateDialogButtons);
  }
  BindLocalizeServices();
  BindGameFrameworkServices();
  ServiceLocator::Get<UserSettingsDialogSettings>()->SetEntries(UserSettingsDialogSettings::AppEntries());
  BindPrivacyServices();
  BindAnalyticsServices();
  BindAdsServices();
  ServiceLocator::Bind<GFIFooterActions, FooterActions>();
  BindShopServices();
  BindShellUtilities();
  BindShellStandIns();
  // After the core bindings: rewarded videos come from the framework's layer.
  ServiceLocator::Bind<IRewardedVideoAds, FrameworkRewardedVideoAds>();
  ServiceLocator::Bind<IAreaSceneLoads, SequentialSceneService>();
  ServiceLocator::Bind<IDebugMenuClicks, world::DebugService>();
  ServiceLocator::Bind<ICacheDebugMenuClicks, world::DebugService>();
  // The desktop build: keyboard and mouse move the character and turn the camera.
  ServiceLocator::Get<InputSettingsRepository>()->SetInputHandlerType(InputHandlerType::PCHybrid);
}

void ClientShell::RegisterScenes() {
  BootstrapScenePresenter::RegisterScene();
  SetupPresenter::RegisterScene();
  TitleScenePresenter::RegisterScene();
  SignUpPresenter::RegisterScene();
  NamingPresenter::RegisterScene();
  AreaScene::RegisterScenes();
  FadeTransition::RegisterScene();
  RegisterWorldShaders();
  auto& assets = engine::AssetRegistry::Instance();
  engine::AudioAssets::RegisterLoaders(assets);
  RegisterMasterDataAssetLoaders(assets);
  RegisterBuiltInDialogs(assets);
  RegisterCustomGameTemplates(assets);
  // The region atlas is the system's flag pictures.
  if (!assets.HasKey(GFAddressRegistryService::LocaleAtlasAddress)) {
    assets.RegisterAsset(GFAddressRegistryService::LocaleAtlasAddress,
                         RegionFlagAtlas::Build(GFAddressRegistryService::LocaleAtlasAddress,
                                                LocaleSettings::App().SupportedLocales));
  }
  // The dialog atlas does not ship with this build: an empty one lets the framework's
  // title phase preload it. The fortress game's price and prize icons come from the
  // content's "QKCommon" folder, which the atlas loader prefers; the empty one keeps
  // them blank instead of failing where the content has none.
  for (const char* address : {GFAddressRegistryService::DialogAtlasAddress, PriceText::AtlasTag}) {
    if (!assets.HasKey(address)) assets.RegisterAsset(address, std::make_shared<engine::SpriteAtlas>(address));
  }
}

void ClientShell::UseDevelopServer(const std::string& baseUrl) {
  std::string base = baseUrl;
  while (!base.empty() && base.back() == '/') base.pop_back();
  auto* developServer = ServiceLocator::Get<DevelopServerSetting>();
  developServer->SetServer(base);
  developServer->forEveryEnvironment = true;
  // The development server serves the language files and catalogs with its content.
  LocalizeSettings::SetLanguageStoreUrl(base + "/content/");
  // The legal pages and the support address of the development deployment.
  auto* membership = ServiceLocator::Get<MembershipSettings>();
  membership->termsOfUseBaseUrl = base + "/content/legal/terms";
  membership->privacyPolicyBaseUrl = base + "/content/legal/privacy";
  membership->engineMakerPrivacyPolicyUrl = base + "/content/legal/engine-privacy";
  membership->dataPrivacyUrl = base + "/content/legal/data-privacy";
  membership->supportMailAddress = "support@example.com";
  // The development server's analytics collector and advertisement network, with the
  // network's development key and rewarded unit.
  ServiceLocator::Get<AnalyticsCollector>()->SetUrl(base + "/analytics/collect");
  if (auto* network = dynamic_cast<DevAdNetworkSdk*>(ServiceLocator::Get<IMediationSdk>())) network->SetBaseUrl(base + "/ads/");
  auto* mediation = ServiceLocator::Get<MediationSettings>();
  mediation->sdkKey = std::string(86, 'd');
  mediation->rewardedAdUnitId = "0123456789abcdef";
  BootstrapScenePresenter::SetStartupCatalogs(
      {base + "/content/audio/catalog.json", base + "/content/animation/catalog.json",
       base + "/content/ui/catalog.json"});
}

void ClientShell::Start() {
  ServiceLocator::Get<SceneService>()->ReplaceSceneAsync(std::make_shared<BootstrapSceneData>()).Forget();
}

void ClientShell::EnableAutoTap(std::string userName) {
  ServiceLocator::Get<AutoTapService>()->Begin(std::move(userName));
}

void ClientShell::DisableAutoTap() {
  if (auto* tapper = ServiceLocator::TryGet<AutoTapService>()) tapper->End();
}

void AutoTapService::OnUpdate() {
  if (!running_) return;
  auto& scenes = engine::SceneManager::Instance();
  auto& played = state_;
  // Only the start-up screens get taps: elsewhere (the world) nothing is scanned.
  // Nobody is there to answer a start-up failure's retry: the run ends with its status.
  // Looked for twice a second: a search of the whole scene every frame cost a world's
  // frames a few per cent.
  StartupFailureDialog* failure =
      ++frames_ % 15 == 1 ? scenes.FindFirstObjectByType<StartupFailureDialog>() : nullptr;
  if (failure && failure->IsShowing()) {
    auto& app = engine::Application::Instance();
    if (!app.QuitRequested()) {
      engine::Debug::LogDebug("auto-tap: a start-up failure, ending the run");
      app.Quit();
    }
    return;
  }
  const engine::Scene* active = scenes.GetActiveScene();
  const std::string screen = active ? active->name() : std::string();
  if (screen != "Title" && screen != "SignUp" && screen != "FirstPlay") return;
  // Each screen once it has wired its buttons.
  auto* title = screen == "Title" ? scenes.FindFirstObjectByType<TitleScenePresenter>() : nullptr;
  if (title && played.title.Get() != title && title->View() &&
      title->View()->OnClickedJoinButtonListener.ListenerCount() > 0) {
    played.title = title;
    engine::Debug::Log("auto-tap: the title's join area");
    title->View()->OnClickedJoinButton();
  }
  auto* signUp = screen == "SignUp" ? scenes.FindFirstObjectByType<SignUpPresenter>() : nullptr;
  if (signUp && played.signUp.Get() != signUp && signUp->View() && signUp->View()->IsSignUpButtonWired()) {
    played.signUp = signUp;
    engine::Debug::Log("auto-tap: agreeing to the terms and signing up");
    signUp->View()->SetTermAgreed(true);
    signUp->View()->OnClickedSignUpButton();
  }
  auto* naming = screen == "FirstPlay" ? scenes.FindFirstObjectByType<NamingPresenter>() : nullptr;
  if (naming && played.naming.Get() != naming && naming->View() && naming->View()->IsNameSetButtonWired()) {
    played.naming = naming;
    engine::Debug::Log("auto-tap: naming the account '{}'", played.userName);
    naming->View()->SetNamingFieldText(played.userName);
    naming->View()->OnClickedNameSetButton();
  }
}

}  // namespace hv
