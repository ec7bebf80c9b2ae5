/*
 * Holds the start-up steps that need no instance: initialising the repositories, loading the
 * remote avatar catalog and moving on to the title. The catalog address is worked out anew on each
 * load from the prefix and the environment, so a load made after the domains change uses the new
 * ones.
 */
#include "App/Models/SetupModel.h"

#include "Base/ServiceLocator.h"
#include "Core/Records/Avatar/Constants.h"
#include "Core/Records/Server/DomainService.h"
#include "Core/Records/Scenes/TitleSceneData.h"
#include "Core/Players/Avatar/IAvatarRepository.h"
#include "Core/Services/FieldItem/IFieldItemRepository.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/UI/VoiceChat/IVoiceChat.h"
#include "View/Scenes/SceneService.h"

#include "engine/Assets/AssetRegistry.h"
#include "engine/Core/Debug.h"

namespace hv {

std::string GetAvatarCatalogUrl(const std::string& prefix, const std::string& envString,
                                const std::string& buildTarget) {
  // No slash is added after the prefix, so it must bring its own: "p/", "dev" and "Android" give
  // "p/avatar/vandu-aas/dev/Android/catalog_v0.0.1.json".
  return prefix + "avatar/vandu-aas/" + envString + "/" + buildTarget + "/catalog_v0.0.1.json";
}

void SetupModel::Init(DeferredAppService<IAvatarRepository> avatars, DeferredAppService<IFieldItemRepository> fieldItems,
                      DeferredAppService<IVoiceChat> voiceChat) {
  UserRepository::Init();
  avatars->Init();
  fieldItems->Init();
  voiceChat->InitModel();
}

std::string SetupModel::AvatarCatalogUrl(Avatar::Constants& constants, DomainService& domains) {
  const std::string& prefix = constants.RemoteUrlPrefix();
  // An empty prefix means there is no address to build, and callers test for the empty result.
  if (prefix.empty()) return std::string();
  auto environment = domains.Domain().Environment();
  // The target is fixed to "Android", whatever platform the client runs on.
  return GetAvatarCatalogUrl(prefix, AppEnvironmentExtension::ToEnvString(environment), "Android");
}

engine::Task<void> SetupModel::LoadAvatarCatalog(Avatar::Constants* constants, DomainService* domains) {
  std::string url = AvatarCatalogUrl(*constants, *domains);
  if (url.empty()) {
    engine::Debug::Log("no server domains yet: the avatar catalog is not loaded");
    // Ends normally rather than failing, so a sign-up that awaits this still completes without a
    // catalog.
    co_return;
  }
  engine::Debug::Log("loading the avatar catalog {}", url);
  auto loading = engine::AssetRegistry::Instance().LoadCatalogAsync(url);
  co_await loading;
}

void SetupModel::LoadTitle(SceneService& scenes) {
  // Returns while the replacement is still running; the caller gets neither its end nor its
  // failure.
  scenes.ReplaceSceneAsync(std::make_shared<TitleSceneData>()).Forget();
}

}  // namespace hv
