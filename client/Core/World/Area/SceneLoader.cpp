#include "Core/World/Area/SceneLoader.h"

#include "Core/Records/Server/DomainService.h"
#include "Core/World/Gimmick/Shared/TimerService.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/World/Area/IAreaSceneReplacer.h"
#include "Core/Services/Network/APIMaintenanceHandler.h"
#include "Core/Services/QuarryKnights/TutorialService.h"
#include "Core/Services/ScreenProjector/IScreenProjectorManager.h"
#include "Core/Services/User/AreaInformationService.h"
#include "Core/Services/User/UserProfileService.h"

#include "engine/Async/Waits.h"
#include "engine/Core/Debug.h"
#include "engine/Core/Exception.h"

namespace hv {

namespace {
// Only a recorded, empty list of finished tutorials sends the user in: a detail without
// a tutorial record is not taken to mean a new player.
bool HasTutorialToDo() {
  auto detail = AreaInformationService::LatestUserInfo();
  return detail && detail->has_functions() && detail->functions().has_tutorial() &&
         detail->functions().tutorial().completedids_size() == 0;
}

// The room channel connects only once the server's domains are known. The title's
// sign-in takes them; an area entered without it (a restored session) would stay
// offline without a word, so the world's system info, which carries the same list,
// stands in.
void TakeServerDomainsIfUnknown(DomainService* domains) {
  if (domains->IsDomainAvailable()) return;
  auto info = AreaInformationService::LatestSystemInfo();
  if (!info || !info->has_domains()) return;
  try {
    domains->SetupDomains(&info->domains());
  } catch (const engine::InvalidOperationException& e) {
    engine::Debug::LogWarning("area change: the server's domains cannot be taken yet: {}", e.what());
  }
}
}  // namespace

engine::Task<void> SceneLoader::ReplaceAreaAsync(std::shared_ptr<const Address> address,
                                                 std::optional<std::string> sceneAddress) {
  // Nothing of this service is read past the first wait.
  auto* domains = domains_;
  auto* tutorial = tutorial_;
  auto* users = users_;
  auto* replacer = replacer_;
  auto* timer = timer_;
  auto* profiles = profiles_;
  auto scenes = scenes_;

  Address target = address ? *address : Address::GetDefaultAddress();
  std::optional<Address> scene;
  if (sceneAddress) scene = Address(*sceneAddress, std::string());

  auto refreshing = AreaInformationService::GetUserInfo();
  co_await refreshing;

  if (HasTutorialToDo() && target.areaName && target.areaName->find(TutorialRedirectKeyword) != std::string::npos) {
    tutorial->SetIsTutorial(true);
    scene = Address(std::string(TutorialSceneName), std::string());
    target = Address(std::string(TutorialAreaName), std::string());
  }

  auto user = users->current;
  if (!user) throw engine::InvalidOperationException("An area change needs the user repository");
  // The area's world first: an area the server does not know (a stale link, a forged
  // room record) is refused before anything of the current area is touched.
  const std::string areaName = target.areaName.value_or(std::string());
  auto world = AreaInformationService::GetWorldInfo(areaName);
  co_await world;
  auto info = AreaInformationService::CurrentWorldInfo();
  if (areaName.empty() || !info || info->info().worldid() != areaName) {
    engine::Debug::LogWarning("area change: no world \"{}\" is known; staying", areaName);
    throw engine::ArgumentException("No world is known for the area \"" + areaName + "\"");
  }

  TakeServerDomainsIfUnknown(domains);
  user->SetCurrentAddress(std::make_shared<const Address>(target));
  ResetCaches(timer, profiles);

  auto maintenance = CheckMaintenance(scenes);
  const bool stopped = co_await maintenance;
  if (stopped) co_return;  // on the way to "Title": this scene stays as it is

  auto replacing = replacer->ReplaceAreaSceneAsync(std::move(scene));
  co_await replacing;
}

engine::Task<void> SceneLoader::SetCurrentAddress(Address address, engine::CancellationToken ct) {
  auto ready = engine::WaitUntil([] { return UserRepository::GetInstance() != nullptr; }, ct);
  co_await ready;
  UserRepository::GetInstance()->SetCurrentAddress(std::make_shared<const Address>(std::move(address)));
}

void SceneLoader::ResetCaches(TimerService* timer, UserProfileService* profiles) {
  // Screen projectors belong to the scene being left; a build without them has none.
  // Looked up now: they are made by the title's set-up, after this service may be.
  if (auto* projectors = ServiceLocator::TryGet<IScreenProjectorManager>()) projectors->Init();
  timer->Init();
  profiles->ClearProfileIconCache();
}

engine::Task<bool> SceneLoader::CheckMaintenance(DeferredAppService<SceneService> scenes) {
  auto info = AreaInformationService::LatestSystemInfo();
  if (!info || !info->ismaintenance()) co_return false;
  auto toTitle = APIMaintenanceHandler::TransitionToTitleIfNeededAsync(scenes, *info);
  co_await toTitle;
  co_return true;
}

}  // namespace hv
