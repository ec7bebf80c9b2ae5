#include "App/Models/TitleModel.h"

#include "App/Scenes/SequentialSceneService.h"
#include "App/Startup/StartupSteps.h"
#include "Base/ServiceLocator.h"
#include "Core/Services/SaveData/UserDataKey.h"
#include "Core/Records/Scenes/FadeTransitionSceneData.h"
#include "Core/Records/Scenes/TutorialSceneData.h"
#include "Core/Players/Avatar/IAvatarRepository.h"
#include "Core/Services/User/UserRepository.h"
#include "Core/Services/QuarryKnights/QKUserDataService.h"
#include "Core/Services/SaveData/SaveDataService.h"
#include "Core/Services/User/AreaInformationService.h"
#include "View/Scenes/SceneService.h"

#include "engine/Async/Waits.h"
#include "engine/Core/Debug.h"
#include "engine/UI/Screen.h"

namespace hv {

engine::Task<void> TitleModel::UnlockAllDefaultAvatars(engine::CancellationToken ct) {
  auto& avatars = *ServiceLocator::Get<IAvatarRepository>();
  std::vector<engine::Task<void>> loads;
  for (const char* id : {"skin", "item"}) loads.push_back(avatars.SubscribeMasterDataByCollectionInfo(id, ct));
  auto both = engine::WhenAll(std::move(loads));
  co_await both;
  if (!ct.IsCancellationRequested()) ServiceLocator::Get<IAvatarRepository>()->ForceUpdateAvatarInformation();
}

engine::Task<void> TitleModel::LoadAreaAsync(std::string areaName) {
  UserRepository::GetInstance()->SetCurrentAddress(std::make_shared<Address>(areaName, std::string()));
  engine::Debug::Log("world entry: requesting the world information of '{}'", areaName);
  auto asking = AreaInformationService::GetWorldInfo(areaName);
  co_await asking;
  ServiceLocator::Get<StartupSteps>()->SetWorldEntryReached();
  FixedLandscapeMode();
  auto replacing = ServiceLocator::Get<SequentialSceneService>()->ReplaceAreaAsync(nullptr);
  co_await replacing;
}

engine::Task<void> TitleModel::LoadTutorialAsync() {
  UserRepository::GetInstance()->SetCurrentAddress(std::make_shared<Address>(TutorialAreaName, std::string()));
  engine::Debug::Log("world entry: requesting the world information of '{}'", TutorialAreaName);
  auto asking = AreaInformationService::GetWorldInfo(TutorialAreaName);
  co_await asking;
  ServiceLocator::Get<StartupSteps>()->SetWorldEntryReached();
  FixedLandscapeMode();
  auto replacing = ServiceLocator::Get<SceneService>()->ReplaceSceneAsync(std::make_shared<TutorialSceneData>(),
                                                                          std::make_shared<FadeTransitionSceneData>());
  co_await replacing;
}

void TitleModel::FixedLandscapeMode() {
  // The desktop window has no rotation to lock: landscape is what stays.
  engine::Screen::SetOrientation(engine::ScreenOrientation::LandscapeLeft);
}

void TitleModel::GetProfileAsync() {
  auto detail = AreaInformationService::LatestUserInfo();
  if (!detail || !detail->has_userinfo()) return;
  const auto& info = detail->userinfo();
  ServiceLocator::Get<SaveDataService>()->Save<std::string>(UserDataKey::GetProfileIconUrlKey(),
                                                            info.profileimageurl());
  UserRepository::GetInstance()->SetProfileIconUrl(info.profileimageurl());
  UserRepository::GetInstance()->SetUsername(info.username());
}

void TitleModel::GetWalletInfoAsync() {
  auto detail = AreaInformationService::LatestUserInfo();
  if (!detail || !detail->has_wallet()) return;
  auto* qk = ServiceLocator::Get<QKUserDataService>();
  qk->SetGems(detail->wallet().gem());
  qk->SetGold(detail->wallet().gold());
  qk->SetBlue(detail->wallet().blue());
  qk->SetPurple(detail->wallet().purple());
}

}  // namespace hv
