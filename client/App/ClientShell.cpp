#include "App/ClientShell.h"

#include "App/BuiltInDialogs.h"
#include "App/Scenes/Area/AreaArrivalPresenter.h"
#include "App/Scenes/Bootstrap/BootstrapScenePresenter.h"
#include "App/Scenes/FadeTransition.h"
#include "App/Scenes/Naming/NamingPresenter.h"
#include "App/Scenes/Setup/SetupPresenter.h"
#include "App/Scenes/SignUp/SignUpPresenter.h"
#include "App/Scenes/Title/TitleScenePresenter.h"
#include "Base/ServiceLocator.h"
#include "Core/Data/Domain.h"
#include "Core/Data/MasterAssets/MasterDataAssetLoaders.h"
#include "GameFramework/GFAddressRegistryService.h"
#include "Localize/LocalizeSettings.h"
#include "View/Scenes/SceneService.h"

#include "engine/Assets/AssetRegistry.h"
#include "engine/Audio/AudioAssets.h"
#include "engine/UI/Sprite.h"
#include "engine/Core/Debug.h"
#include "engine/Core/FrameLoop.h"
#include "engine/Scene/SceneManager.h"

#include <optional>

namespace hv {

namespace {
struct AutoTap {
  engine::FrameLoop* loop = nullptr;
  engine::FrameLoop::HandlerId handler = 0;
  engine::Ref<TitleScenePresenter> tapped;
};
AutoTap& Tapper() {
  static AutoTap tapper;
  return tapper;
}
}  // namespace

void ClientShell::RegisterScenes() {
  BootstrapScenePresenter::RegisterScene();
  SetupPresenter::RegisterScene();
  TitleScenePresenter::RegisterScene();
  SignUpPresenter::RegisterScene();
  NamingPresenter::RegisterScene();
  AreaArrivalPresenter::RegisterScenes();
  FadeTransition::RegisterScene();
  auto& assets = engine::AssetRegistry::Instance();
  engine::AudioAssets::RegisterLoaders(assets);
  RegisterMasterDataAssetLoaders(assets);
  RegisterBuiltInDialogs(assets);
  // No sprite atlases ship with this build yet: empty ones let the framework's title
  // phase preload its two.
  for (const char* address : {GFAddressRegistryService::DialogAtlasAddress, GFAddressRegistryService::LocaleAtlasAddress}) {
    if (!assets.HasKey(address)) assets.RegisterAsset(address, std::make_shared<engine::SpriteAtlas>(address));
  }
}

void ClientShell::UseDevelopServer(const std::string& baseUrl) {
  std::string base = baseUrl;
  while (!base.empty() && base.back() == '/') base.pop_back();
  Domain::SetDevelopServer(base);
  Domain::SetDevelopServerForEveryEnvironment(true);
  // The development server serves the language files and catalogs with its content.
  LocalizeSettings::SetLanguageStoreUrl(base + "/content/");
  BootstrapScenePresenter::SetStartupCatalogs({base + "/content/audio/catalog.json"});
}

void ClientShell::Start() {
  ServiceLocator::Get<SceneService>()->ReplaceSceneAsync(std::make_shared<BootstrapSceneData>()).Forget();
}

void ClientShell::EnableAutoTap() {
  DisableAutoTap();
  auto& tapper = Tapper();
  tapper.loop = &engine::FrameLoop::Current();
  tapper.handler = tapper.loop->AddHandler(engine::Phase::Update, [] {
    auto* title = engine::SceneManager::Instance().FindFirstObjectByType<TitleScenePresenter>();
    // Once per title visit, after its start has wired the join area.
    if (!title || Tapper().tapped.Get() == title || !title->View() ||
        title->View()->OnClickedJoinButtonListener.empty()) {
      return;
    }
    Tapper().tapped = title;
    engine::Debug::Log("auto-tap: the title's join area");
    title->View()->OnClickedJoinButton();
  });
}

void ClientShell::DisableAutoTap() {
  auto& tapper = Tapper();
  if (tapper.loop && tapper.handler) tapper.loop->RemoveHandler(tapper.handler);
  tapper = AutoTap{};
}

}  // namespace hv
